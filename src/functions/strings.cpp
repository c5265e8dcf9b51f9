// The string functions: cutting, searching, counting, replacing, character
// codes, case, width, kana, readings, repetition, 書式 and 辞書.
#include <QStringList>
#include <QVector>

#include "engine/argsplit.h"
#include "engine/conditions.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/functions.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/variables.h"
#include "functions/valueformat.h"
#include "platform/codepage.h"
#include "platform/jpconv.h"
#include "platform/reading.h"

namespace kiv {
namespace {

// The longest text 繰り返せ and スペース build; a longer one is refused before
// any memory is taken for it.
constexpr qint64 kMaxBuiltLength = qint64(1) << 28;


// The option part 区別しない of 取り出せ, 探せ, 一括検索 and 後ろから探せ.
bool IgnoresDifferences(const QString& option) { return Trim(option) == u"区別しない"; }

// ------------------------------------------------------------ searching

// An occurrence: the original characters [start, end); start -1 when none.
struct Hit {
  // The defaults mean no occurrence, so returning an empty Hit reports a miss.
  qsizetype start = -1, end = -1;
  bool found() const { return start >= 0; }
};

// A text searched exactly or by the 区別しない comparison. The folded form keeps,
// for each of its characters, the range of the original it came from, so that
// hits are positions of the original text.
class TextSearch {
 public:
  TextSearch(const QString& text, bool fold) : text_(text), fold_(fold) {
    if (fold_) BuildFolded();
  }

  // The first occurrence that begins at or after the 0-based position `from`.
  Hit Find(const QString& piece, qsizetype from) const {
    // A start equal to the text length is allowed, since keyOf_ has one entry more than the text.
    // An empty piece counts as not found, so callers that want another answer must handle it
    // first.
    if (from < 0 || from > text_.size() || piece.isEmpty()) return {};
    if (!fold_) {
      const qsizetype at = text_.indexOf(piece, from);
      return at < 0 ? Hit{} : Hit{at, at + piece.size()};
    }
    const QString key = CompareFoldKey(piece);
    if (key.isEmpty()) return {};
    // The search runs on the folded key, and begin_ and end_ translate the hit back. The end comes
    // from the last matched key character, so the hit can be longer or shorter than the piece
    // itself.
    const qsizetype at = key_.indexOf(key, keyOf_[from]);
    return at < 0 ? Hit{} : Hit{begin_[at], end_[at + key.size() - 1]};
  }

  // The last occurrence that lies wholly within the first `limit` characters.
  Hit FindLast(const QString& piece, qsizetype limit) const {
    if (piece.isEmpty() || limit <= 0) return {};
    if (!fold_) {
      // Without this check the start passed to lastIndexOf could turn negative, which Qt counts
      // from the end of the text.
      if (limit < piece.size()) return {};
      // The latest allowed start is limit minus the piece length: for "bc" in "abcabc" with limit
      // 5 that is 3, so the occurrence at 4 is passed over and the one at 1 is found.
      const qsizetype at = text_.lastIndexOf(piece, limit - piece.size());
      return at < 0 ? Hit{} : Hit{at, at + piece.size()};
    }
    const QString key = CompareFoldKey(piece);
    if (key.isEmpty()) return {};
    // Walks back through the key hits until one ends within the limit in original positions. The
    // test for 0 is needed because lastIndexOf with -1 would start again from the end and never
    // finish.
    for (qsizetype at = key_.lastIndexOf(key); at >= 0; at = at > 0 ? key_.lastIndexOf(key, at - 1) : -1) {
      const Hit hit{begin_[at], end_[at + key.size() - 1]};
      if (hit.end <= limit) return hit;
    }
    return {};
  }

 private:
  // Length of the unit at i that folds as one: a surrogate pair, or a half-width
  // kana with the voiced mark it takes.
  qsizetype UnitAt(qsizetype i) const {
    // The mark joins its neighbour only if the pair really folds to a single key character;
    // otherwise both are folded on their own.
    if (i + 1 >= text_.size()) return 1;
    if (text_[i].isHighSurrogate() && text_[i + 1].isLowSurrogate()) return 2;
    const char16_t next = text_[i + 1].unicode();
    if ((next == 0xFF9E || next == 0xFF9F) && CompareFoldKey(text_.mid(i, 2)).size() == 1) return 2;
    return 1;
  }

  // Builds the three index tables alongside the key. For a two-character unit followed by a single
  // one, each folding to one key character, begin_ is 0, 2, end_ is 2, 3 and keyOf_ is 0, 1, 1, 2.
  void BuildFolded() {
    keyOf_.resize(text_.size() + 1);
    for (qsizetype i = 0; i < text_.size();) {
      const qsizetype len = UnitAt(i);
      keyOf_[i] = key_.size();
      const QString unitKey = CompareFoldKey(text_.mid(i, len));
      for (qsizetype k = 0; k < unitKey.size(); ++k) {
        begin_.append(i);
        end_.append(i + len);
      }
      key_ += unitKey;
      // A position inside a unit points to the key of the next unit, so a search from there cannot
      // return a hit that began earlier.
      for (qsizetype k = 1; k < len; ++k) keyOf_[i + k] = key_.size();
      i += len;
    }
    keyOf_[text_.size()] = key_.size();
  }

  // Held by reference: the text must outlive the search object and stay unchanged, or the tables
  // no longer fit it.
  const QString& text_;
  bool fold_;
  QString key_;
  QVector<qsizetype> begin_, end_, keyOf_;
};

// ------------------------------------------------------------ cutting

// 左 and 右: the first or the last n characters; a negative n is message 5.
void LeftOrRight(QString& result, QString& args, bool left) {
  QString text;
  qint32 n = 0;
  SplitArgs(args, true, {text, n});
  if (n < 0) {
    RaiseError(5, IconExclamation, QString::number(n));
    return;
  }
  // An n beyond the length gives the whole text.
  result = left ? text.left(n) : text.right(n);
}

void FnLeft(QString& result, QString& args) { LeftOrRight(result, args, true); }
void FnRight(QString& result, QString& args) { LeftOrRight(result, args, false); }

void FnMid(QString& result, QString& args) {
  const qsizetype first = NextSeparator(args, 0, true);
  if (first == 0) return;
  QString text;
  qint32 start = 0, count = 0;
  // Whether a count was written is decided before evaluation, because a missing count means the
  // rest of the text while a count of 0 means nothing.
  const bool withCount = InStrOutside(args, u",", first) > 0;
  if (withCount) SplitArgs(args, true, {text, start, count});
  else SplitArgs(args, true, {text, start});
  if (start < 1 || count < 0) {
    RaiseError(31, IconExclamation);
    return;
  }
  // Positions are 1-based for scripts and 0-based in Qt: start 2 and count 3 take "bcd" from
  // "abcdef". A start past the end gives the empty text.
  result = withCount ? text.mid(start - 1, count) : text.mid(start - 1);
}

void FnDropRight(QString& result, QString& args) {
  QString text;
  qint32 n = 0;
  SplitArgs(args, true, {text, n});
  result = DropRight(text, n);
}

void FnReplace(QString& result, QString& args) {
  QString text, from, to;
  SplitArgs(args, true, {text, from, to});
  // An empty search text must be skipped, since QString would otherwise insert the replacement
  // around every character.
  if (!from.isEmpty()) text.replace(from, to);
  result = text;
}

// Finds the n-th opening mark, then the first closing mark after its end, and returns what lies
// between. For n = 2 in "a[b][c]" the second "[" is at 4, the "]" at 6, and the result is "c". If
// a mark is missing or the closing mark is empty, result stays unchanged.
void FnExtractBetween(QString& result, QString& args) {
  qint32 n = 0;
  QString text, open, close, option;
  SplitArgs(args, true, {n, text, open, close, option});
  if (n < 1) return;
  const TextSearch search(text, IgnoresDifferences(option));
  Hit mark;
  qsizetype from = 0;
  for (qint32 k = 0; k < n; ++k) {
    mark = search.Find(open, from);  // occurrences may overlap
    if (!mark.found()) return;
    from = mark.start + 1;
  }
  if (close.isEmpty()) return;
  const Hit end = search.Find(close, mark.end);
  if (end.found()) result = text.mid(mark.end, end.start - mark.end);
}

// A count or position of 切り取り: rounded, and beyond 32 bits an overflow.
qint32 WholeOf(const QString& written) {
  qint32 v = 0;
  if (!ToInt32(EvalNumber(written), v)) FailOverflow();
  return v;
}

void FnCutFromVariable(QString& result, QString& args) {
  QString name, where, countText;
  // The parts are taken unevaluated, because the first has to be a variable's name and the second
  // may be the bare word 左 or 右.
  SplitArgs(args, false, {name, where, countText});
  bool notFound = false;
  const QString value = GetVariable(name, notFound);
  if (notFound) {
    RaiseErrorText(QStringLiteral("内容には変数を指定する必要があります。"), 999, IconInformation, name);
    return;
  }
  // All checks come before SetVariable at the end, so a refused call leaves the variable as it
  // was.
  const qint32 count = WholeOf(countText);
  if (count < 0) {
    RaiseError(5, IconExclamation);
    return;
  }
  QString rest;
  if (where == u"左") {
    result = value.left(count);
    // Uses the length actually cut, as the count may exceed the text.
    rest = value.mid(result.size());
  } else if (where == u"右") {
    result = value.right(count);
    rest = value.left(value.size() - result.size());
  } else {
    const qint32 p = WholeOf(where);
    if (p < 0) {
      RaiseError(5, IconExclamation, where);
      return;
    }
    if (p == 0) return;
    result = value.mid(p - 1, count);
    // Cutting 2 characters at position 3 of "abcdef" returns "cd" and leaves "ab" + "ef". The cast
    // widens the sum, as position plus count can pass 32 bits.
    rest = value.left(p - 1) + value.mid(qsizetype(p) - 1 + count);
  }
  SetVariable(name, rest);
}

void FnLine(QString& result, QString& args) {
  QString text;
  qint16 n = 0;
  SplitArgs(args, true, {text, n});
  if (n < 1) return;
  // Only CRLF separates lines; a lone line feed stays inside its line. An empty text still has one
  // line, which is empty.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  if (n <= lines.size()) result = lines[n - 1];
}

void FnTrim(QString& result, QString& args) { result = Trim(EvalValue(args)); }
void FnTrimLeft(QString& result, QString& args) { result = TrimStart(EvalValue(args)); }
void FnTrimRight(QString& result, QString& args) { result = TrimEnd(EvalValue(args)); }

// ------------------------------------------------------------ character codes

bool IsCp932LeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void FnAsc(QString& result, QString& args) {
  const QString text = EvalValue(args);
  if (text.isEmpty()) return;
  // A surrogate pair is converted as one character, since half of it has no code.
  const qsizetype len = (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) ? 2 : 1;
  const QByteArray bytes = ToCp932(text.left(len));
  if (bytes.isEmpty()) return;
  const int lead = uchar(bytes[0]);
  // Two-byte codes come out as negative 16-bit numbers: あ is 0x82A0, that is 33440, and gives
  // -32096. FnChr accepts that form again.
  result = bytes.size() == 1 ? QString::number(lead) : QString::number((lead << 8 | uchar(bytes[1])) - 65536);
}

void FnChr(QString& result, QString& args) {
  double number = 0;
  if (!ParseNumeric(EvalValue(args), number)) return;
  qint32 code = 0;
  if (!ToInt32(number, code)) FailOverflow();
  // The range covers both the signed and the unsigned form of a two-byte code, so -32096 and 33440
  // name the same character. Anything outside gives no result instead of an error.
  if (code < -32768 || code > 65535) return;
  if (code < 0) code += 65536;
  QByteArray bytes;
  if (code <= 0xFF) {
    if (IsCp932LeadByte(code)) return;  // half a character
    bytes.append(char(code));
  } else {
    if (!IsCp932LeadByte(code >> 8)) return;
    bytes.append(char(code >> 8)).append(char(code & 0xFF));
  }
  const QString ch = FromCp932(bytes);
  // Bytes that do not decode to exactly one valid character leave result unchanged.
  if (ch.size() == 1 && ch[0] != QChar(0xFFFD)) result = ch;
}

// ------------------------------------------------------------ case, width, kana, reading

void FnUpper(QString& result, QString& args) { result = UpperCaseOf(EvalValue(args)); }
void FnLower(QString& result, QString& args) { result = LowerCaseOf(EvalValue(args)); }
void FnToWide(QString& result, QString& args) { result = FullWidthOf(EvalValue(args)); }
void FnToNarrow(QString& result, QString& args) { result = HalfWidthOf(EvalValue(args)); }
void FnToHiragana(QString& result, QString& args) { result = HiraganaOf(EvalValue(args)); }
void FnToKatakana(QString& result, QString& args) { result = KatakanaOf(EvalValue(args)); }

void FnReading(QString& result, QString& args) {
  const QString text = EvalValue(args);
  QString reading;
  // Message 27 stands for a failed reading, and result is not touched then.
  if (ReadingOf(text, reading)) result = reading;
  else RaiseError(27, IconStop);
}

// ------------------------------------------------------------ repetition and counting

void FnRepeatText(QString& result, QString& args) {
  qint32 count = 0;
  QString text;
  SplitArgs(args, true, {count, text});
  if (count <= 0 || text.isEmpty()) return;
  // The product is formed in 64 bits, since 100000 characters repeated 100000 times would overflow
  // 32. Too long a text gives no result and no message.
  if (qint64(text.size()) * count > kMaxBuiltLength) return;
  result = text.repeated(count);
}

void FnSpaces(QString& result, QString& args) {
  double number = 0;
  if (!ParseNumeric(EvalValue(args), number)) return;
  qint32 count = 0;
  if (!ToInt32(number, count)) FailOverflow();
  // The size is checked before the string is built; zero, negative and oversized counts leave
  // result as it was.
  if (count <= 0 || count > kMaxBuiltLength) return;
  result = QString(count, u' ');
}

void FnCountOccurrences(QString& result, QString& args) {
  QString text, piece;
  SplitArgs(args, true, {text, piece});
  qsizetype count = 0;
  // Continues behind each hit, so occurrences do not overlap: "aa" is counted twice in "aaaa",
  // whereas FnFindAll reports positions 1, 2 and 3. The empty piece is excluded because it would
  // match at every position without moving on.
  if (!text.isEmpty() && !piece.isEmpty())
    for (qsizetype at = text.indexOf(piece); at >= 0; at = text.indexOf(piece, at + piece.size())) ++count;
  result = QString::number(count);
}

// Counts UTF-16 units, so a character stored as a surrogate pair counts as 2.
void FnLength(QString& result, QString& args) { result = QString::number(EvalValue(args).size()); }
void FnByteLength(QString& result, QString& args) { result = QString::number(Cp932ByteLength(EvalValue(args))); }

// ------------------------------------------------------------ searches

void FnFind(QString& result, QString& args) {
  qint32 start = 0;
  QString text, piece, option;
  SplitArgs(args, true, {start, text, piece, option});
  // Comes before the range check, because with an empty text every start would be out of range and
  // raise message 5.
  if (text.isEmpty()) {
    result = QStringLiteral("0");
    return;
  }
  if (start < 1 || start > text.size()) {
    RaiseError(5, IconExclamation, text);
    // A start past the end raises the message and still answers 0, while a start below 1 leaves
    // result alone.
    if (start > text.size()) result = QStringLiteral("0");
    return;
  }
  // TextSearch never finds an empty piece, so the answer for it, the start itself, is given here.
  if (piece.isEmpty()) {
    result = QString::number(start);
    return;
  }
  const Hit hit = TextSearch(text, IgnoresDifferences(option)).Find(piece, start - 1);
  result = QString::number(hit.found() ? hit.start + 1 : 0);
}

void FnFindAll(QString& result, QString& args) {
  QString text, piece, option;
  qint32 start = 1;
  SplitArgs(args, true, {text, piece, start, option});
  if (text.isEmpty() || piece.isEmpty() || start < 1) return;
  const TextSearch search(text, IgnoresDifferences(option));
  QStringList positions;
  // Moving on by one character from the start of each hit lets occurrences overlap.
  for (Hit hit = search.Find(piece, start - 1); hit.found(); hit = search.Find(piece, hit.start + 1))
    positions << QString::number(hit.start + 1);
  result = ArrayToList(positions);
}

void FnFindReverse(QString& result, QString& args) {
  QString text, piece, option;
  qint32 start = 0;
  SplitArgs(args, true, {text, piece, start, option});
  // Both 0 and -1 mean the whole text; anything lower gives no result.
  if (start < -1) return;
  if (start > text.size()) {
    result = QStringLiteral("0");
    return;
  }
  // The limit is where an occurrence must end, not where it may begin: searching "abcabc" for "bc"
  // from 5 gives 2, because the later one ends at 6.
  const qsizetype limit = start <= 0 ? text.size() : start;
  if (piece.isEmpty()) {
    result = QString::number(limit);
    return;
  }
  const Hit hit = TextSearch(text, IgnoresDifferences(option)).FindLast(piece, limit);
  result = QString::number(hit.found() ? hit.start + 1 : 0);
}

// ------------------------------------------------------------ 書式 and 辞書

void FnFormat(QString& result, QString& args) {
  QString value, picture;
  SplitArgs(args, true, {value, picture});
  result = FormatValue(value, picture);
}

void FnDictLookup(QString& result, QString& args) {
  QString dictionary, key;
  SplitArgs(args, true, {dictionary, key});
  bool notFound = false;
  // A missing key raises no message here; the flag is dropped and whatever DictGet returns is the
  // answer.
  result = DictGet(dictionary, key, notFound);
}

}  // namespace

// The words in the fifth argument must stay in the order in which each function splits its parts:
// 回,を of 繰り返せ matches count and then text, and 番目,を,から,まで of 取り出せ matches number, text, opening
// and closing mark.
void RegisterStringFunctions(NameTable& t) {
  RegisterFunction(t, FnLeft, QStringLiteral("左"), 2, QStringLiteral("を,文字だけ"));
  RegisterFunction(t, FnRight, QStringLiteral("右"), 2, QStringLiteral("を,文字だけ"));
  RegisterFunction(t, FnMid, QStringLiteral("真ん中"), 2, QStringLiteral("を,から,文字だけ"));
  RegisterFunction(t, FnDropRight, QStringLiteral("後ろから左"), 2, QStringLiteral("から,文字だけ"));
  RegisterFunction(t, FnReplace, QStringLiteral("置き換え,置換"), 3, QStringLiteral("を,から,へ"));
  RegisterFunction(t, FnExtractBetween, QStringLiteral("取り出せ"), 4, QStringLiteral("番目,を,から,まで"));
  RegisterFunction(t, FnCutFromVariable, QStringLiteral("切り取り"), 3);
  RegisterFunction(t, FnLine, QStringLiteral("一行だけ"), 2, QStringLiteral("から,行目"));
  RegisterFunction(t, FnTrim, QStringLiteral("スペース削除"), 1);
  RegisterFunction(t, FnTrimLeft, QStringLiteral("左のスペース削除"), 1);
  RegisterFunction(t, FnTrimRight, QStringLiteral("右のスペース削除"), 1);
  RegisterFunction(t, FnAsc, QStringLiteral("アスキー"), 1);
  RegisterFunction(t, FnChr, QStringLiteral("キャラクタ"), 1);
  RegisterFunction(t, FnUpper, QStringLiteral("大文字"), 1);
  RegisterFunction(t, FnLower, QStringLiteral("小文字"), 1);
  RegisterFunction(t, FnToWide, QStringLiteral("全角"), 1);
  RegisterFunction(t, FnToNarrow, QStringLiteral("半角"), 1);
  RegisterFunction(t, FnToHiragana, QStringLiteral("ひらがな"), 1);
  RegisterFunction(t, FnToKatakana, QStringLiteral("カタカナ"), 1);
  RegisterFunction(t, FnReading, QStringLiteral("ふりがな"), 1);
  RegisterFunction(t, FnRepeatText, QStringLiteral("繰り返せ"), 2, QStringLiteral("回,を"));
  RegisterFunction(t, FnSpaces, QStringLiteral("スペース"), 1, QStringLiteral("回"));
  RegisterFunction(t, FnCountOccurrences, QStringLiteral("いくつ"), 1);
  RegisterFunction(t, FnLength, QStringLiteral("文字数"), 1);
  RegisterFunction(t, FnByteLength, QStringLiteral("バイト文字数"), 1);
  RegisterFunction(t, FnFind, QStringLiteral("探せ"), 2, QStringLiteral("から,を,で"));
  RegisterFunction(t, FnFindAll, QStringLiteral("一括検索"), 2);
  RegisterFunction(t, FnFindReverse, QStringLiteral("後ろから探せ"), 2);
  RegisterFunction(t, FnFormat, QStringLiteral("書式"), 2);
  RegisterFunction(t, FnDictLookup, QStringLiteral("辞書"), 2);
}

}  // namespace kiv
