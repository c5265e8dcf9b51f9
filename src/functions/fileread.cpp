// Reading text files in a chosen or detected encoding, converting texts
// between encodings, and the Base64, URL and decimal byte-list forms.
#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/helpers.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "functions/encoding.h"
#include "functions/listings.h"
#include "platform/codepage.h"

namespace kiv {
namespace {

// Kind words compare in upper case and full width: 「euc」, 「EUC」 and 「ＥＵＣ」
// are one word, 「ﾊﾞｲﾅﾘ」 is バイナリ.
QString KindWord(const QString& word) { return WideForm(word.toUpper()); }

// These words are spelled in the upper-case, full-width form that KindWord produces. A half-width
// spelling here would never equal its result.
const QString kEuc = QStringLiteral("ＥＵＣ");
const QString kJis = QStringLiteral("ＪＩＳ");
const QString kUtf8 = QStringLiteral("ＵＴＦ８");
const QString kUnicode = QStringLiteral("ＵＮＩＣＯＤＥ");
const QString kBinary = QStringLiteral("バイナリ");
const QString kAuto = QStringLiteral("自動");
const QString kBase64 = QStringLiteral("ＢＡＳＥ６４");

// The bytes of a decimal byte list: an item that is not a number fails, one
// outside 0-255 overflows (message 90).
QByteArray DecimalListBytes(QString text) {
  QByteArray bytes;
  for (const QString& item : ListToArray(text)) {
    double v = 0;
    if (!ParseNumeric(item, v)) Fail(QStringLiteral("not a number"));
    // Rounding comes before the range test, so 254.5 becomes 254 and passes, while 255.5 becomes
    // 256 and overflows. The negated test also turns away a NaN, which a plain r < 0 || r > 255
    // would let through to the cast.
    const double r = RoundHalfEven(v);
    if (!(r >= 0 && r <= 255)) FailOverflow();
    bytes.append(char(uchar(r)));
  }
  return bytes;
}


// ------------------------------------------------------------------ the functions

void FnEncodeFile(QString& result, QString& args) { result = Base64EncodeFile(EvalValue(args)); }

void FnSimpleScramble(QString& result, QString& args) {
  // The key text starts as "0", so a key that SplitArgs leaves untouched still parses as a number.
  QString text, keyText = QStringLiteral("0");
  SplitArgs(args, true, {text, keyText});
  double v = 0;
  if (!ParseNumeric(keyText, v)) Fail(QStringLiteral("key is not a number"));
  qint16 key = 0;
  // The key must fit 16 signed bits: 32767 is accepted, 40000 overflows.
  if (!ToInt16(v, key)) FailOverflow();
  result = ScrambleText(text, key);
}

void FnReadFile(QString& result, QString& args) {
  QString path, kind;
  // The arguments are split unevaluated here and evaluated one by one below, the kind only when
  // there is one.
  SplitArgs(args, false, {path, kind});
  path = EvalValue(path);
  if (!kind.isEmpty()) kind = EvalValue(kind);
  const QString word = KindWord(kind);
  // Only the binary branch and the final default branch set this. ReadTextFileAs raises its own
  // messages, so its failures leave None here and are not reported twice.
  FileFault fault = FileFault::None;
  if (word == kEuc) {
    result = ReadTextFileAs(path, ReadEucJp);
  } else if (word == kJis) {
    result = ReadTextFileAs(path, ReadIso2022Jp);
  } else if (word == kUtf8) {
    result = ReadTextFileAs(path, ReadUtf8);
  } else if (word == kUnicode) {
    result = ReadTextFileAs(path, ReadUtf16Le);
  } else if (word == kAuto) {
    result = ReadTextFileAs(path, ReadDetect);
  } else if (word == kBinary) {
    QByteArray bytes;
    if (ReadBinaryFile(path, bytes, &fault)) result = BytesToList(bytes);
  } else {
    result = ReadTextFile(path, &fault);
  }
  if (fault != FileFault::None) {
    // An unreadable file gives 210 whatever its path; of the other faults, the path "0" gives 204
    // and the rest 201.
    const int number = fault == FileFault::Unreadable ? 210 : path == QLatin1String("0") ? 204 : 201;
    RaiseError(number, IconExclamation, path);
    result.clear();
    return;
  }
  // Line ends are mended before the CSV conversion, so CsvToList sees the mended breaks. The
  // suffix is compared in lower case, so DATA.CSV is converted too.
  MendCrLineEnds(result);
  if (path.toLower().endsWith(QLatin1String(".csv"))) result = CsvToList(result);
}

void FnReadFileEuc(QString& result, QString& args) {
  // The kind is joined to the still unevaluated argument text, and FnReadFile then splits and
  // evaluates the whole.
  QString withKind = args + u',' + kEuc;
  FnReadFile(result, withKind);
}

void FnReadFileJis(QString& result, QString& args) {
  QString withKind = args + u',' + kJis;
  FnReadFile(result, withKind);
}

// The encoding names of 変換 compare exactly; any other name leaves its side
// as it is.
void FnConvertEncoding(QString& result, QString& args) {
  QString data, from, to;
  SplitArgs(args, true, {data, from, to});
  // Conversion takes two steps with ordinary text in the middle: the source name decodes data into
  // text, then the target name encodes that text. A failure in EucToText leaves the function
  // before result is set.
  QString text = data;
  if (from == QLatin1String("EUC"))
    text = EucToText(ToCp932(data));
  else if (from == QLatin1String("JIS"))
    text = JisToText(ToCp932(data));
  else if (from == QLatin1String("UTF8"))
    text = Utf8ToText(ToCp932(data));
  else if (from == QLatin1String("UNICODE"))
    text = FromCp932(TextToUtf16Le(data));

  // EUC and UTF8 bytes are packed two to a character, as are the code page 932 bytes for UNICODE:
  // "AB" is 41 42 and becomes the single character U+4241, which the UNICODE source branch turns
  // back into "AB". JIS output holds only bytes that are characters on their own in code page 932,
  // so it stays one character per byte and ToCp932 recovers it for the JIS source branch.
  if (to == QLatin1String("EUC"))
    result = BytesToPackedText(TextToEuc(text));
  else if (to == QLatin1String("JIS"))
    result = BytesToCharText(TextToJis(text));
  else if (to == QLatin1String("UTF8"))
    result = BytesToPackedText(TextToUtf8(text));
  else if (to == QLatin1String("UNICODE"))
    result = BytesToPackedText(ToCp932(text));
  else
    result = text;
}

void FnDetectEncoding(QString& result, QString& args) {
  const QString value = EvalValue(args);
  // A value naming a normal file is judged by the file's contents, any other by its own UTF-16LE
  // bytes. For a packed text from FnConvertEncoding those are the encoded bytes themselves.
  const QByteArray bytes = IsNormalFile(value) ? ReadBinaryFile(value) : TextToUtf16Le(value);
  switch (DetectCharCode(bytes)) {
    case ReadEucJp: result = QStringLiteral("EUC"); break;
    case ReadIso2022Jp: result = QStringLiteral("JIS"); break;
    case ReadUtf8: result = QStringLiteral("UTF-8"); break;
    case ReadUtf16Le: result = QStringLiteral("Unicode"); break;
    default: result = QStringLiteral("Shift-JIS"); break;
  }
}

void FnUrlEncode(QString& result, QString& args) {
  QString text, kind;
  SplitArgs(args, true, {text, kind});
  // The word picks the bytes that get escaped: あ is 82 A0 by default but E3 81 82 under ＵＴＦ８.
  // Under バイナリ the text is itself a list of decimal byte values.
  const QString word = KindWord(kind);
  QByteArray bytes;
  if (word == kEuc)
    bytes = TextToEuc(text);
  else if (word == kJis)
    bytes = TextToJis(text);
  else if (word == kUtf8)
    bytes = TextToUtf8(text);
  else if (word == kUnicode)
    bytes = TextToUtf16Le(text);
  else if (word == kBinary)
    bytes = DecimalListBytes(text);
  else
    bytes = ToCp932(text);
  result = UrlEncodeBytes(bytes);
}

void FnDecode(QString& result, QString& args) {
  QString text, kind;
  SplitArgs(args, true, {text, kind});
  // Both forms yield bytes that are read as code page 932, so the list items 130 and 160 (82 A0)
  // give あ. Any other word leaves result as it came in.
  const QString word = KindWord(kind);
  if (word == kBinary)
    result = FromCp932(DecimalListBytes(text));
  else if (word == kBase64)
    result = FromCp932(Base64Decode(text));
}

// The inverse of FnDecode with バイナリ, for text that code page 932 holds: あ gives 130 and 160.
void FnToByteList(QString& result, QString& args) { result = BytesToList(ToCp932(EvalValue(args))); }

}  // namespace

// The handlers have internal linkage, so programs reach them only through the names entered here.
void RegisterFileReadFunctions(NameTable& t) {
  RegisterFunction(t, FnEncodeFile, QStringLiteral("符号化"), 1);
  RegisterFunction(t, FnSimpleScramble, QStringLiteral("簡易符号化"), 1, QStringLiteral("を,で"));
  RegisterFunction(t, FnReadFile, QStringLiteral("開け"), 1, QStringLiteral("を,で"));
  RegisterFunction(t, FnReadFileEuc, QStringLiteral("ＥＵＣで開け"), 1);
  RegisterFunction(t, FnReadFileJis, QStringLiteral("ＪＩＳで開け"), 1);
  RegisterFunction(t, FnConvertEncoding, QStringLiteral("変換"), 1);
  RegisterFunction(t, FnDetectEncoding, QStringLiteral("文字コード判別"), 1);
  RegisterFunction(t, FnUrlEncode, QStringLiteral("ＵＲＬ形式"), 1, QStringLiteral("から,で"));
  RegisterFunction(t, FnDecode, QStringLiteral("復元"), 1, QStringLiteral("を,から"));
  RegisterFunction(t, FnToByteList, QStringLiteral("バイナリ配列"), 1);
}

}  // namespace kiv
