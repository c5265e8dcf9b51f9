// ＨＴＴＰでダウンロード: a page or file fetched by HTTP, decoded from the encoding
// the program names, the page declares, or the bytes suggest; or its bytes as
// a decimal list.
#include <QRegularExpression>

#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/core.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "functions/encoding.h"
#include "functions/httpclient.h"
#include "functions/tablekit.h"
#include "platform/codepage.h"

namespace kiv {
namespace {

constexpr int ReadBytesAsList = -1;  // the decimal byte list, not a text

// The read kind of an encoding word, compared in half width and upper case.
int KindOfWord(const QString& word) {
  const QString w = NarrowForm(word).toUpper();
  if (w == QStringLiteral("EUC")) return ReadEucJp;
  if (w == QStringLiteral("JIS")) return ReadIso2022Jp;
  if (w == QStringLiteral("UTF8")) return ReadUtf8;
  if (w == QStringLiteral("BINARY") || w == QStringLiteral("ﾊﾞｲﾅﾘ")) return ReadBytesAsList;
  if (w == QStringLiteral("自動")) return ReadDetect;
  return ReadShiftJis;  // "SJIS" and every other word
}

bool IsUtf8Name(QStringView name) {
  return name.compare(u"utf-8", Qt::CaseInsensitive) == 0 || name.compare(u"utf8", Qt::CaseInsensitive) == 0;
}

// UTF-8 declared by the answer's Content-Type header or by a meta tag of the
// page, in either of its forms (http-equiv content-type, or charset alone).
bool DeclaresUtf8(const QString& lowerPage, const QString& contentType) {
  static const QRegularExpression headerCharset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch header = headerCharset.match(contentType);
  if (header.hasMatch() && IsUtf8Name(header.capturedView(1))) return true;
  static const QRegularExpression metaCharset(QStringLiteral("<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?([^\"'\\s;/>]+)"));
  for (auto it = metaCharset.globalMatch(lowerPage); it.hasNext();)
    if (IsUtf8Name(it.next().capturedView(1))) return true;
  return false;
}

// The kind a page declares: the charset of its content-type meta tag (the
// whole page when it has none) naming EUC-JP or ISO-2022-JP; UTF-8 declared by
// the header or a meta tag; Shift-JIS otherwise.
int KindOfPage(const QByteArray& body, const QString& contentType) {
  const QString page = FromCp932(body).toLower();
  if (DeclaresUtf8(page, contentType)) return ReadUtf8;
  QString charset = BetweenOutside(page, u"<meta http-equiv=\"content-type\" content=", u">");
  charset = BetweenOutside(charset, u"charset=", u"\"");
  if (charset.contains(QStringLiteral("euc-jp"))) return ReadEucJp;
  if (charset.contains(QStringLiteral("iso-2022-jp"))) return ReadIso2022Jp;
  return ReadShiftJis;
}

QString Decode(const QByteArray& body, int kind) {
  switch (kind) {
    case ReadEucJp: return EucToText(body);
    case ReadIso2022Jp: return JisToText(body);
    case ReadUtf8: return Utf8ToText(body);
    case ReadUtf16Le: return Utf16LeToText(body);
    case ReadBytesAsList: return BytesToList(body);
    default: return FromCp932(body);
  }
}


void FnHttpDownload(QString& result, QString& args) {
  BusyPointer busy;
  QString url, word, fields;
  SplitArgs(args, true, {url, word, fields});
  QByteArray body;
  QString contentType;
  SkipFailure([&] {
    body = fields.isEmpty() ? HttpGet(url, &contentType) : HttpPost(url, fields, &contentType);
  });
  int kind = ReadShiftJis;
  SkipFailure([&] {
    kind = word.isEmpty() ? KindOfPage(body, contentType) : KindOfWord(word);
    if (kind == ReadDetect) kind = DetectCharCode(body);
  });
  // an ill-formed body leaves the empty result, without a message
  SkipFailure([&] { result = Decode(body, kind); });
  SkipFailure([&] { MendCrLineEnds(result); });
}

}  // namespace

void RegisterHttpFunctions(NameTable& t) {
  RegisterFunction(t, FnHttpDownload, QStringLiteral("ＨＴＴＰでダウンロード"), 1, QStringLiteral("を,で,として"));
}

}  // namespace kiv
