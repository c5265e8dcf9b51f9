// The engine's HTTP client: GET and form POST over http and https (with
// certificate checks), the failures reported as numbered messages.
#pragma once
#include <QByteArray>
#include <QString>

namespace kiv {

// The body of the answer to a GET of the URL (redirects followed). Failures,
// after which there are no bytes: no answer from the server (no connection, a
// URL without http:// or https://, a malformed URL) message 801 with the URL;
// status 404 message 802 with the URL; any other status from 400 message 803
// with the status; a transfer that breaks off message 999 with its
// description. An empty body gives no bytes and no message. While 処理状況 is
// on, a body of known length is reported to the progress procedure before
// each block of 4096 bytes and at its end. `contentType`, when given, receives
// the answer's Content-Type header (empty without one). `succeeded`, when
// given, tells an empty body (true) from a failure (false).
QByteArray HttpGet(const QString& url, QString* contentType = nullptr, bool* succeeded = nullptr);

// The body of the answer to an HTTP/1.0 POST of form fields: the items of the
// ListText `fields` (name=value, already URL-encoded; the caller's text is
// normalised) joined by "&", sent in code page 932 as
// application/x-www-form-urlencoded. "http://" or no scheme goes to port 80,
// "https://" over TLS to port 443, unless the host names a port; the path
// begins at the first "/" after the host, "/" when there is none. No host:
// message 90 「アドレスの指定が正しくありません。」. Status 404 gives message 802 with
// the path; the other failures are those of HttpGet.
QByteArray HttpPost(const QString& url, QString& fields, QString* contentType = nullptr);

// The URL as it goes on the wire: every non-ASCII character and every blank
// percent-encoded as its UTF-8 bytes; the rest as written.
QByteArray EncodeRequestUrl(const QString& url);

}  // namespace kiv
