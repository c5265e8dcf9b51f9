# A loopback server for the download test: it listens before the parent
# returns, so the program can fetch at once; it ends on /quit or after 40 s.
# It takes a free port and writes it to port.txt; closed-port.txt names a
# port it holds bound but not listening, where a connection is refused.
# Ports are chosen by the system, so runs sharing a machine never meet.
import http.server, os, socket, socketserver, threading

BODIES = {"/data.bin": bytes(i % 251 for i in range(10000)), "/empty.txt": b""}

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/quit":
            self.send_response(200); self.send_header("Content-Length", "0"); self.end_headers()
            threading.Thread(target=self.server.shutdown).start()
            return
        body = BODIES.get(self.path)
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass

server = socketserver.TCPServer(("127.0.0.1", 0), Handler)
closed = socket.socket()
closed.bind(("127.0.0.1", 0))
for name, sock in (("port.txt", server.socket), ("closed-port.txt", closed)):
    with open(name, "w") as f:
        f.write(str(sock.getsockname()[1]))
if os.fork():
    os._exit(0)
os.setsid()
# let go of the test's output, so that the run ends with the program
null = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(null, fd)
timer = threading.Timer(40, server.shutdown)
timer.daemon = True
timer.start()
server.serve_forever()
server.server_close()
os._exit(0)
