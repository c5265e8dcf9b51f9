#include "platform/jpconv.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/reading.h"

using namespace kiv;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Every half-width katakana (U+FF61 … U+FF9F) and what 全角 makes of it alone.
const char* const kHalfKana = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
const char* const kFullKana = "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

}  // namespace

TEST(JapaneseWidth, EveryHalfWidthKanaHasItsFullWidthForm) {
  const QString half = U(kHalfKana), full = U(kFullKana);
  ASSERT_EQ(half.size(), 63);
  ASSERT_EQ(full.size(), 63);
  for (qsizetype i = 0; i < half.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(FullWidthOf(half.mid(i, 1)), full.mid(i, 1));
    EXPECT_EQ(HalfWidthOf(full.mid(i, 1)), half.mid(i, 1));
  }
}

TEST(JapaneseWidth, VoicedMarksJoinAndSplit) {
  // every kana that takes a mark on the Japanese system, both ways
  const QString voicedHalf = U("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ");
  const QString voicedFull = U("ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ");
  EXPECT_EQ(FullWidthOf(voicedHalf), voicedFull);
  EXPECT_EQ(HalfWidthOf(voicedFull), voicedHalf);
  // a kana that takes no such mark keeps it as a separate character
  EXPECT_EQ(FullWidthOf(U("ｱﾞｶﾟﾜﾞｯﾞ")), U("ア゛カ゜ワ゛ッ゛"));
  EXPECT_EQ(FullWidthOf(U("ﾞｶ")), U("゛カ"));
  EXPECT_EQ(FullWidthOf(U("ｶ")), U("カ"));  // a kana at the very end
  // combining marks become the half-width marks
  EXPECT_EQ(HalfWidthOf(U("か\u3099")), U("かﾞ"));
}

TEST(JapaneseWidth, AsciiSpaceAndTheBackslash) {
  QString ascii;
  for (char16_t c = 0x20; c <= 0x7E; ++c) ascii += QChar(c);
  const QString wide = FullWidthOf(ascii);
  ASSERT_EQ(wide.size(), ascii.size());
  for (qsizetype i = 0; i < ascii.size(); ++i) {
    const char16_t c = ascii[i].unicode();
    const char16_t want = c == u' ' ? 0x3000 : c == u'\\' ? 0xFFE5 : char16_t(c + 0xFEE0);
    EXPECT_EQ(wide[i].unicode(), want) << "for " << char(c);
  }
  EXPECT_EQ(HalfWidthOf(wide), ascii);
  // ￥ always becomes the backslash, as does the full-width reverse solidus
  EXPECT_EQ(HalfWidthOf(U("￥＼")), U("\\\\"));
  EXPECT_EQ(FullWidthOf(U("C:\\dir")), U("Ｃ：￥ｄｉｒ"));
}

TEST(JapaneseWidth, WhatHasNoOtherFormStays) {
  EXPECT_EQ(FullWidthOf(U("漢字ひらがなカナ¥é😀")), U("漢字ひらがなカナ¥é😀"));
  EXPECT_EQ(HalfWidthOf(U("漢字ひらがなヮヰヱヵヶ〃々〆")), U("漢字ひらがなヮヰヱヵヶ〃々〆"));
  EXPECT_EQ(HalfWidthOf(U("ｶﾅ abc")), U("ｶﾅ abc"));
  EXPECT_EQ(FullWidthOf(QString()), QString());
}

TEST(JapaneseKana, HiraganaAndKatakana) {
  const QString hira = U("ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねのはばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをんゝゞ");
  const QString kata = U("ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヽヾ");
  EXPECT_EQ(KatakanaOf(hira), kata);
  EXPECT_EQ(HiraganaOf(kata), hira);
  // ヴ ヵ ヶ have no hiragana on the Japanese system; their Unicode hiragana do have katakana
  EXPECT_EQ(HiraganaOf(U("ヴヵヶ")), U("ヴヵヶ"));
  EXPECT_EQ(KatakanaOf(U("ゔゕゖ")), U("ヴヵヶ"));
  // half-width katakana, the long mark, kanji and ASCII stay
  EXPECT_EQ(HiraganaOf(U("ｶﾀｶﾅ コーヒー 漢A")), U("ｶﾀｶﾅ こーひー 漢A"));
  EXPECT_EQ(KatakanaOf(U("ｶﾀｶﾅ こーひー 漢a")), U("ｶﾀｶﾅ コーヒー 漢a"));
}

TEST(JapaneseCase, FullWidthLettersAndOneToOne) {
  EXPECT_EQ(UpperCaseOf(U("abcＡｂｃαßé1ａ")), U("ABCＡＢＣΑßÉ1Ａ"));  // ß keeps its length
  EXPECT_EQ(LowerCaseOf(U("ABCＡｂＣΑÉかナ")), U("abcａｂｃαéかナ"));
  EXPECT_EQ(UpperCaseOf(U("𐐨x")), U("𐐀X"));  // a letter outside the 16-bit range
}

TEST(ReadingService, KanjiBecomeHiraganaOrTheServiceIsAbsent) {
  QString reading = U("unchanged");
  if (!ReadingServiceAvailable()) {
    EXPECT_FALSE(ReadingOf(U("漢字"), reading));
    EXPECT_EQ(reading, U("unchanged"));
    GTEST_SKIP() << "no reading service in this build";
  }
  ASSERT_TRUE(ReadingOf(U("東京の漢字とカナとABC"), reading));
  EXPECT_EQ(reading, U("とうきょうのかんじとカナとABC"));
  ASSERT_TRUE(ReadingOf(QString(), reading));
  EXPECT_EQ(reading, QString());
  // a NUL character does not cut the text short
  ASSERT_TRUE(ReadingOf(U("漢字") + QChar(0) + U("東京"), reading));
  EXPECT_EQ(reading, U("かんじ") + QChar(0) + U("とうきょう"));
  // a long text is read whole, in pieces cut between words
  const QString longText = U("日本語の").repeated(20000);
  ASSERT_TRUE(ReadingOf(longText, reading));
  EXPECT_EQ(reading, U("にほんごの").repeated(20000));
}
