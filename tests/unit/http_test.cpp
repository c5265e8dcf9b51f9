// HTTP transfers and ＨＴＴＰでダウンロード against a small server on 127.0.0.1 that
// this test starts on a free port and stops again.
#include <gtest/gtest.h>

#include "test_app.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/functions.h"
#include "engine/variables.h"
#include "functions/encoding.h"
#include "functions/httpclient.h"
#include "functions/system.h"
#include "platform/codepage.h"
#include "platform/curlapi.h"

using namespace kiv;

namespace {

QByteArray Cp932(const char* utf8) { return ToCp932(QString::fromUtf8(utf8)); }
QByteArray Euc(const char* utf8) { return TextToEuc(QString::fromUtf8(utf8)); }

// The defaults describe an ordinary 200 HTML page with a correct Content-Length, so a route sets
// just the fields in which it differs.
struct Reply {
  int status = 200;
  QByteArray body;
  // An empty value leaves the Content-Type line out of the answer.
  QByteArray contentType = "text/html";
  bool withLength = true;   // false: the body ends when the connection closes
  // A negative value means that the real body size is sent. With 100 declared for a body of ten
  // bytes, the connection closes 90 bytes early.
  qint64 declaredLength = -1;  // a Content-Length other than the body's
  // Sent as a Location header unless empty; it takes effect as a redirect together with a 3xx
  // status.
  QByteArray location;
};

// What Serve recorded of one request. Tests get copies of these through Requests() and compare
// them with what the client should have sent.
struct Received {
  QByteArray requestLine;
  // Starts with the request line, also lower-cased, and stops before the blank line, so the last
  // header has no CR LF behind it.
  QByteArray headers;  // lower-cased
  QByteArray body;
};

// One request per connection, answered from a table of paths.
class TestServer {
 public:
  // Port 0 lets the kernel pick a free port, which getsockname then reads back. If binding or
  // listening fails, port_ stays 0 and no thread is started; the fixture's SetUp checks for that.
  // A client may connect as soon as the constructor returns, since the socket is already listening
  // and holds the connection until Loop accepts it.
  explicit TestServer(std::map<QByteArray, Reply> routes) : routes_(std::move(routes)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0) return;
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last and in the body, when all members exist. An initialiser for thread_ would run
    // before mutex_ and received_ are constructed, and Loop uses both.
    thread_ = std::thread([this] { Loop(); });
  }
  // The thread must end before the socket is closed, or Loop could poll a descriptor that is
  // closed or already reused. An idle Loop notices the flag within about 50 ms; a request in
  // progress is finished first.
  ~TestServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(fd_);
  }
  int Port() const { return port_; }
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
  // Returns a copy made under the lock, because the server thread may append meanwhile. Serve
  // records a request before answering it, so a client that has its reply will find its request
  // here.
  std::vector<Received> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The short timeout is what lets the loop look at stop_ while no client comes. Zero is a
      // timeout, a negative result an error; both just go round again.
      if (poll(&p, 1, 50) <= 0) continue;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      close(c);
    }
  }
  // Appends what is there, at most 4096 bytes, to the buffer. It gives false after a second of
  // silence, at the end of the connection and on an error, so a client that stops talking cannot
  // hold the thread, and with it the destructor, forever.
  static bool ReadMore(int c, QByteArray& in) {
    pollfd p{c, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return false;
    char buf[4096];
    const ssize_t n = recv(c, buf, sizeof buf, 0);
    if (n <= 0) return false;
    in.append(buf, n);
    return true;
  }
  // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a connection closed
  // by the client into an error return; otherwise SIGPIPE would end the whole test process.
  static void Send(int c, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t n = send(c, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
      if (n <= 0) return;
      done += n;
    }
  }
  // Reads one request, records it and answers it; Loop closes the connection afterwards. A request
  // whose header never ends is dropped without being recorded or answered.
  void Serve(int c) {
    QByteArray in;
    // The whole buffer is searched each time, so a blank line split between two reads is found
    // too.
    while (!in.contains("\r\n\r\n"))
      if (!ReadMore(c, in)) return;
    const qsizetype end = in.indexOf("\r\n\r\n");
    Received r;
    r.requestLine = in.left(in.indexOf("\r\n"));
    r.headers = in.left(end).toLower();
    qsizetype length = 0;
    const qsizetype at = r.headers.indexOf("\r\ncontent-length:");
    // 17 is the length of "\r\ncontent-length:". The search for the line's end starts at + 2, past
    // the CR LF that opens the match, or it would find that one again.
    if (at >= 0) length = r.headers.mid(at + 17, r.headers.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
    // The read that ended the header may already have brought part of the body; the loop below
    // fetches the rest. A body that stays short is recorded as far as it came.
    r.body = in.mid(end + 4);
    while (r.body.size() < length)
      if (!ReadMore(c, r.body)) break;
    // "GET /ab HTTP/1.0" splits into three parts, of which part 1 is "/ab". value() gives an empty
    // path for a line without blanks, where operator[] would be out of range.
    const QByteArray path = r.requestLine.split(' ').value(1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(r);
    }
    Reply reply;
    // Answered in code because the reply depends on the request: posting a=1 gives "POST /echo
    // HTTP/1.0|a=1".
    if (path == "/echo") {
      reply.body = r.requestLine + "|" + r.body;
    } else if (auto it = routes_.find(path); it != routes_.end()) {
      reply = it->second;
    } else {
      reply.status = 404;
      reply.body = "not here";
    }
    // HTTP/1.0 with Connection: close makes the closing of the connection a valid end of the body,
    // which the replies without a length need.
    QByteArray head = "HTTP/1.0 " + QByteArray::number(reply.status) + " X\r\nConnection: close\r\n";
    if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty()) head += "Location: " + reply.location + "\r\n";
    if (reply.withLength)
      head += "Content-Length: " +
              QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size()) + "\r\n";
    Send(c, head + "\r\n");
    // the body in small pieces, so the client reads it in several steps
    for (qsizetype i = 0; i < reply.body.size(); i += 1500) Send(c, reply.body.mid(i, 1500));
  }

  std::map<QByteArray, Reply> routes_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Received> received_;
};

// A port on which nothing listens: bound once, then closed.
int RefusingPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is still 0 from the empty initialiser, so the kernel assigns a free port here and
  // getsockname tells which.
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// Holds 0, CR, LF and bytes that form no character, so a text conversion anywhere on the way would
// change the result.
QByteArray AllBytes() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

// operator[] makes a default Reply at the first use of a path, and the lines after it adjust that
// entry. A path is matched as the raw text of the request line.
std::map<QByteArray, Reply> Routes() {
  std::map<QByteArray, Reply> r;
  r["/sjis"].body = Cp932("日本語のページ\r\n二行目");
  r["/sjis"].contentType = "text/plain";
  r["/euc"].body = "<HTML><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=EUC-JP\">\n" + Euc("<p>日本語</p>");
  // Has no tag at all; the name euc-jp stands in the running text, and that is enough for the page
  // to be read as EUC-JP.
  r["/euc-mention"].body = Euc("この頁は euc-jp で書かれています");
  r["/jis"].body = "<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-2022-jp\">" +
                   TextToJis(QStringLiteral("漢字"));
  r["/utf8-meta"].body = QByteArray("<meta charset=\"utf-8\">") + QStringLiteral("日本語").toUtf8();
  r["/utf8-equiv"].body =
      QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") + QStringLiteral("漢字").toUtf8();
  r["/utf8-header"].body = QStringLiteral("見出しだけ").toUtf8();
  r["/utf8-header"].contentType = "text/html; charset=UTF-8";
  // Neither header nor body names UTF-8, so this page is read correctly just when the encoding
  // word asks for detection.
  r["/utf8-plain"].body = QStringLiteral("宣言のない頁").toUtf8();
  r["/binary"].body = AllBytes();
  r["/binary"].contentType = "application/octet-stream";
  r["/ab"].body = "AB";
  r["/cr"].body = "a\rb\rc";
  r["/lf"].body = "a\nb";
  r["/crlf"].body = "a\r\nb";
  r["/empty"].body = "";
  r["/nolength"].body = Cp932("長さなし");
  r["/nolength"].withLength = false;
  r["/truncated"].body = "0123456789";
  r["/truncated"].declaredLength = 100;
  r["/redirect"].status = 302;
  // A location without scheme and host, which the client has to resolve against the address it
  // asked.
  r["/redirect"].location = "/sjis";
  r["/server-error"].status = 500;
  r["/server-error"].body = "broken";
  // The key is the percent-encoded form of /日本, because the server does not decode paths. It
  // matches only if the client encodes the path as UTF-8.
  r["/%E6%97%A5%E6%9C%AC"].body = "encoded";
  // The first byte of a two-byte EUC-JP character whose second byte is missing.
  r["/bad-euc"].body = QByteArray("\xA4", 1);
  Reply big;
  // 10000 bytes leave Serve as six pieces of 1500 and one of 1000, and the client sees more than
  // one progress step.
  big.body = QByteArray(10000, 'x');
  r["/big"] = big;
  big.body = QByteArray(10000, 'y');
  big.withLength = false;
  r["/big-nolength"] = big;
  return r;
}

// Each test gets a fresh fixture and so its own server, port and empty request list. The engine
// behind KIV() is shared by the tests, which is why SetUp clears its last error and TearDown puts
// its settings back.
class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_GT(server.Port(), 0);
    // requests to the test server never go through a proxy of the machine
    qputenv("no_proxy", "127.0.0.1,localhost");
    KIVEngine& e = KIV();
    keptMode = e.ErrorMode;
    e.ErrorMode = 2;  // record errors without showing them
    e.LastErrorNumber = 0;
    e.LastErrorText.clear();
  }
  void TearDown() override {
    KIV().ErrorMode = keptMode;
    // The progress test runs a program that names a progress procedure; the switch must not stay
    // on for the tests that follow.
    KIV().ProgressOn = false;
  }
  // ＨＴＴＰでダウンロード with its arguments as a program writes them.
  static QString Download(const QString& args) {
    // Keeps an unknown function name apart from a failed download, which also gives an empty
    // result.
    bool notFound = false;
    QString result = CallFunction(QStringLiteral("ＨＴＴＰでダウンロード"), notFound, args);
    EXPECT_FALSE(notFound);
    return result;
  }
  // Puts the address into the quotation marks of the program language, ready to stand as the first
  // argument.
  QString Quoted(const QString& path) const { return QStringLiteral("「") + server.Url(path) + QStringLiteral("」"); }

  // Runs from the construction of the fixture, before SetUp looks at its port.
  TestServer server{Routes()};
  int keptMode = 0;
};

}  // namespace

// Each row downloads a page with or without an encoding word. Without one, a declaration in the
// header or the page decides, and Shift-JIS is used when there is none.
TEST_F(Http, PagesAreDecodedByWordByMetaTagAndByHeader) {
  struct Case {
    const char* path;
    const char* word;  // nullptr: no encoding word
    QString expected;
  };
  const QString sjis = QStringLiteral("日本語のページ\r\n二行目");
  const std::vector<Case> cases = {
      {"/sjis", nullptr, sjis},
      {"/sjis", "SJIS", sjis},
      {"/sjis", "ｓｊｉｓ", sjis},
      {"/sjis", "何か", sjis},
      // the meta tag in capitals; the EUC-JP reader makes its LF a CR LF
      {"/euc", nullptr,
       QStringLiteral("<HTML><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=EUC-JP\">\r\n<p>日本語</p>")},
      {"/euc-mention", nullptr, QStringLiteral("この頁は euc-jp で書かれています")},
      {"/euc-mention", "ＥＵＣ", QStringLiteral("この頁は euc-jp で書かれています")},
      {"/utf8-plain", "自動", QStringLiteral("宣言のない頁")},
      {"/jis", nullptr, QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-2022-jp\">漢字")},
      {"/utf8-meta", nullptr, QStringLiteral("<meta charset=\"utf-8\">日本語")},
      {"/utf8-meta", "utf8", QStringLiteral("<meta charset=\"utf-8\">日本語")},
      {"/utf8-equiv", nullptr, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">漢字")},
      {"/utf8-header", nullptr, QStringLiteral("見出しだけ")},
      {"/ab", "ﾊﾞｲﾅﾘ", QStringLiteral("65,66")},
      {"/ab", "バイナリ", QStringLiteral("65,66")},
      {"/ab", "binary", QStringLiteral("65,66")},
      {"/cr", nullptr, QStringLiteral("a\r\nb\r\nc")},
      {"/lf", nullptr, QStringLiteral("a\nb")},
      {"/crlf", nullptr, QStringLiteral("a\r\nb")},
      {"/nolength", nullptr, QStringLiteral("長さなし")},
      {"/redirect", nullptr, sjis},
      {"/日本", nullptr, QStringLiteral("encoded")},
      {"/empty", nullptr, QString()},
      // an ill-formed EUC-JP body gives the empty text and no message
      {"/bad-euc", "EUC", QString()},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so an error from an earlier row is not charged to this one.
    KIV().LastErrorNumber = 0;
    // The path goes in as written, without percent encoding; the row /日本 relies on the download to
    // encode it.
    QString args = Quoted(QString::fromUtf8(c.path));
    if (c.word) args += QStringLiteral(",「") + QString::fromUtf8(c.word) + QStringLiteral("」");
    EXPECT_EQ(Download(args), c.expected) << c.path << " " << (c.word ? c.word : "-");
    EXPECT_EQ(KIV().LastErrorNumber, 0) << c.path;
  }
  // without a declaration or a word a UTF-8 page is read as Shift-JIS; so it
  // is with 「UTF-8」, which is no encoding word
  EXPECT_NE(Download(Quoted(QStringLiteral("/utf8-plain"))), QStringLiteral("宣言のない頁"));
  // The page declares UTF-8 itself and is read correctly when no word is given. A word that is not
  // recognised still counts as given, so the declaration is not used and Shift-JIS applies.
  EXPECT_NE(Download(Quoted(QStringLiteral("/utf8-meta")) + QStringLiteral(",「UTF-8」")),
            QStringLiteral("<meta charset=\"utf-8\">日本語"));
}

// Checks two levels: the download function with a binary word gives "0,1,2" and so on up to 255 as
// text, while HttpGet gives the raw bytes and the content type through its second parameter.
TEST_F(Http, BinaryBodyComesBackAsEveryByteInDecimal) {
  QStringList all;
  for (int i = 0; i < 256; ++i) all << QString::number(i);
  EXPECT_EQ(Download(Quoted(QStringLiteral("/binary")) + QStringLiteral(",「ﾊﾞｲﾅﾘ」")), all.join(u','));
  QString type;
  EXPECT_EQ(HttpGet(server.Url(QStringLiteral("/binary")), &type), AllBytes());
  EXPECT_EQ(type, QStringLiteral("application/octet-stream"));
}

TEST_F(Http, FailuresRaiseTheirMessagesAndGiveNothing) {
  struct Case {
    QString url;
    int number;
    QString inMessage;
  };
  // Kept in a variable because each call of RefusingPort may give another port, and the message
  // must hold the same address.
  const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(RefusingPort());
  const std::vector<Case> cases = {
      {server.Url(QStringLiteral("/missing")), 802, server.Url(QStringLiteral("/missing"))},
      {server.Url(QStringLiteral("/server-error")), 803, QStringLiteral("500")},
      {refused, 801, refused},
      {QStringLiteral("127.0.0.1:%1/sjis").arg(server.Port()), 801, QStringLiteral("/sjis")},
      {QStringLiteral("ftp://127.0.0.1:%1/sjis").arg(server.Port()), 801, QStringLiteral("ftp://")},
      {server.Url(QStringLiteral("/truncated")), 999, QString()},
  };
  for (const Case& c : cases) {
    KIV().LastErrorNumber = 0;
    KIV().LastErrorText.clear();
    // For the truncated page this means that the ten bytes which did arrive are thrown away.
    EXPECT_EQ(Download(QStringLiteral("「") + c.url + QStringLiteral("」")), QString()) << c.url.toStdString();
    EXPECT_EQ(KIV().LastErrorNumber, c.number) << c.url.toStdString();
    EXPECT_TRUE(KIV().LastErrorText.contains(c.inMessage)) << KIV().LastErrorText.toStdString();
  }
}

TEST_F(Http, PostSendsTheFieldsAsAFormAndKeepsTheScheme) {
  // The third argument turns the download into a POST; the encoding word is left empty between the
  // commas. The fields separated by 、 are joined with &, so 「a=1、b=2」 is sent as a=1&b=2.
  EXPECT_EQ(Download(Quoted(QStringLiteral("/echo")) + QStringLiteral(",,「a=1、b=2」")),
            QStringLiteral("POST /echo HTTP/1.0|a=1&b=2"));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  std::vector<Received> got = server.Requests();
  // Exactly one request: the POST is not preceded or followed by a GET.
  ASSERT_EQ(got.size(), 1u);
  // The CR LF on both sides pins the complete header line. Names and values are in small letters
  // here because Serve lower-cased them.
  EXPECT_TRUE(got[0].headers.contains("\r\ncontent-type: application/x-www-form-urlencoded\r\n"));
  // The client calls itself by the base name of the running program. It is lower-cased to match
  // the recorded headers.
  const QByteArray agent = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower().toUtf8();
  EXPECT_TRUE(got[0].headers.contains("\r\nuser-agent: " + agent + "\r\n")) << got[0].headers.toStdString();

  // the fields go in code page 932; a URL without a path posts to "/"
  QString fields = QStringLiteral("name=値");
  // A scheme in capitals is accepted. The result is empty although the server sent a body with its
  // 404.
  EXPECT_EQ(HttpPost(QStringLiteral("HTTP://127.0.0.1:%1").arg(server.Port()), fields), QByteArray());
  got = server.Requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].requestLine, QByteArray("POST / HTTP/1.0"));
  EXPECT_EQ(got[1].body, "name=" + Cp932("値"));
  EXPECT_EQ(KIV().LastErrorNumber, 802);  // "/" is not served; the path names it
  EXPECT_TRUE(KIV().LastErrorText.startsWith(QStringLiteral("コンテンツが見つかりません。"))) << KIV().LastErrorText.toStdString();
  // HttpPost names just the path in its message, whereas a failed download by GET names the whole
  // address.
  EXPECT_TRUE(KIV().LastErrorText.endsWith(QStringLiteral("\r\n/"))) << KIV().LastErrorText.toStdString();

  // https stays https: a plain server cannot answer the TLS handshake
  KIV().LastErrorNumber = 0;
  fields = QStringLiteral("a=1");
  EXPECT_EQ(HttpPost(QStringLiteral("https://127.0.0.1:%1/echo").arg(server.Port()), fields), QByteArray());
  EXPECT_EQ(KIV().LastErrorNumber, 801);
  // Serve records a request once it has seen the end of a header, so a count still at 2 shows that
  // the client did not fall back to plain HTTP.
  EXPECT_EQ(server.Requests().size(), 2u) << "no plain request reached the server";
}

TEST_F(Http, PostFailures) {
  QString fields = QStringLiteral("a=1");
  // Nothing stands between "//" and the next slash, so there is no host. That is reported as 90, a
  // wrong address, and not as 801, a failed connection.
  EXPECT_EQ(HttpPost(QStringLiteral("http:///echo"), fields), QByteArray());
  EXPECT_EQ(KIV().LastErrorNumber, 90);
  EXPECT_TRUE(KIV().LastErrorText.startsWith(QStringLiteral("アドレスの指定が正しくありません。")));

  KIV().LastErrorNumber = 0;
  EXPECT_EQ(HttpPost(QStringLiteral("http://127.0.0.1:%1/echo").arg(RefusingPort()), fields), QByteArray());
  EXPECT_EQ(KIV().LastErrorNumber, 801);

  KIV().LastErrorNumber = 0;
  // The server's error status reaches the caller of the download function as 803, as it does for a
  // GET.
  EXPECT_EQ(Download(Quoted(QStringLiteral("/server-error")) + QStringLiteral(",,「a=1」")), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 803);
}

// Without libcurl every request fails as one that could not be started, and
// requests work again once the library can be had.
TEST_F(Http, WithoutTheLibraryRequestsFailAsUnstarted) {
  {
    // The override lasts until the end of this block; the downloads below it need the real library
    // again.
    CurlLibraryOverride missing("libcurl.so.0-not-installed");
    EXPECT_EQ(Curl(), nullptr);
    EXPECT_EQ(Download(Quoted(QStringLiteral("/sjis"))), QString());
    EXPECT_EQ(KIV().LastErrorNumber, 801);
    EXPECT_TRUE(KIV().LastErrorText.contains(server.Url(QStringLiteral("/sjis")))) << KIV().LastErrorText.toStdString();

    KIV().LastErrorNumber = 0;
    QString fields = QStringLiteral("a=1");
    EXPECT_EQ(HttpPost(server.Url(QStringLiteral("/echo")), fields), QByteArray());
    EXPECT_EQ(KIV().LastErrorNumber, 801);
    // The requests failed before any connection was made.
    EXPECT_TRUE(server.Requests().empty());
  }
  KIV().LastErrorNumber = 0;
  // Shows that the failed loading is not remembered: the next request finds the library.
  EXPECT_EQ(Download(Quoted(QStringLiteral("/ab")) + QStringLiteral(",「ﾊﾞｲﾅﾘ」")), QStringLiteral("65,66"));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(Http, ProgressReachesTheProgramsProgressProcedure) {
  // The first line names 進み as the progress procedure. Each call appends percent, bytes done and
  // total to 記録, which is copied and emptied around the three downloads. The address with a known
  // length is used first and last, so the second run shows whether the count starts again.
  const QString program = QStringLiteral(
                              "処理状況は　進み\r\n"
                              "記録は　「」\r\n"
                              "Ａは　ＨＴＴＰでダウンロード（「%1」）\r\n"
                              "記録１は　記録\r\n"
                              "記録は　「」\r\n"
                              "Ｂは　ＨＴＴＰでダウンロード（「%2」）\r\n"
                              "記録２は　記録\r\n"
                              "記録は　「」\r\n"
                              "Ｃは　ＨＴＴＰでダウンロード（「%1」）\r\n"
                              "記録３は　記録\r\n"
                              "手順は　進み（Ｐ,Ｄ,Ｎ）\r\n"
                              "  記録は　記録＆「［Ｐ］:［Ｄ］/［Ｎ］;」\r\n"
                              "終わり\r\n")
                              .arg(server.Url(QStringLiteral("/big")), server.Url(QStringLiteral("/big-nolength")));
  KIV().Run(program, 0, QString(), false);
  bool nf = false;
  // each transfer of known length starts its count afresh with 0 %
  EXPECT_EQ(GetVariable(QStringLiteral("記録１"), nf), QStringLiteral("0:0/10000;40:4096/10000;81:8192/10000;100:10000/10000;"));
  EXPECT_EQ(GetVariable(QStringLiteral("記録２"), nf), QString()) << "no length, no reports";
  // With steps of 4096 bytes the percentages are cut, not rounded: 4096 of 10000 is 40.96 and
  // gives 40, 8192 gives 81. The last step carries the remaining 1808 bytes to 100.
  EXPECT_EQ(GetVariable(QStringLiteral("記録３"), nf),
            QStringLiteral("0:0/10000;40:4096/10000;81:8192/10000;100:10000/10000;"));
  EXPECT_EQ(GetVariable(QStringLiteral("Ａ"), nf), QString(10000, u'x'));
  // The body arrives complete although its length was never announced.
  EXPECT_EQ(GetVariable(QStringLiteral("Ｂ"), nf), QString(10000, u'y'));
}

TEST(HttpUrl, NonAsciiAndBlanksArePercentEncodedAsUtf8) {
  // 日 is E6 97 A5 in UTF-8 and é is C3 A9. The blank becomes %20, while the marks that structure
  // the address, such as ? and =, stay.
  EXPECT_EQ(EncodeRequestUrl(QStringLiteral("http://h/日本 x?q=é")),
            QByteArray("http://h/%E6%97%A5%E6%9C%AC%20x?q=%C3%A9"));
  // An escape already present is not encoded again: %20 does not become %2520.
  EXPECT_EQ(EncodeRequestUrl(QStringLiteral("http://h/a%20b?x=1&y=2")), QByteArray("http://h/a%20b?x=1&y=2"));
}
