#include "functions/httpclient.h"

#include <QFileInfo>

#include "engine/commands.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "functions/system.h"
#include "platform/codepage.h"
#include "platform/curlapi.h"

namespace kiv {

QByteArray EncodeRequestUrl(const QString& url) {
  static const char hex[] = "0123456789ABCDEF";
  QByteArray out;
  for (const char c : url.toUtf8()) {
    const uchar b = uchar(c);
    if (b >= 0x80 || b == ' ') {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

constexpr qint64 BlockSize = 4096;

// Owns one request's handles; they are released however the request ends.
// Without the library there is no handle, and the request fails as one that
// could not be started.
struct Request {
  const CurlApi* curl = Curl();
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Request() {
    if (curl) easy = curl->easy_init();
  }
  ~Request() {
    if (easy) curl->easy_cleanup(easy);
    if (headers) curl->slist_free_all(headers);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
};

struct Transfer {
  QByteArray body;
  bool lengthRead = false;
  qint64 total = 0;     // the Content-Length, 0 when the answer gives none
  qint64 reported = 0;  // bytes done at the last progress report
  char error[CURL_ERROR_SIZE] = {};
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, qsizetype(size * count));
  return size * count;
}

void Notify(qint64 done, qint64 total) {
  SkipFailure([&] { NotifyProgress(done, total); });
}

// The progress procedure hears how many bytes are done before each block of
// 4096 bytes is read and once more at the end, as long as the length is known.
// It runs between the transfer's steps, never inside the client library.
void ReportProgress(const Request& r, Transfer& t, bool finished) {
  if (!KIV().ProgressOn) return;
  if (!t.lengthRead) {
    if (t.body.isEmpty()) return;  // only the final answer's body arrives here
    curl_off_t length = -1;
    r.curl->easy_getinfo(r.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.lengthRead = true;
    t.total = length > 0 ? qint64(length) : 0;
    // a new transfer starts its count afresh, so its 0 % is heard too
    if (t.total > 0) {
      KIV().LastProgressPercent = -1;
      Notify(0, t.total);
    }
  }
  if (t.total <= 0) return;
  while (t.body.size() >= t.reported + BlockSize) {
    t.reported += BlockSize;
    Notify(t.reported, t.total);
  }
  if (finished && t.body.size() > t.reported) {
    t.reported = t.body.size();
    Notify(t.reported, t.total);
  }
}

CURLcode Perform(const Request& r, Transfer& t) {
  const CurlApi& c = *r.curl;
  CURLM* multi = c.multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  c.multi_add_handle(multi, r.easy);
  CURLcode result = CURLE_OK;
  int running = 0;
  do {
    if (c.multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    ReportProgress(r, t, false);
    if (running) c.multi_poll(multi, nullptr, 0, 100, nullptr);
  } while (running);
  int left = 0;
  while (CURLMsg* msg = c.multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  c.multi_remove_handle(multi, r.easy);
  c.multi_cleanup(multi);
  if (result == CURLE_OK) ReportProgress(r, t, true);
  return result;
}

// A URL the client accepts as it is: a scheme of its own, nothing guessed.
bool WellFormed(const CurlApi& c, const QByteArray& url) {
  CURLU* u = c.url();
  if (!u) return false;
  const bool ok = c.url_set(u, CURLUPART_URL, url.constData(), 0) == CURLUE_OK;
  c.url_cleanup(u);
  return ok;
}

// Runs the prepared request for `target` and reports its failures: `url`
// names the request in message 801, `notFoundSubject` in message 802.
QByteArray RunRequest(Request& r, const QString& target, const QString& url, const QString& notFoundSubject,
                      QString* contentType, bool* succeeded = nullptr) {
  bool failed = true;
  struct Outcome {
    bool& failed;
    bool* out;
    ~Outcome() {
      if (out) *out = !failed;
    }
  } outcome{failed, succeeded};
  const QByteArray wire = EncodeRequestUrl(target);
  if (!r.easy || !WellFormed(*r.curl, wire)) {
    RaiseError(801, IconStop, url);
    return {};
  }
  Transfer t;
  const QByteArray agent = QFileInfo(EngineExecutable()).completeBaseName().toUtf8();
  CURL* h = r.easy;
  const auto setopt = r.curl->easy_setopt;
  setopt(h, CURLOPT_URL, wire.constData());
  setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(h, CURLOPT_MAXREDIRS, 20L);
  setopt(h, CURLOPT_USERAGENT, agent.constData());
  setopt(h, CURLOPT_FAILONERROR, 1L);
  setopt(h, CURLOPT_NOSIGNAL, 1L);
  setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  // a server that stops sending for a minute has broken the transfer off
  setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  setopt(h, CURLOPT_ERRORBUFFER, t.error);
  setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  setopt(h, CURLOPT_WRITEDATA, &t);
  if (r.headers) setopt(h, CURLOPT_HTTPHEADER, r.headers);

  const CURLcode rc = Perform(r, t);
  long status = 0;
  r.curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (contentType) {
    char* type = nullptr;
    if (r.curl->easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
      *contentType = QString::fromLatin1(type);
  }
  if (status >= 400) {
    if (status == 404) RaiseError(802, IconStop, notFoundSubject);
    else RaiseError(803, IconStop, QString::number(status));
    return {};
  }
  if (rc != CURLE_OK) {
    if (status == 0) RaiseError(801, IconStop, url);
    else RaiseError(999, IconStop, QString::fromUtf8(t.error[0] ? t.error : r.curl->easy_strerror(rc)));
    return {};
  }
  failed = false;
  return t.body;
}

}  // namespace

QByteArray HttpGet(const QString& url, QString* contentType, bool* succeeded) {
  if (contentType) contentType->clear();
  Request r;
  return RunRequest(r, url, url, url, contentType, succeeded);
}

QByteArray HttpPost(const QString& url, QString& fields, QString* contentType) {
  if (contentType) contentType->clear();
  QString rest = url;
  bool secure = false;
  const QString lower = url.toLower();
  if (lower.startsWith(QStringLiteral("http://"))) {
    rest = url.mid(7);
  } else if (lower.startsWith(QStringLiteral("https://"))) {
    rest = url.mid(8);
    secure = true;
  }
  const qsizetype slash = rest.indexOf(u'/');
  const QString host = slash < 0 ? rest : rest.left(slash);
  const QString path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
  if (host.isEmpty()) {
    RaiseErrorText(QStringLiteral("アドレスの指定が正しくありません。"), 90, IconStop);
    return {};
  }
  const QByteArray body = ToCp932(ListToArray(fields).join(u'&'));

  Request r;
  if (!r.easy) {
    RaiseError(801, IconStop, url);
    return {};
  }
  // replaces the client's own Content-Type line
  r.headers = r.curl->slist_append(r.headers, "Content-Type: application/x-www-form-urlencoded");
  r.curl->easy_setopt(r.easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
  r.curl->easy_setopt(r.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  r.curl->easy_setopt(r.easy, CURLOPT_COPYPOSTFIELDS, body.constData());
  const QString target = (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + host + path;
  return RunRequest(r, target, url, path, contentType);
}

}  // namespace kiv
