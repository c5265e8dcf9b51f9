#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/codepage.h"

using namespace kiv;

namespace {

QByteArray Bytes(const char* s) { return QByteArray(s); }
QString U(const char16_t* s) { return QString::fromUtf16(s); }

struct RoundTrip {
  const char16_t* text;
  const char* bytes;
};

}  // namespace

TEST(Cp932Codec, RoundTripsWithTheirExactBytes) {
  const RoundTrip cases[] = {
      {u"", ""},
      {u"abc 123", "abc 123"},
      {u"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
      {u"表示", "\x95\x5C\x8E\xA6"},      // trail byte 0x5C inside a character
      {u"ｶﾞｷﾞ｡", "\xB6\xDE\xB7\xDE\xA1"},  // half-width kana are one byte each
      {u"①㈱", "\x87\x40\x87\x8A"},        // NEC special characters
      {u"C:\\tmp", "C:\\tmp"},            // 0x5C stays the backslash
      {u"－", "\x81\x7C"},                 // full-width minus, not U+2212
      {u"～", "\x81\x60"},                 // full-width tilde
      {u"a\r\nあ", "a\r\n\x82\xA0"},
  };
  for (const RoundTrip& c : cases) {
    QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(ToCp932(text), Bytes(c.bytes));
    EXPECT_EQ(FromCp932(Bytes(c.bytes)), text);
    EXPECT_EQ(Cp932ByteLength(text), int(qstrlen(c.bytes)));
  }
  EXPECT_EQ(FromCp932(Bytes("\x5C")).at(0).unicode(), 0x5C);
  EXPECT_EQ(FromCp932(Bytes("\x81\x7C")).at(0).unicode(), 0xFF0D);
}

TEST(Cp932Codec, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToCp932(U(u"caf\u00E9")), Bytes("caf?"));
  // A character outside the BMP is one "?", not two.
  EXPECT_EQ(ToCp932(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), Bytes("a?b"));
  EXPECT_EQ(Cp932ByteLength(QString::fromUtf8("\xF0\x9F\x98\x80")), 1);
  // Lone surrogates, also as the last unit.
  QString lone;
  lone.append(QChar(0xDC00)).append(u'x').append(QChar(0xD800));
  EXPECT_EQ(ToCp932(lone), Bytes("?x?"));
  EXPECT_EQ(ToCp932(U(u"あ\u00E9い")), Bytes("\x82\xA0?\x82\xA2"));
}

TEST(Cp932Codec, InvalidBytesBecomeReplacementAndDecodingGoesOn) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const QString r(QChar(0xFFFD));
  const Case cases[] = {
      {Bytes("\x80"), r},
      {Bytes("\xFF\x82\xA0"), r + U(u"あ")},
      {Bytes("A\x81"), U(u"A") + r},               // lead byte cut off at the end
      {Bytes("\x81\x20" "B"), r + U(u" B")},           // a lead byte without a trail byte
      {Bytes("\x85\x40" "X"), r + U(u"X")},            // an unassigned pair is one character
      {Bytes("\xA0\xFD\xFE"), r + r + r},
      {Bytes("\x82\xA0\x80\x82\xA2"), U(u"あ") + r + U(u"い")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(FromCp932(c.bytes), c.text);
  }
}

TEST(Cp932Codec, LongMixedTextSurvives) {
  QString unit = U(u"あいうｱｲｳabc①\\");
  QString text = unit.repeated(20000);
  QByteArray bytes = ToCp932(text);
  EXPECT_EQ(bytes.size(), qsizetype(ToCp932(unit).size()) * 20000);
  EXPECT_EQ(FromCp932(bytes), text);
}

TEST(Utf8Check, AcceptsOnlyStrictUtf8) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xE3\x81\x82", true},            // あ
      {"\xF0\x9F\x98\x80", true},        // outside the BMP
      {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF
      {"\xC0\x80", false},               // overlong
      {"\xE0\x80\xAF", false},           // overlong
      {"\xF0\x8F\xBF\xBF", false},       // overlong
      {"\xED\xA0\x80", false},           // surrogate
      {"\xF4\x90\x80\x80", false},       // above U+10FFFF
      {"\xE3\x81", false},               // cut short
      {"\xE3\x81" "A", false},           // bad continuation
      {"\x95\x5C\x8E\xA6", false},       // code page 932 text
      {"\x80", false},
      {"\xF8\x88\x80\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QByteArray(c.bytes).toHex().toStdString());
    EXPECT_EQ(IsValidUtf8(QByteArrayView(c.bytes, qstrlen(c.bytes))), c.valid);
  }
}
