// The text encodings: the code page 932 codec against a second implementation,
// the EUC-JP, ISO-2022-JP, UTF-8, UTF-16LE, Base64 and URL converters, the
// detection, file reading and writing, and 簡易符号化.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QVector>
#include <array>

#include "engine/core.h"
#include "engine/engine.h"
#include "functions/encoding.h"
#include "platform/codepage.h"

using namespace kiv;


namespace {

// Runs the text converters on fixed byte strings, a reference table, fixture files and temporary
// files, and compares exact bytes or characters. Byte data goes through a decoder to a QString or
// back through an encoder, often both ways, so that one direction checks the other. The code page
// 932 tests first load a table and walk the whole code space against it. The file tests share the
// global KIV() state: a recorded error number stays until it is set to zero, so each expected
// error is followed by a reset before the next check that relies on it.
QString SourceDir() { return QStringLiteral(KIVARO_TESTS_DIR "/unit"); }
QString ProgramFixture(const char* name) {
  return SourceDir() + QStringLiteral("/../programs/fixtures/") + QString::fromLatin1(name);
}
// A file that cannot be opened gives the same empty array as an empty file, so a test that expects
// no bytes has to check existence separately.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The fatal assertion returns from this helper only, not from the calling test, which goes on with
// whatever is on the disk.
void PutFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
// Stops at the first zero byte, like any C string. Data that holds a zero needs the overload with
// a count: the bytes 41 00 42 give one byte here and three there.
QByteArray B(const char* bytes) { return QByteArray(bytes); }
QByteArray B(const char* bytes, int n) { return QByteArray(bytes, n); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
std::string Hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

// Errors are recorded, not shown.
class QuietErrors : public ::testing::Test {
 protected:
  // The old mode is saved before the assertion, because TearDown runs even when SetUp fails and
  // must have a real value to put back.
  void SetUp() override {
    kept_ = KIV().ErrorMode;
    KIV().ErrorMode = 2;
    KIV().LastErrorNumber = 0;
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override { KIV().ErrorMode = kept_; }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;

 private:
  int kept_ = 0;
};

// The two ranges hold 31 and 29 values, 60 lead bytes in all; A0 to DF lie between them and are
// single-byte codes.
bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// 7F is left out, which splits the range into 63 and 125 values, 188 trail bytes for each lead
// byte.
bool IsTrail(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Code page 932 as Python's cp932 codec has it (tests/unit/fixtures/cp932_table.txt,
// made by tools/make_cp932_table.py).
struct Cp932Reference {
  QHash<int, int> decode;                // code (one or two bytes) -> character
  QHash<int, QVector<int>> codesOf;      // character -> every code that decodes to it
  QHash<int, int> preferred;             // character -> Python's code, for characters with several

  // Reads one record per line. "S" is followed by the entries of the single bytes from 00 up, "E"
  // by a character and its preferred code, and any other first word is a lead byte in hex followed
  // by one entry per trail byte. Returns false when the file cannot be opened or yields too few
  // codes.
  bool Load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QVector<int> trails;
    // The entries of a lead byte line carry no trail byte of their own, so this list has to run in
    // the same ascending order with 7F skipped: entry 62 belongs to 7E and entry 63 to 80.
    for (int t = 0x40; t <= 0xFC; ++t)
      if (IsTrail(t)) trails.append(t);
    while (!f.atEnd()) {
      const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
      if (parts.isEmpty() || parts[0].startsWith('#')) continue;
      auto put = [&](int code, const QByteArray& entry) {
        // Four dashes mark a code without a character. It stays out of both maps, so a lookup
        // falls back to the caller's default.
        if (entry == "----") return;
        const int ch = entry.toInt(nullptr, 16);
        decode.insert(code, ch);
        // Several codes may decode to one character, so they are collected in a list instead of
        // overwriting one another.
        codesOf[ch].append(code);
      };
      if (parts[0] == "S") {
        for (int b = 0; b < 256 && b + 1 < parts.size(); ++b) put(b, parts[b + 1]);
      } else if (parts[0] == "E" && parts.size() == 3) {
        preferred.insert(parts[1].toInt(nullptr, 16), parts[2].toInt(nullptr, 16));
      } else {
        const int lead = parts[0].toInt(nullptr, 16);
        // The shift binds tighter than the bitwise or: lead 81 with the first trail byte 40 gives
        // 8140.
        for (int k = 0; k < trails.size() && k + 1 < parts.size(); ++k) put(lead << 8 | trails[k], parts[k + 1]);
      }
    }
    // A cut or wrongly parsed table would leave most codes without a reference, so a low count
    // fails the load.
    return decode.size() > 9000;
  }
};

// Writes the high byte first and leaves it out up to FF: 82A0 becomes the bytes 82 A0, while B1
// stays the single byte B1.
QByteArray CodeBytes(int code) {
  QByteArray b;
  if (code > 0xFF) b.append(char(code >> 8));
  b.append(char(code & 0xFF));
  return b;
}
// Reverses CodeBytes. The casts to uchar keep bytes from 80 up from turning negative where char is
// signed. An empty or longer result gives -1, which equals no code in the table.
int CodeOf(const QByteArray& b) {
  return b.size() == 1 ? uchar(b[0]) : b.size() == 2 ? (uchar(b[0]) << 8 | uchar(b[1])) : -1;
}

}  // namespace

// ------------------------------------------------------------------ code page 932 against Python's cp932

TEST(Cp932CrossCheck, EveryCodeDecodesAsTheSecondImplementationSays) {
  Cp932Reference ref;
  ASSERT_TRUE(ref.Load(SourceDir() + QStringLiteral("/fixtures/cp932_table.txt")));
  // Windows' own extras that glibc's CP932 lacks: 80 -> U+0080, A0 -> U+F8F0,
  // FD-FF -> U+F8F1-F8F3. They decode to U+FFFD here.
  const QVector<int> windowsSingles = {0x80, 0xA0, 0xFD, 0xFE, 0xFF};
  int checked = 0, mismatches = 0;
  auto check = [&](int code) {
    ++checked;
    const QString got = FromCp932(CodeBytes(code));
    // A code the table does not define must decode to U+FFFD, one replacement character for the
    // whole code, even when it has two bytes.
    const int want = ref.decode.value(code, 0xFFFD);
    const bool ok = got.size() == 1 &&
                    (got[0].unicode() == want || (windowsSingles.contains(code) && got[0].unicode() == 0xFFFD));
    // The counter is raised for every mismatch, but only the first ten are printed, so a broken
    // table does not flood the log.
    if (!ok && ++mismatches <= 10)
      ADD_FAILURE() << "code " << std::hex << code << ": got " << Hex(TextToUtf16Le(got)) << " want " << want;
  };
  for (int b = 0; b < 256; ++b)
    if (!IsLead(b)) check(b);
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (IsLead(lead) && IsTrail(trail)) check(lead << 8 | trail);
  // 196 single bytes and 60 times 188 pairs make 11476 codes. The count proves that the loops
  // skipped nothing.
  EXPECT_EQ(checked, 256 - 60 + 60 * 188);
  EXPECT_EQ(mismatches, 0);
}

TEST(Cp932CrossCheck, EveryCharacterEncodesToACodeOfThatCharacter) {
  Cp932Reference ref;
  ASSERT_TRUE(ref.Load(SourceDir() + QStringLiteral("/fixtures/cp932_table.txt")));
  // glibc's best-fit forms, which Windows writes too.
  const QHash<int, int> bestFit = {{0x00A5, 0x5C},   {0x203E, 0x7E},   {0x2014, 0x815C}, {0x00A2, 0x8191},
                                   {0x00A3, 0x8192}, {0x00AC, 0x81CA}, {0x2016, 0x8161}, {0x2212, 0x817C},
                                   {0x301C, 0x8160}};
  const QVector<int> windowsOnly = {0x0080, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3};
  int mismatches = 0, encodable = 0;
  for (int u = 0; u <= 0xFFFF; ++u) {
    // A lone surrogate is half of a pair and no character by itself, so it has no code to compare.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const QByteArray got = ToCp932(QString(QChar(char16_t(u))));
    const int code = CodeOf(got);
    const QVector<int> codes = ref.codesOf.value(u);
    bool ok;
    // Characters without a code in the table must come out as "?" or as their best-fit code. The
    // five Windows extras may take either "?" or the code the table lists for them.
    if (codes.isEmpty() || windowsOnly.contains(u)) {
      ok = got == "?" || (bestFit.contains(u) && bestFit[u] == code) || (windowsOnly.contains(u) && codes.contains(code));
    } else {
      ++encodable;
      ok = codes.contains(code);
      // Of several codes, the same choice; for the IBM extensions Python picks
      // the NEC-selected code (lead ED/EE), glibc and Windows the IBM code (FA-FC).
      if (ok && codes.size() > 1) {
        // A character with several codes but no "E" line gets -1 here. No code equals that and its
        // high byte is neither ED nor EE, so the check fails instead of passing unnoticed.
        const int pref = ref.preferred.value(u, -1);
        ok = code == pref || ((pref >> 8 == 0xED || pref >> 8 == 0xEE) && code >> 8 >= 0xFA);
      }
    }
    if (!ok && ++mismatches <= 10)
      ADD_FAILURE() << "U+" << std::hex << u << " encodes to " << Hex(got);
  }
  // Guards against a loop that compares almost nothing: with an empty reference every character
  // would take the branch above, and this count would stay at zero.
  EXPECT_GT(encodable, 7700);
  EXPECT_EQ(mismatches, 0);
}

// ------------------------------------------------------------------ EUC-JP and ISO-2022-JP

TEST(EucJp, DecodesAndEncodesByTheShiftJisArithmetic) {
  // Clearing the high bits of A4 A2 gives the JIS code 24 22, which is 82 A0 in code page 932. The
  // lone line feed grows to CR LF.
  EXPECT_EQ(EucToText(B("\xA4\xA2\x0A")), U("あ\r\n"));
  EXPECT_EQ(EucToText(B("\xA4\xA2\x0D\x0A")), U("あ\r\n"));  // CR LF stays CR LF
  EXPECT_EQ(EucToText(B("\x8E\xB1")), U("ｱ"));
  // A zero byte ends the text, so the 41 behind it is not decoded.
  EXPECT_EQ(EucToText(B("\xA4\xA2\x00\x41", 4)), U("あ"));
  EXPECT_EQ(EucToText(B("\xAD\xA1\xFC\xE2")), U("①髙"));     // NEC row 13, NEC-selected IBM extension
  // The literal is split because the compiler would otherwise read the letter a as a further digit
  // of the hex escape.
  EXPECT_EQ(EucToText(B("\x8F\xB0\xA1" "a")), U("\uFFFD" "a"));  // JIS X 0212 has no code page 932 form
  EXPECT_EQ(TextToEuc(U("ｱa")), B("\x8E\xB1\x61"));
  EXPECT_EQ(TextToEuc(U("aｱ")), B("\x61\x8E\xB1"));
  EXPECT_EQ(TextToEuc(U("あ")), B("\xA4\xA2"));
  EXPECT_EQ(TextToEuc(U("表ソ")), B("\xC9\xBD\xA5\xBD"));  // trail byte 5C
  EXPECT_EQ(TextToEuc(QString()), QByteArray());
  // IBM extensions are written as their NEC-selected twins; a user-defined
  // character (no JIS form) becomes "?"
  EXPECT_EQ(TextToEuc(U("髙")), B("\xFC\xE2"));
  EXPECT_EQ(TextToEuc(QString(QChar(0xE000))), B("?"));
  // Each of these three characters has more than one code in code page 932, so the trip through
  // EUC-JP must end at the same character whichever code is used on the way.
  EXPECT_EQ(EucToText(TextToEuc(U("ⅰ∵￢"))), U("ⅰ∵￢"));
}

TEST(EucJp, IllFormedInputFailsAsAnOverflow) {
  // The inputs are a lead byte at the end, a second byte without its high bit, a cut katakana
  // prefix, and a three-byte form that is cut or has a bad last byte.
  for (const QByteArray& bad : {B("\xA4"), B("\xA4\x41"), B("a\x8E"), B("\x8F\xB0"), B("\x8F\xB0\x41")}) {
    SCOPED_TRACE(Hex(bad));
    try {
      EucToText(bad);
      // Reached only when the decoder returns normally. An exception of another type leaves the
      // try block and fails the test as well.
      ADD_FAILURE() << "no failure";
    } catch (const EngineFailure& f) {
      EXPECT_EQ(f.kind, EngineFailure::Overflow);
    }
  }
}

TEST(Iso2022Jp, EscapesSwitchModesAndEveryOutputEndsInOneByteMode) {
  // Even plain ASCII starts with the escape 1B 28 42; only an empty text gives no bytes at all.
  EXPECT_EQ(TextToJis(U("a")), B("\x1B\x28\x42\x61"));
  EXPECT_EQ(TextToJis(U("あa")), B("\x1B\x24\x42\x24\x22\x1B\x28\x42\x61"));
  EXPECT_EQ(TextToJis(U("あ")), B("\x1B\x24\x42\x24\x22\x1B\x28\x42"));
  EXPECT_EQ(TextToJis(QString()), QByteArray());
  EXPECT_EQ(TextToJis(U("ｱ")), B("\x1B\x28\x42\xB1"));  // half-width katakana as 8-bit bytes
  // The encoder stops at a zero character, just as the decoder below stops at a zero byte.
  EXPECT_EQ(TextToJis(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), B("\x1B\x28\x42\x61"));
  EXPECT_EQ(JisToText(B("\x61\x62")), U("ab"));
  EXPECT_EQ(JisToText(B("\x1B\x24\x42\x24\x22\x1B\x28\x42\x61")), U("あa"));
  // The other escape pair, 1B 24 40 and 1B 28 4A, must switch modes just like 1B 24 42 and 1B 28
  // 42 in the line above.
  EXPECT_EQ(JisToText(B("\x1B\x24\x40\x24\x22\x1B\x28\x4A\x61")), U("あa"));
  EXPECT_EQ(JisToText(B("a\x0A" "b\x0D\x0A")), U("a\r\nb\r\n"));
  EXPECT_EQ(JisToText(B("a\x00" "b", 3)), U("a"));
  // malformed input never fails
  EXPECT_EQ(JisToText(B("\x1B\x24\x42\x24")), U("\uFFFD"));
  EXPECT_EQ(JisToText(B("\x1B\x24")), QString());
  // Zero is left out because it would end the text at once and the remaining bytes would never be
  // reached.
  QByteArray every;
  for (int b = 1; b < 256; ++b) every.append(char(b));
  EXPECT_FALSE(JisToText(every).isEmpty());
  EXPECT_FALSE(JisToText(B("\x1B$B") + every).isEmpty());
}

// ------------------------------------------------------------------ UTF-8 and UTF-16LE

TEST(Utf8, FourByteSequencesAreSurrogatePairsAndBadBytesAreDropped) {
  EXPECT_EQ(Utf8ToText(B("\xE3\x81\x82")), U("あ"));
  EXPECT_EQ(Utf8ToText(B("\xF0\x9F\x98\x80")), U("😀"));
  EXPECT_EQ(Utf8ToText(B("\xC0\x80")), QString());
  // Unlike the EUC-JP and ISO-2022-JP decoders, this one carries a zero byte through as a
  // character.
  EXPECT_EQ(Utf8ToText(B("\x41\x00\x42", 3)), QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
  EXPECT_EQ(Utf8ToText(B("\xE3\x81")), QString());                 // cut short
  EXPECT_EQ(Utf8ToText(B("a\xF0\x8F\x80\x80" "b")), U("ab"));        // overlong four-byte form
  EXPECT_EQ(Utf8ToText(B("\xF4\x90\x80\x80")), QString());           // above U+10FFFF
  EXPECT_EQ(Utf8ToText(B("\xEF\xBB\xBFx")), QChar(0xFEFF) + U("x"));           // the BOM stays
  EXPECT_EQ(TextToUtf8(U("é")), B("\xC3\xA9"));
  EXPECT_EQ(TextToUtf8(U("あ")), B("\xE3\x81\x82"));
  EXPECT_EQ(TextToUtf8(U("𠮷")), B("\xF0\xA0\xAE\xB7"));
  // U+D800 without a partner is put through the three-byte pattern as it stands, so the encoder
  // loses no unit.
  EXPECT_EQ(TextToUtf8(QString(QChar(0xD800)) + u'a'), B("\xED\xA0\x80" "a"));  // lone surrogate
  EXPECT_EQ(Utf8ToText(TextToUtf8(U("a𠮷😀z"))), U("a𠮷😀z"));
}

TEST(Utf16Le, TwoBytesPerUnitAndByteLists) {
  EXPECT_EQ(TextToUtf16Le(U("A")), B("\x41\x00", 2));
  EXPECT_EQ(Utf16LeToText(B("\xFF\xFE\x41\x00\x42", 5)), QChar(0xFEFF) + U("A"));  // odd last byte dropped
  // a byte list of an odd count survives as a byte-packed text
  for (const QByteArray& bytes : {B("a"), B("abc"), B("\x82\xA0\x41", 3), QByteArray(), B("\xFF\xFF\xFF", 3)}) {
    SCOPED_TRACE(Hex(bytes));
    // Two bytes share one UTF-16 unit, so an odd count needs a mark in the text to come back
    // without an extra byte. The run of FF bytes tests that real data is not taken for such a
    // mark.
    EXPECT_EQ(TextToUtf16Le(BytesToPackedText(bytes)), bytes);
  }
  // The first byte is the low half of the unit: 82 A0 becomes U+A082.
  EXPECT_EQ(BytesToPackedText(B("\x82\xA0", 2)), QString(QChar(0xA082)));
  // a text that merely ends in U+FFFF keeps it
  const QString odd = QStringLiteral("\u3042") + QChar(0xFFFF);
  EXPECT_EQ(TextToUtf16Le(odd), B("\x42\x30\xFF\xFF", 4));
}

// ------------------------------------------------------------------ Base64 and URL form

TEST(Base64, EncodesInLinesOf72AndDecodesUpToTheFirstPad) {
  EXPECT_EQ(Base64Encode(B("abc")), U("YWJj"));
  EXPECT_EQ(Base64Encode(B("ab")), U("YWI="));
  EXPECT_EQ(Base64Encode(B("a")), U("YQ=="));
  EXPECT_EQ(Base64Encode(QByteArray()), QString());
  // 54 bytes are 18 groups of three and give 72 characters, exactly one full line. No line break
  // may follow it.
  EXPECT_EQ(Base64Encode(QByteArray(54, 'x')).size(), 72);
  const QString two = Base64Encode(QByteArray(55, 'x'));
  // The 55th byte starts a second line: 72 characters, CR LF, then one group of four with two
  // pads.
  EXPECT_EQ(two.size(), 72 + 2 + 4);
  EXPECT_EQ(two.mid(72, 2), U("\r\n"));
  EXPECT_TRUE(two.endsWith(U("==")));
  for (const char* text : {"YWJj", "YW Jj", "YWJj\r\n"}) EXPECT_EQ(Base64Decode(U(text)), B("abc")) << text;
  // Missing pads are accepted, and whatever follows the first pad is ignored, here a complete
  // further group.
  for (const char* text : {"YQ==", "YQ", "YQ==YWJj"}) EXPECT_EQ(Base64Decode(U(text)), B("a")) << text;
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  // 256 bytes encode to more than one line, so this also proves that the decoder skips the
  // encoder's own line breaks.
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  EXPECT_EQ(Base64CharValue(U("A")), 0);
  EXPECT_EQ(Base64CharValue(U("/")), 63);
  // 255 stands for no value, since real values end at 63. The pad and a text of two characters
  // both give it.
  EXPECT_EQ(Base64CharValue(U("=")), 255);
  EXPECT_EQ(Base64CharValue(U("AB")), 255);
  EXPECT_EQ(Base64Char(62), U("+"));
  EXPECT_EQ(Base64Char(64), QString());
}

TEST(UrlForm, PercentEncodesEveryByteOutsideTheSafeSet) {
  EXPECT_EQ(UrlEncodeBytes(B("a b")), U("a+b"));
  EXPECT_EQ(UrlEncodeBytes(B("~@/*-._\n+")), U("%7E@%2F*-._%0A%2B"));
  // 41 alone is the letter A and would stay as it is. Behind the lead byte 83 it is half of a
  // character and is escaped too.
  EXPECT_EQ(UrlEncodeBytes(B("\x83\x41")), U("%83%41"));  // the trail byte too
  EXPECT_EQ(UrlEncodeBytes(B("a\x83")), U("a%83"));
  EXPECT_EQ(UrlEncodeBytes(QByteArray()), QString());
}

// ------------------------------------------------------------------ detection

TEST(DetectCharCode, ScoresAndShortcuts) {
  const std::pair<QByteArray, int> cases[] = {
      {B("ab\x1B$B"), ReadIso2022Jp},
      {B("a\xFF\xFE" "b"), ReadUtf16Le},
      {B("hello"), ReadShiftJis},
      {B("\x8E\xB1\x8E\xB2\x8E\xB3"), ReadEucJp},
      {TextToUtf8(U("漢字テスト")), ReadUtf8},
      {TextToUtf8(U("あいう")), ReadUtf8},  // valid UTF-8 is UTF-8
      {TextToUtf8(U("あ")) + B("\x1B(B"), ReadIso2022Jp},
      {ToCp932(U("あいう")), ReadShiftJis},
      {TextToEuc(U("日本語、です。ｶﾅ")), ReadEucJp},
      {B("\xFE\xA4"), ReadEucJp},
      {B("x"), ReadShiftJis},
      {QByteArray(), ReadShiftJis},
  };
  // An ISO-2022-JP escape wins even behind valid UTF-8 bytes, and FF FE wins in mid-text as well.
  // Plain ASCII and empty input end as Shift_JIS.
  for (const auto& [bytes, kind] : cases) EXPECT_EQ(DetectCharCode(bytes), kind) << Hex(bytes);
}

// ------------------------------------------------------------------ the five fixtures

TEST_F(QuietErrors, OneTextInFiveEncodingsReadsBackByNameAndByDetection) {
  const QString text = U("「日本語」の文章、ｶﾀｶﾅ（半角ｶﾞｷﾞｸﾞ）と①②⑳㈱№≒∵Ⅰ・ー。\r\n"
                         "表示ソ十 ～ＡＢＣ abc 123 \\ 髙橋 𠮷野家\r\n");
  // code page 932 has no form for the character outside the BMP
  const QString text932 = QString(text).replace(U("𠮷"), U("?"));
  const struct {
    const char* file;
    int kind;
    QString want;
  } cases[] = {
      {"text_sjis.txt", ReadShiftJis, text932},
      {"text_euc.txt", ReadEucJp, text932},
      {"text_jis.txt", ReadIso2022Jp, text932},
      {"text_utf8.txt", ReadUtf8, text},
      {"text_utf16.txt", ReadUtf16Le, QString(QChar(0xFEFF)) + text},  // the byte-order mark stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = ProgramFixture(c.file);
    EXPECT_EQ(DetectCharCode(FileBytes(path)), c.kind);
    EXPECT_EQ(ReadTextFileAs(path, c.kind), c.want);
    EXPECT_EQ(ReadTextFileAs(path, ReadDetect), c.want);
  }
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  // the encoders give the fixtures' bytes exactly
  EXPECT_EQ(Hex(EncodeForWrite(text, WriteEucJp)), Hex(FileBytes(ProgramFixture("text_euc.txt"))));
  EXPECT_EQ(Hex(EncodeForWrite(text, WriteIso2022Jp)), Hex(FileBytes(ProgramFixture("text_jis.txt"))));
  EXPECT_EQ(EncodeForWrite(text, WriteUtf8), FileBytes(ProgramFixture("text_utf8.txt")));
  // The encoder writes no byte-order mark, so it is put in front here to match the fixture, which
  // starts with one.
  EXPECT_EQ(B("\xFF\xFE") + EncodeForWrite(text, WriteUtf16Le), FileBytes(ProgramFixture("text_utf16.txt")));
}

// ------------------------------------------------------------------ reading and writing files

TEST_F(QuietErrors, ReadingReportsMissingAndUnreadableFilesAndSwallowsBadConversions) {
  EXPECT_EQ(ReadTextFileAs(Path("missing.txt"), ReadEucJp), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 201);
  KIV().LastErrorNumber = 0;
  // The folder exists, so the reader gets past the check for a missing file and fails on opening
  // or reading, which has its own number.
  EXPECT_EQ(ReadTextFileAs(dir.path(), ReadUtf8), QString());  // a folder cannot be read
  EXPECT_EQ(KIV().LastErrorNumber, 210);
  KIV().LastErrorNumber = 0;

  PutFile(Path("cut.euc"), B("\xA4\xA2\xA4"));  // a truncated pair
  // EucToText throws on the cut pair. The reader turns that into an empty text and records no
  // error.
  EXPECT_EQ(ReadTextFileAs(Path("cut.euc"), ReadEucJp), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  QByteArray binary;
  // 7919 is odd, so its multiples modulo 256 pass through every byte value once in 256 steps. The
  // 4096 bytes hold each value 16 times in a scattered order.
  for (int i = 0; i < 4096; ++i) binary.append(char((i * 7919) & 0xFF));
  PutFile(Path("binary.bin"), binary);
  for (int kind : {ReadShiftJis, ReadEucJp, ReadIso2022Jp, ReadUtf8, ReadUtf16Le, ReadDetect})
    SkipFailure([&] { ReadTextFileAs(Path("binary.bin"), kind); });
  EXPECT_EQ(KIV().LastErrorNumber, 0);

  PutFile(Path("lf.txt"), B("a\nb\r\nc"));
  // Only the lone line feed grows; the CR LF that is already there must not get a second CR.
  EXPECT_EQ(ReadTextFileAs(Path("lf.txt"), ReadUtf8), U("a\r\nb\r\nc"));
  EXPECT_EQ(ReadTextFileAs(Path("lf.txt"), ReadEucJp), U("a\r\nb\r\nc"));
  PutFile(Path("bom.txt"), B("\xFF\xFE\x41\x00", 4));
  EXPECT_EQ(ReadTextFileAs(Path("bom.txt"), ReadDetect), QChar(0xFEFF) + U("A"));
}

TEST_F(QuietErrors, WritingGivesExactBytesAndReportsFailure) {
  const struct {
    int kind;
    QString text;
    QByteArray bytes;
  } cases[] = {
      {WriteUtf16Le, U("A"), B("\x41\x00", 2)},
      {WriteIso2022Jp, U("あ"), B("\x1B\x24\x42\x24\x22\x1B\x28\x42")},
      {WriteEucJp, U("あ\r\n"), B("\xA4\xA2\r\n")},
      {WriteUtf8, U("𠮷"), B("\xF0\xA0\xAE\xB7")},
      {WriteUtf8, QString(), QByteArray()},
  };
  for (const auto& c : cases) {
    // All cases write the same file, so each must replace the former content completely. The last
    // one has to cut four bytes down to none.
    ASSERT_TRUE(WriteTextFileAs(c.text, c.kind, Path("out.txt")));
    EXPECT_EQ(FileBytes(Path("out.txt")), c.bytes);
    // For the empty text the byte comparison would also pass without a file, so existence is
    // checked by itself.
    EXPECT_TRUE(QFileInfo::exists(Path("out.txt")));
  }
  // unknown kind, and a folder that does not exist: false, the old file stays
  EXPECT_FALSE(WriteTextFileAs(U("x"), 4, Path("out.txt")));
  EXPECT_TRUE(QFileInfo::exists(Path("out.txt")));
  EXPECT_FALSE(WriteTextFileAs(U("x"), WriteUtf8, Path("no/such/folder.txt")));
  PutFile(Path("keep.txt"), B("old"));
  // keep.txt is a file and not a folder, so nothing can be created beneath it, and the attempt
  // must leave its bytes alone.
  EXPECT_FALSE(WriteTextFileAs(U("x"), WriteUtf8, Path("keep.txt/inside")));
  EXPECT_EQ(FileBytes(Path("keep.txt")), B("old"));
  // a byte-packed text is written as its bytes
  ASSERT_TRUE(WriteTextFileAs(BytesToPackedText(TextToUtf8(U("aあ"))), WriteUtf16Le, Path("packed.txt")));
  // The four UTF-8 bytes travel as two packed units and come out unchanged, with nothing added.
  EXPECT_EQ(FileBytes(Path("packed.txt")), TextToUtf8(U("aあ")));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(QuietErrors, Base64FilesBothWays) {
  PutFile(Path("abc.bin"), B("abc"));
  EXPECT_EQ(Base64EncodeFile(Path("abc.bin")), U("YWJj"));
  PutFile(Path("empty.bin"), QByteArray());
  EXPECT_EQ(Base64EncodeFile(Path("empty.bin")), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  for (const char* notNormal : {"missing.bin", ".hidden", ""}) {
    if (QByteArray(notNormal) == ".hidden") PutFile(Path(".hidden"), B("x"));
    KIV().LastErrorNumber = 0;
    // The empty name stands for the folder itself. The hidden file does exist with one byte in it,
    // so its refusal cannot come from a missing file.
    EXPECT_EQ(Base64EncodeFile(*notNormal ? Path(notNormal) : dir.path()), QString()) << notNormal;
    EXPECT_EQ(KIV().LastErrorNumber, 201) << notNormal;
  }
  KIV().LastErrorNumber = 0;
  // The line break between the groups is skipped: the first group gives abc and the second, with
  // its two pads, gives d.
  ASSERT_TRUE(Base64DecodeToFile(U("YWJj\r\nZA=="), Path("out.bin")));
  EXPECT_EQ(FileBytes(Path("out.bin")), B("abcd"));
  // An empty text is a success that leaves an empty file, so the four bytes written before must be
  // gone.
  ASSERT_TRUE(Base64DecodeToFile(QString(), Path("out.bin")));
  EXPECT_EQ(FileBytes(Path("out.bin")), QByteArray());
  PutFile(Path("keep.bin"), B("old"));
  EXPECT_FALSE(Base64DecodeToFile(U("YWJj"), Path("keep.bin/x")));
  EXPECT_EQ(FileBytes(Path("keep.bin")), B("old"));
  EXPECT_EQ(KIV().LastErrorNumber, 0);  // no message
}

// ------------------------------------------------------------------ 簡易符号化

TEST(Scramble, UndoesItselfStaysInTheCodePageAndKeepsLineBreaks) {
  QString all;  // every character code page 932 holds, once
  for (int b = 0x20; b <= 0x7E; ++b) all.append(QChar(b));
  for (int b = 0xA1; b <= 0xDF; ++b) all.append(FromCp932(QByteArray(1, char(b))));
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsLead(lead) || !IsTrail(trail)) continue;
      const QByteArray code = CodeBytes(lead << 8 | trail);
      const QString ch = FromCp932(code);
      // Only a character that encodes back to this very code is kept. Of several codes for one
      // character just one passes, so no character enters twice.
      if (ch.size() == 1 && ch[0].unicode() != 0xFFFD && ToCp932(ch) == code) all.append(ch);
    }
  // Besides small keys, both signs and the two ends of the signed 16-bit range are tried.
  for (int key : {0, 1, 123, -1, 32767, -32768}) {
    SCOPED_TRACE(key);
    const QString once = ScrambleText(all, key);
    ASSERT_EQ(once.size(), all.size());
    // This holds for key 0 as well: it is a key like the others and does not mean unchanged text.
    EXPECT_NE(once, all);
    EXPECT_EQ(ScrambleText(once, key), all);
    EXPECT_EQ(FromCp932(ToCp932(once)), once);  // every replacement is a code page 932 character
  }
  const QString text = U("一行目\r\n\t二行目、ｶﾅ and ASCII.\r\n𠮷é") + QChar(0);
  const QString once = ScrambleText(text, 77);
  EXPECT_EQ(ScrambleText(once, 77), text);
  EXPECT_NE(ScrambleText(text, 78), once);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Control characters, both halves of a surrogate pair, and é, which code page 932 lacks, must
    // pass through untouched.
    const bool kept = c < 0x20 || QChar::isSurrogate(c) || c == u'é';
    if (kept) {
      EXPECT_EQ(once[i], text[i]) << "control and foreign characters stay, at " << i;
    }
    // Half-width katakana are replaced only by half-width katakana, and printable ASCII below only
    // by printable ASCII, so each character keeps its byte width in code page 932.
    if (c >= 0xFF61 && c <= 0xFF9F) {
      EXPECT_TRUE(once[i].unicode() >= 0xFF61 && once[i].unicode() <= 0xFF9F);
    }
    if (c >= 0x20 && c <= 0x7E) {
      EXPECT_TRUE(once[i].unicode() >= 0x20 && once[i].unicode() <= 0x7E);
    }
  }
  EXPECT_EQ(ScrambleText(QString(), 5), QString());
}

// ------------------------------------------------------------------ URL form against a second decoder

TEST(UrlForm, DecodesBackWithAPercentDecoder) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = U("「日本語」ｶﾅ①髙 a+b/c?d=e&f");
  for (const QByteArray& bytes : {all, ToCp932(text), TextToEuc(text), TextToJis(text), TextToUtf8(text), TextToUtf16Le(text)}) {
    QString encoded = UrlEncodeBytes(bytes);
    for (QChar c : encoded) ASSERT_TRUE(c.unicode() < 0x80 && c != u' ') << Hex(bytes);
    // The percent decoder leaves a plus sign alone, so the ones that stand for spaces are
    // rewritten first. A real plus was encoded as %2B and cannot be confused with them.
    EXPECT_EQ(QByteArray::fromPercentEncoding(encoded.replace(u'+', QStringLiteral("%20")).toLatin1()), bytes);
  }
}

// EUC-JP whose bytes happen to score like UTF-8 is still EUC-JP: bytes that
// are no valid UTF-8 are never decoded as UTF-8.
TEST(DetectCharCodeScores, InvalidUtf8IsNeverUtf8) {
  const QByteArray euc = kiv::TextToEuc(QStringLiteral("この頁は euc-jp で書かれています"));
  EXPECT_NE(kiv::DetectCharCode(euc), kiv::ReadUtf8);
  QByteArray cut = QStringLiteral("あいうえおかきくけこさしすせそ").toUtf8();
  // 15 characters of three bytes make 45, and 44 remain. A last sequence that is merely incomplete
  // does not count as invalid, so the answer is still UTF-8.
  cut.chop(1);  // a sequence cut short at the end
  EXPECT_EQ(kiv::DetectCharCode(cut), kiv::ReadUtf8);
}
