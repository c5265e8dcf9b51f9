# A loopback server whose page /half is sent only in part: the connection is
# held open until /quit or for 35 s, and then the server ends. It listens
# before the parent returns.
import http.server, os, socketserver, sys, threading

done = threading.Event()

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/quit":
            self.send_response(200); self.send_header("Content-Length", "0"); self.end_headers()
            done.set()
            threading.Thread(target=self.server.shutdown).start()
            return
        if self.path != "/half":
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.write("<html><head><title>半分</title></head><body><p>途中</p>".encode("utf-8"))
        self.wfile.flush()
        done.wait(35)
        threading.Thread(target=self.server.shutdown).start()
    def log_message(self, *args):
        pass

socketserver.ThreadingTCPServer.allow_reuse_address = True
socketserver.ThreadingTCPServer.daemon_threads = True
server = socketserver.ThreadingTCPServer(("127.0.0.1", int(sys.argv[1])), Handler)
if os.fork():
    os._exit(0)
os.setsid()
null = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(null, fd)
timer = threading.Timer(60, server.shutdown)
timer.daemon = True
timer.start()
server.serve_forever()
server.server_close()
os._exit(0)
