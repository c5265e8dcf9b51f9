/*
 * Converts texts to and from EUC-JP, ISO-2022-JP, UTF-8, UTF-16LE, Base64, a URL form and a
 * reversible scrambling, and reads and writes text files in these encodings. The two JIS-based
 * encodings go through code page 932: the writers split its bytes with ForEachCp932Char and
 * compute row and cell, and the readers turn row and cell back through JisChar. A table of
 * double-byte codes, built on first use, serves those writers and ScrambleText. ReadTextFileAs
 * loads the bytes, detects the encoding if asked, decodes and then evens out the line ends;
 * WriteTextFileAs encodes first and then hands the bytes to WriteFileAtomic.
 */
#include "functions/encoding.h"
#include "platform/busy.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QVector>
#include <array>

#include "engine/commands.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/helpers.h"
#include "functions/listings.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

namespace kiv {
namespace {

// Appended by the decoders for a character they cannot map, and taken as "no character" when the
// code table is built.
constexpr char16_t kReplacement = 0xFFFD;
// Follows the last character of a byte-packed text of an odd number of bytes.
constexpr char16_t kOddByteMark = 0xFFFF;

QByteArray TwoBytes(int first, int second) {
  QByteArray bytes(2, Qt::Uninitialized);
  bytes[0] = char(first);
  bytes[1] = char(second);
  return bytes;
}

// The gap A0 .. DF between the two ranges holds single bytes, among them the half-width katakana.
bool IsLeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// A trail byte may lie in the ASCII range 40 .. 7E, so a byte can be classed only by walking the
// text from its start.
bool IsTrailByte(uchar b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// ------------------------------------------------------------------ the code page's double-byte codes

// What the codec makes of every double-byte code, worked out once: which codes
// name a character that encodes back to the same code (the canonical codes),
// and, for the vendor codes (lead F0-FC), the code below F0 of the same
// character, which EUC-JP and ISO-2022-JP can write.
class Cp932Table {
 public:
  // Building the table runs the codec over the whole double-byte range, so it is done on the first
  // call and the one table is shared afterwards.
  static const Cp932Table& Get() {
    static const Cp932Table table;
    return table;
  }
  // The code below lead F0 that names the same character as a vendor code; 0 when none.
  quint16 Twin(quint16 code) const { return twin_.value(code, 0); }
  // Canonical characters are numbered from 0 in the order of their codes. ScrambleText uses this
  // count as its modulus.
  int CanonicalCount() const { return int(canonicalChars_.size()); }
  char16_t CanonicalChar(int index) const { return canonicalChars_[index]; }
  // Index among the canonical codes of the code of a character; -1 when none.
  int CanonicalIndexOf(char16_t ch) const { return indexOfChar_.value(ch, -1); }

 private:
  Cp932Table() {
    QHash<char16_t, quint16> firstBelowF0;
    QVector<std::pair<quint16, char16_t>> vendor;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(uchar(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(uchar(trail))) continue;
        const QByteArray code = TwoBytes(lead, trail);
        const QString text = FromCp932(code);
        // Codes that do not decode to exactly one known character get no entry at all.
        if (text.size() != 1 || text[0].unicode() == kReplacement) continue;
        const char16_t ch = text[0].unicode();
        const quint16 number = quint16(lead << 8 | trail);
        // Codes are visited in rising order, so the lowest code of a character is the one kept.
        if (lead < 0xF0 && !firstBelowF0.contains(ch)) firstBelowF0.insert(ch, number);
        if (lead >= 0xF0) vendor.append({number, ch});
        // Several codes can decode to one character. Keeping just the code that the encoder writes
        // gives each character a single index.
        if (ToCp932(text) == code) {
          indexOfChar_.insert(ch, int(canonicalChars_.size()));
          canonicalChars_.append(ch);
        }
      }
    }
    for (const auto& [number, ch] : vendor)
      if (quint16 t = firstBelowF0.value(ch, 0)) twin_.insert(number, t);
  }

  // This list and indexOfChar_ are inverses of each other: the character at index i is mapped to
  // i.
  QVector<char16_t> canonicalChars_;
  QHash<char16_t, int> indexOfChar_;
  // From a vendor code to its code below F0; vendor codes without such a code are absent, which
  // Twin reports as 0.
  QHash<quint16, quint16> twin_;
};

// One character of a code page 932 byte string, as EUC-JP and ISO-2022-JP see
// it: a single byte, or a double-byte code (vendor codes already replaced).
struct Cp932Char {
  // When false, b1 is the whole character and b2 is 0.
  bool isDouble = false;
  uchar b1 = 0, b2 = 0;
};

// Walks the code page 932 form of a text character by character. The codec
// only writes whole characters, so a lead byte always has its trail.
template <class F> void ForEachCp932Char(const QByteArray& bytes, F each) {
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const uchar b = uchar(bytes[i]);
    // The second test keeps the trail from being read past the end: a lead byte in the last place
    // is passed on as a single byte.
    if (!IsLeadByte(b) || i + 1 >= n) {
      each(Cp932Char{false, b, 0});
      continue;
    }
    const uchar t = uchar(bytes[++i]);
    // Rows for leads from F0 up lie outside the 94 rows of JIS X 0208, so the code must be
    // exchanged before row and cell are computed.
    if (b >= 0xF0) {
      const quint16 twin = Cp932Table::Get().Twin(quint16(b << 8 | t));
      if (twin == 0) {
        each(Cp932Char{false, '?', 0});  // no form in JIS X 0208
        continue;
      }
      each(Cp932Char{true, uchar(twin >> 8), uchar(twin & 0xFF)});
      continue;
    }
    each(Cp932Char{true, b, t});
  }
}

// JIS row and cell bytes of a Shift-JIS code.
void SjisToJis(int s1, int s2, int& j1, int& j2) {
  // One lead byte covers two rows, and a trail below 9F selects the first, odd one. 82 A0 gives 2
  // * (82 - 70) = 24 and A0 - 7E = 22, so row byte 24 and cell byte 22, all in hex.
  j1 = 2 * (s1 - (s1 < 0xA0 ? 0x70 : 0xB0));
  if (s2 < 0x9F) j1 -= 1;
  // The trail byte 7F is not used, so trails from 80 up are shifted by one more than those below
  // it.
  j2 = s2 < 0x80 ? s2 - 0x1F : s2 < 0x9F ? s2 - 0x20 : s2 - 0x7E;
}

// The character of a JIS row and cell; U+FFFD when the arithmetic leaves the
// code page's byte range.
QChar JisChar(int j1, int j2) {
  // The inverse of SjisToJis: 24 22 gives 25 / 2 + 70 = 82 and, the row being even, 22 + 7E = A0,
  // all in hex.
  const int s1 = (j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0);
  int s2;
  if (j1 % 2 == 0)
    s2 = j2 + 0x7E;
  else
    s2 = j2 + (j2 <= 0x5F ? 0x1F : 0x20);
  if (s1 > 0xFF || s2 > 0xFF) return QChar(kReplacement);
  const QString text = FromCp932(TwoBytes(s1, s2));
  // A pair that the codec does not read as one character becomes U+FFFD too, so the caller gets
  // exactly one character per pair.
  return text.size() == 1 ? text[0] : QChar(kReplacement);
}

// The code page 932 character of each single byte.
const std::array<char16_t, 256>& SingleByteChars() {
  // Filled once by the lambda called here; later calls return the same table.
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const QString s = FromCp932(QByteArray(1, char(b)));
      t[size_t(b)] = s.size() == 1 ? s[0].unicode() : kReplacement;
    }
    return t;
  }();
  return table;
}

// LF gives CR LF, unless it follows a CR already.
void AppendLineFeed(QString& out) {
  // Looks at the text written so far, not at the input bytes, so an escape sequence between CR and
  // LF makes no difference.
  if (out.isEmpty() || out.back() != u'\r') out.append(u'\r');
  out.append(u'\n');
}

// A CR without LF stays as it is, and applying the function twice changes nothing more.
QString LoneLfToCrlf(const QString& text) {
  if (!text.contains(u'\n')) return text;
  QString out;
  out.reserve(text.size() + text.size() / 32);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.append(u'\r');
    out.append(text[i]);
  }
  return out;
}


}  // namespace

// ------------------------------------------------------------------ EUC-JP

QString EucToText(const QByteArray& bytes) {
  const auto& single = SingleByteChars();
  const qsizetype n = bytes.size();
  QString out;
  out.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const uchar b = uchar(bytes[i]);
    // A zero byte ends the text, and what follows it is ignored.
    if (b == 0) break;
    if (b < 0x80) {
      if (b == 0x0A)
        AppendLineFeed(out);
      else
        out.append(QChar(b));
      continue;
    }
    // ill-formed input overflows, as the language has always reported it
    if (i + 1 >= n) FailOverflow();
    // Relies on FailOverflow not returning: otherwise this would read past the last byte.
    const uchar second = uchar(bytes[i + 1]);
    // 8E introduces a single half-width katakana, whose byte is the same as in code page 932. The
    // branch comes before the test for bytes below 80, which therefore does not apply here.
    if (b == 0x8E) {
      out.append(QChar(single[second]));
      ++i;
      continue;
    }
    if (second < 0x80) FailOverflow();
    if (b == 0x8F) {  // JIS X 0212: three bytes, no code page 932 form
      if (i + 2 >= n || uchar(bytes[i + 2]) < 0x80) FailOverflow();
      out.append(QChar(kReplacement));
      // Together with the step of the loop this passes over three bytes.
      i += 2;
      continue;
    }
    // Taking 80 off both bytes leaves JIS row and cell: A4 A2 becomes 24 22, in hex.
    out.append(JisChar(b - 0x80, second - 0x80));
    ++i;
  }
  return out;
}

QByteArray TextToEuc(const QString& text) {
  QByteArray out;
  const QByteArray sjis = ToCp932(text);
  out.reserve(sjis.size() + sjis.size() / 4);
  ForEachCp932Char(sjis, [&](const Cp932Char& c) {
    if (!c.isDouble) {
      // The single bytes of the katakana range need the prefix 8E, since in EUC-JP a bare byte
      // from A1 up starts a two-byte character.
      if (c.b1 >= 0xA0 && c.b1 <= 0xDF) out.append(char(0x8E));
      out.append(char(c.b1));
      return;
    }
    int j1, j2;
    SjisToJis(c.b1, c.b2, j1, j2);
    // The high bit marks both bytes as part of a double-byte character: 24 22 is written as A4 A2,
    // in hex.
    out.append(char(j1 + 0x80)).append(char(j2 + 0x80));
  });
  return out;
}

// ------------------------------------------------------------------ ISO-2022-JP

QString JisToText(const QByteArray& bytes) {
  const auto& single = SingleByteChars();
  const qsizetype n = bytes.size();
  QString out;
  out.reserve(n);
  // The state set by the last escape sequence; the text starts in one-byte mode.
  bool twoByte = false;
  for (qsizetype i = 0; i < n; ++i) {
    const uchar b = uchar(bytes[i]);
    if (b == 0) break;
    if (b == 0x1B) {
      // The byte after ESC decides: $ switches to two-byte mode, and another byte returns to
      // one-byte mode.
      if (i + 1 < n) twoByte = bytes[i + 1] == '$';
      // With the step of the loop this skips three bytes, the length of ESC $ B and ESC ( B.
      i += 2;  // the escape gives no character
      continue;
    }
    if (!twoByte) {
      if (b == 0x0A)
        AppendLineFeed(out);
      else
        out.append(QChar(single[b]));
      // Goes through the code page table, so half-width katakana written as raw single bytes are
      // read back too.
      continue;
    }
    if (i + 1 >= n) {
      out.append(QChar(kReplacement));  // half a character at the end
      break;
    }
    out.append(JisChar(b, uchar(bytes[i + 1])));
    ++i;
  }
  return out;
}

QByteArray TextToJis(const QString& text) {
  static constexpr char kToOneByte[] = "\x1B\x28\x42";  // ESC ( B
  static constexpr char kToTwoByte[] = "\x1B\x24\x42";  // ESC $ B
  // The text is cut at the first null character, matching JisToText, which stops at a zero byte.
  const qsizetype nul = text.indexOf(QChar(0));
  const QByteArray sjis = ToCp932(nul < 0 ? text : text.left(nul));
  QByteArray out;
  out.reserve(sjis.size() + 16);
  // `first` forces an escape sequence before the first character whatever its kind, so even "A" is
  // written as 1B 28 42 41.
  bool first = true, twoByte = false;
  ForEachCp932Char(sjis, [&](const Cp932Char& c) {
    if (!c.isDouble) {
      if (twoByte || first) out.append(kToOneByte, 3);
      twoByte = false;
      out.append(char(c.b1));
    } else {
      if (!twoByte || first) out.append(kToTwoByte, 3);
      twoByte = true;
      int j1, j2;
      SjisToJis(c.b1, c.b2, j1, j2);
      out.append(char(j1)).append(char(j2));
    }
    first = false;
  });
  // The output must end in one-byte mode, so that text appended to it is not read in pairs. An
  // empty text gives no bytes.
  if (twoByte) out.append(kToOneByte, 3);
  return out;
}

// ------------------------------------------------------------------ UTF-8 and UTF-16LE

QString Utf8ToText(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype n = bytes.size();
  // Tests the bounds together with the bit pattern, so the branches below read p[i + k] only after
  // it has held.
  auto cont = [&](qsizetype k) { return k < n && (p[k] & 0xC0) == 0x80; };
  QString out;
  out.reserve(n);
  for (qsizetype i = 0; i < n;) {
    const uchar b0 = p[i];
    if (b0 <= 0x7F) {
      out.append(QChar(b0));
      i += 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(i + 1)) {
      // The leads C0 and C1 are left out of the range because they would spell ASCII characters in
      // two bytes; they are dropped below.
      out.append(QChar(char16_t(((b0 & 0x1F) << 6) | (p[i + 1] & 0x3F))));
      i += 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(i + 1) && cont(i + 2)) {
      // Surrogate values are let through here, so a lone surrogate that TextToUtf8 wrote as three
      // bytes comes back unchanged.
      out.append(QChar(char16_t(((b0 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F))));
      i += 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3) &&
               (b0 != 0xF0 || p[i + 1] >= 0x90) && (b0 != 0xF4 || p[i + 1] <= 0x8F)) {
      // The limits on the second byte after F0 and F4 keep the value in 10000 .. 10FFFF, the range
      // that a surrogate pair can express.
      const char32_t cp = (char32_t(b0 & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12) |
                          (char32_t(p[i + 2] & 0x3F) << 6) | char32_t(p[i + 3] & 0x3F);
      out.append(QChar(QChar::highSurrogate(cp))).append(QChar(QChar::lowSurrogate(cp)));
      i += 4;
    } else {
      // Moves by one byte only, so a valid sequence that starts at the next byte is still found.
      i += 1;  // starts no sequence: dropped
    }
  }
  return out;
}

QByteArray TextToUtf8(const QString& text) {
  QByteArray out;
  // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for two units.
  out.reserve(text.size() * 3);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c <= 0x7F) {
      out.append(char(c));
    } else if (c <= 0x7FF) {
      out.append(char(0xC0 | (c >> 6))).append(char(0x80 | (c & 0x3F)));
    } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
      const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
      out.append(char(0xF0 | (cp >> 18))).append(char(0x80 | ((cp >> 12) & 0x3F)));
      out.append(char(0x80 | ((cp >> 6) & 0x3F))).append(char(0x80 | (cp & 0x3F)));
      // Skips the low surrogate, which has been written together with the high one.
      ++i;
    } else {
      // A surrogate without its partner is written here like other units. U+3042 gives E3 81 82.
      out.append(char(0xE0 | (c >> 12))).append(char(0x80 | ((c >> 6) & 0x3F)));
      out.append(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

QString Utf16LeToText(const QByteArray& bytes) {
  // The division drops an odd last byte; BytesToPackedText adds it back in its own way.
  const qsizetype units = bytes.size() / 2;
  QString out(units, Qt::Uninitialized);
  for (qsizetype k = 0; k < units; ++k)
    out[k] = QChar(char16_t(uchar(bytes[2 * k]) | (uchar(bytes[2 * k + 1]) << 8)));
  return out;
}

QByteArray TextToUtf16Le(const QString& text) {
  qsizetype units = text.size();
  // Recognises what BytesToPackedText appends: the mark in last place after a unit holding one
  // byte. Elsewhere the mark is written like an ordinary unit.
  const bool oddBytes = units >= 2 && text[units - 1].unicode() == kOddByteMark && text[units - 2].unicode() < 0x100;
  if (oddBytes) --units;
  QByteArray out;
  out.reserve(units * 2);
  for (qsizetype k = 0; k < units; ++k) {
    const char16_t c = text[k].unicode();
    out.append(char(c & 0xFF)).append(char(c >> 8));
  }
  // Removes the zero high byte of the last unit. The bytes 41 42 43 were packed as 4241, 0043 and
  // the mark; two units give 41 42 43 00, and the cut restores the three bytes.
  if (oddBytes) out.chop(1);
  return out;
}

// Packs two bytes into one character, low byte first. An odd last byte gets a unit of its own plus
// the mark, by which TextToUtf16Le can restore the exact length.
QString BytesToPackedText(const QByteArray& bytes) {
  QString out = Utf16LeToText(bytes);
  if (bytes.size() % 2) out.append(QChar(uchar(bytes.back()))).append(QChar(kOddByteMark));
  return out;
}

// Gives one character per byte, so the length is kept and the two bytes of a double-byte character
// are not joined.
QString BytesToCharText(const QByteArray& bytes) {
  const auto& single = SingleByteChars();
  QString out(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(single[uchar(bytes[i])]);
  return out;
}

// ------------------------------------------------------------------ Base64

int Base64CharValue(const QString& ch) {
  // 255 lies outside the values 0 .. 63 and stands for whatever is not in the alphabet, =
  // included.
  if (ch.size() != 1) return 255;
  const char16_t c = ch[0].unicode();
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return 255;
}

QString Base64Char(int value) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The inverse of Base64CharValue; a value outside the alphabet gives the empty text.
  if (value < 0 || value > 63) return QString();
  return QString(QChar(kAlphabet[value]));
}

QString Base64Encode(const QByteArray& bytes) {
  const QByteArray plain = bytes.toBase64();
  QString out;
  // The extra 1/36 is room for two line-end characters per 72.
  out.reserve(plain.size() + plain.size() / 36);
  // A line of 72 characters holds 54 bytes. 100 bytes give 136 characters, a line of 72 and one of
  // 64, with no line end after the last.
  for (qsizetype at = 0; at < plain.size(); at += 72) {
    if (at > 0) out.append(QLatin1String("\r\n"));
    out.append(QLatin1String(plain.mid(at, 72)));
  }
  return out;
}

QString Base64EncodeFile(const QString& path) {
  if (!IsNormalFile(path)) {
    RaiseError(201, IconStop, path);
    return QString();
  }
  BusyPointer busy;
  QByteArray bytes;
  // A failed read returns the empty text without raising an error here, and an empty file gives
  // the same result.
  if (!ReadBinaryFile(path, bytes)) return QString();
  return Base64Encode(bytes);
}

QByteArray Base64Decode(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 3 / 4);
  quint32 bits = 0;
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i % 100 == 0) PumpMessages();
    // Padding ends the data; characters after it are not looked at.
    if (text[i] == u'=') break;
    const int v = Base64CharValue(QString(text[i]));
    // Characters outside the alphabet are passed over, which lets the line ends of Base64Encode
    // through.
    if (v == 255) continue;
    bits = (bits << 6 | quint32(v)) & 0xFFFFFF;
    count += 6;
    // A byte goes out as soon as eight bits are there. "QUI=" brings 16, 20 and 8: after 12 bits
    // 41 is written with 4 bits left, after 10 bits 42 with 2 left, and those last bits are
    // dropped.
    if (count >= 8) {
      count -= 8;
      out.append(char((bits >> count) & 0xFF));
    }
  }
  return out;
}

bool Base64DecodeToFile(const QString& text, const QString& path) {
  return WriteFileAtomic(path, Base64Decode(text));
}

// ------------------------------------------------------------------ URL form

QString UrlEncodeBytes(const QByteArray& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QString out;
  out.reserve(bytes.size() * 3);
  auto percent = [&](uchar b) { out.append(u'%').append(QChar(kHex[b >> 4])).append(QChar(kHex[b & 0x0F])); };
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uchar b = uchar(bytes[i]);
    if (b == 0x20) {
      // A plus sign in the input falls to the last branch and becomes %2B, so it stays distinct
      // from a space.
      out.append(u'+');
    } else if ((b >= 0x40 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x30 && b <= 0x39) || b == 0x2A ||
               b == 0x2D || b == 0x2E || b == 0x5F) {
      // The range that starts at 40 lets @ through along with the capital letters.
      out.append(QChar(b));
    } else if (b >= 0x80) {
      percent(b);
      // A high byte in the last place has no trail to take along.
      if (i + 1 >= bytes.size()) break;
      percent(uchar(bytes[++i]));  // the trail byte of a double-byte character too
    } else {
      percent(b);
    }
  }
  return out;
}

// ------------------------------------------------------------------ detection

// The bytes without a UTF-8 sequence that the end of the text cuts short.
static QByteArrayView WithoutCutSequence(const QByteArray& bytes) {
  qsizetype end = bytes.size();
  // Three bytes back are enough, since the longest sequence has four and a complete one is not
  // cut.
  for (int back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const uchar c = uchar(bytes[bytes.size() - back]);
    if (c >= 0xC0) {  // a lead byte: drop it with what follows when too few follow
      const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      // For an end of E3 81 the lead is found at back = 2 and needs 3 bytes, so both bytes are
      // left off.
      if (back < need) end = bytes.size() - back;
      break;
    }
    if (c < 0x80) break;
  }
  // The view points into `bytes`, which must stay alive and unchanged while it is used.
  return QByteArrayView(bytes.constData(), end);
}

int DetectCharCode(const QByteArray& bytes) {
  // Valid UTF-8 with at least one byte outside ASCII settles the matter at once. Texts with ESC
  // are held back for the ISO-2022-JP test below.
  if (!IsAscii(bytes) && !bytes.contains('\x1B') && IsValidUtf8(bytes)) return ReadUtf8;
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype count = bytes.size();
  // Each hint raises the score of one encoding and lowers others; some byte pairs decide at once
  // and return from the loop.
  int sjis = 0, jis = 0, euc = 0, utf8 = 0;
  for (qsizetype i = 0; i + 1 < count; ++i) {
    const uchar c = p[i], d = p[i + 1];
    if (c == 0x1B) {
      if (d == '$' || d == '&' || d == '(') return ReadIso2022Jp;
    } else if (c >= 0xC0 && c <= 0xFD) {
      // The number of continuation bytes that this lead byte announces.
      const int len = c >= 0xFC ? 5 : c >= 0xF8 ? 4 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      // Keeps p[i + k] inside the data. After a match i still moves by one, so the continuation
      // bytes are scored on their own as well.
      if (i + len < count - 2) {
        bool continued = true;
        for (int k = 1; k <= len; ++k) continued = continued && p[i + k] >= 0x80 && p[i + k] <= 0xBF;
        if (continued) ++utf8, --sjis, --jis, --euc;
      }
    } else if (c == 0x8E || c == 0x8F) {
      // FD and FE are not trail bytes in Shift-JIS, so the pair settles for EUC-JP.
      if (d == 0xFD || d == 0xFE) return ReadEucJp;
      if (d >= 0xA1 && d <= 0xDF) ++euc, --sjis, --jis, --utf8;
    } else if (c >= 0x80 && c <= 0xA0) {
      // The UTF-8 score stays untouched, because these bytes also occur as continuation bytes.
      ++sjis, --euc, --jis;
    } else if (c == 0xA1) {
      ++euc, --sjis, --jis, --utf8;
    } else if (c == 0xFE) {
      return ReadEucJp;
    } else if (c == 0xFF && d == 0xFE) {
      // FF FE is the byte order mark of UTF-16LE.
      return ReadUtf16Le;
    }
  }
  // The comparisons are strict, so a tie keeps the earlier choice. Pure ASCII scores nothing and
  // is reported as Shift-JIS.
  int answer = ReadShiftJis, best = sjis;
  if (jis > best) answer = ReadIso2022Jp, best = jis;
  if (euc > best) answer = ReadEucJp, best = euc;
  // bytes that are no UTF-8 (valid text was taken above) are never read as
  // UTF-8, unless only a sequence cut off at the very end spoils them
  if (utf8 > best && IsValidUtf8(WithoutCutSequence(bytes))) answer = ReadUtf8;
  return answer;
}

// ------------------------------------------------------------------ 簡易符号化

QString ScrambleText(const QString& text, int key) {
  // Within a class of `count` codes, index i becomes (s - i) mod count: the
  // same step maps the result back.
  constexpr int kMix = 0x2A5;
  auto reflect = [key](int index, int count) {
    // The second remainder brings the result of a negative key into 0 .. count-1.
    const int s = ((key + kMix) % count + count) % count;
    // With key 0 and count 95, s is 677 mod 95 = 12. "A" has index 33, and 12 - 33 + 95 = 74 gives
    // "j"; index 74 leads back to 33.
    return ((s - index) % count + count) % count;
  };
  QString out = text;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const char16_t c = out[i].unicode();
    // Control characters belong to no class and stay as they are, so line ends survive.
    if (c >= 0x20 && c <= 0x7E) {
      out[i] = QChar(char16_t(0x20 + reflect(c - 0x20, 0x7F - 0x20)));
    } else if (c >= 0xFF61 && c <= 0xFF9F) {  // half-width katakana, bytes A1-DF
      out[i] = QChar(char16_t(0xFF61 + reflect(c - 0xFF61, 0xFFA0 - 0xFF61)));
    } else if (c >= 0x80 && !QChar::isSurrogate(c)) {
      const Cp932Table& table = Cp932Table::Get();
      const int index = table.CanonicalIndexOf(c);
      // A character without a canonical code is left unchanged. The others move only among
      // canonical characters, which lets a second run with the same key find them again.
      if (index >= 0) out[i] = QChar(table.CanonicalChar(reflect(index, table.CanonicalCount())));
    }
  }
  return out;
}

// ------------------------------------------------------------------ files

QString ReadTextFileAs(const QString& path, int kind) {
  QByteArray bytes;
  FileFault fault = FileFault::None;
  if (!ReadBinaryFile(path, bytes, &fault)) {
    // A missing file and other read faults raise different error numbers; both return the empty
    // text.
    RaiseError(fault == FileFault::NotFound ? 201 : 210, IconExclamation, path);
    return QString();
  }
  if (kind == ReadDetect) kind = DetectCharCode(bytes);
  QString text;
  // `text` is assigned only when a decoder finishes, so ill-formed EUC-JP, on which EucToText
  // fails, leaves it empty.
  SkipFailure([&] {
    switch (kind) {
      case ReadShiftJis: text = FromCp932(bytes); break;
      case ReadEucJp: text = EucToText(bytes); break;
      case ReadIso2022Jp: text = JisToText(bytes); break;
      case ReadUtf8: text = Utf8ToText(bytes); break;
      case ReadUtf16Le: text = Utf16LeToText(bytes); break;
      default: break;
    }
  });
  // Needed for the decoders that pass a lone LF through. The EUC-JP and ISO-2022-JP readers have
  // already written CR LF, which this leaves alone.
  return LoneLfToCrlf(text);
}

QByteArray EncodeForWrite(const QString& text, int kind) {
  switch (kind) {
    case WriteEucJp: return TextToEuc(text);
    case WriteIso2022Jp: return TextToJis(text);
    case WriteUtf8: return TextToUtf8(text);
    case WriteUtf16Le: return TextToUtf16Le(text);
    // A kind without an encoder gives no bytes, so WriteTextFileAs tests the kind beforehand.
    default: return QByteArray();
  }
}

bool WriteTextFileAs(const QString& text, int kind, const QString& path) {
  // Without this test an unknown kind would replace the file with an empty one. It relies on the
  // kinds from WriteEucJp to WriteUtf16Le being numbered without others in between.
  if (kind < WriteEucJp || kind > WriteUtf16Le) return false;
  return WriteFileAtomic(path, EncodeForWrite(text, kind));
}

// When the first line break is not CR LF, every lone CR becomes CR LF, so a
// text with CR line ends splits into lines.
void MendCrLineEnds(QString& text) {
  const qsizetype cr = text.indexOf(u'\r');
  const qsizetype lf = text.indexOf(u'\n');
  // Nothing is done without a CR, or when the first LF directly follows the first CR; the rest of
  // the text is not examined then.
  if (cr < 0 || lf == cr + 1) return;
  QString out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    out.append(text[i]);
    // A CR at the very end gets its LF too, and a CR LF pair further on is kept: "a CR b CR LF"
    // becomes "a CR LF b CR LF".
    if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')) out.append(u'\n');
  }
  text = out;
}

}  // namespace kiv
