#include "platform/regex.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using kiv::Regex;
using kiv::RegexMatch;
using kiv::RegexOptions;

namespace {
RegexOptions Opts(bool ignoreCase, bool global, bool multiline = false) {
  RegexOptions o;
  o.IgnoreCase = ignoreCase;
  o.Global = global;
  o.Multiline = multiline;
  return o;
}
}  // namespace

TEST(Regex, CaseIsIgnoredOnlyWhenAsked) {
  EXPECT_TRUE(Regex(QStringLiteral("^a.c$"), Opts(true, false)).Test(QStringLiteral("ABC")));
  EXPECT_FALSE(Regex(QStringLiteral("^a.c$"), Opts(false, false)).Test(QStringLiteral("ABC")));
  // Full-width letters fold too.
  EXPECT_TRUE(Regex(QStringLiteral("ａｂ"), Opts(true, false)).Test(QStringLiteral("ＡＢ")));
}

TEST(Regex, ExecuteGivesPositionsAndSubmatches) {
  Regex re(QStringLiteral("(\\w)=(\\d)"), Opts(false, true));
  ASSERT_TRUE(re.IsValid());
  EXPECT_EQ(re.GroupCount(), 2);
  auto ms = re.Execute(QStringLiteral("x=1,y=2"));
  ASSERT_EQ(ms.size(), 2);
  EXPECT_EQ(ms[0].Start, 0);
  EXPECT_EQ(ms[0].Value, QStringLiteral("x=1"));
  EXPECT_EQ(ms[0].SubMatches, (QStringList{QStringLiteral("x"), QStringLiteral("1")}));
  EXPECT_EQ(ms[1].Start, 4);
  EXPECT_EQ(ms[1].SubStarts, (QVector<int>{4, 6}));
  // Without Global only the first.
  EXPECT_EQ(Regex(QStringLiteral("[0-9]+"), Opts(false, false)).Execute(QStringLiteral("a1b22")).size(), 1);
}

TEST(Regex, UnsetGroupIsEmptyAndBackreferenceToItMatchesEmpty) {
  Regex re(QStringLiteral("(a)?(b)"), Opts(false, false));
  RegexMatch m;
  ASSERT_TRUE(re.Search(QStringLiteral("xb"), m));
  EXPECT_EQ(m.SubMatches, (QStringList{QString(), QStringLiteral("b")}));
  EXPECT_EQ(m.SubStarts, (QVector<int>{-1, 1}));
  // JavaScript: a back reference to a group that did not take part matches "".
  EXPECT_TRUE(Regex(QStringLiteral("^(a)?\\1b$"), Opts(false, false)).Test(QStringLiteral("b")));
}

TEST(Regex, EmptyMatchesMoveOnByOneCharacter) {
  auto ms = Regex(QStringLiteral("x*"), Opts(false, true)).Execute(QStringLiteral("abc"));
  ASSERT_EQ(ms.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ms[i].Start, i);
    EXPECT_EQ(ms[i].Length, 0);
  }
  EXPECT_EQ(Regex(QStringLiteral("a*?"), Opts(false, true)).Replace(QStringLiteral("aa"), QStringLiteral("-")),
            QStringLiteral("-a-a-"));
}

TEST(Regex, PositionsAreUtf16Units) {
  QString text = QString::fromUtf8("\xF0\xA0\x80\x8B" "x");  // a character outside the BMP, then x
  RegexMatch m;
  ASSERT_TRUE(Regex(QStringLiteral("x")).Search(text, m));
  EXPECT_EQ(m.Start, 2);
  // A lone surrogate in the text is tolerated.
  QString broken = QString(QChar(0xD800)) + QStringLiteral("ab");
  ASSERT_TRUE(Regex(QStringLiteral("b")).Search(broken, m));
  EXPECT_EQ(m.Start, 2);
  // Search from an offset.
  ASSERT_TRUE(Regex(QStringLiteral("a")).Search(QStringLiteral("aXa"), m, 1));
  EXPECT_EQ(m.Start, 2);
}

TEST(Regex, ReplaceForms) {
  struct Case { const char* pattern; bool global; const char* text; const char* repl; const char* want; };
  const Case cases[] = {
      {"[0-9]+", true, "a1b22", "#", "a#b#"},
      {"[0-9]+", false, "a1b22", "#", "a#b22"},
      {"(\\w+)@(\\w+)", true, "me@host", "$2 at $1", "host at me"},
      {"b", true, "abc", "[$&]", "a[b]c"},
      {"b", true, "abc", "$$", "a$c"},
      {"b", true, "abc", "<$`|$'>", "a<a|c>c"},
      {"(a)(b)", true, "ab", "$3$0$", "$3$0$"},     // no such group: written as is
      {"(a)", true, "a", "$10", "a0"},               // $1 followed by 0 when there is no group 10
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", true, "abcdefghij", "$10$1", "ja"},
      {"x", true, "abc", "y", "abc"},
  };
  for (const Case& c : cases) {
    Regex re(QString::fromUtf8(c.pattern), Opts(false, c.global));
    EXPECT_EQ(re.Replace(QString::fromUtf8(c.text), QString::fromUtf8(c.repl)), QString::fromUtf8(c.want))
        << c.pattern << " / " << c.repl;
  }
}

TEST(Regex, LineBreaksFollowJavaScript) {
  QString text = QStringLiteral("ab\r\ncd");
  // Multiline: ^ and $ at CRLF line breaks.
  auto ms = Regex(QStringLiteral("^\\w+$"), Opts(false, true, true)).Execute(text);
  ASSERT_EQ(ms.size(), 2);
  EXPECT_EQ(ms[1].Value, QStringLiteral("cd"));
  // Without it $ is the end of the text only, not before a final line break.
  EXPECT_FALSE(Regex(QStringLiteral("b$")).Test(QStringLiteral("ab\n")));
  EXPECT_FALSE(Regex(QStringLiteral("a.b")).Test(QStringLiteral("a\rb")));
}

TEST(Regex, JavaScriptEscapes) {
  EXPECT_TRUE(Regex(QStringLiteral("\\u3042")).Test(QStringLiteral("xあ")));
  EXPECT_TRUE(Regex(QStringLiteral("\\x41")).Test(QStringLiteral("A")));
  EXPECT_TRUE(Regex(QStringLiteral("\\q")).Test(QStringLiteral("q")));  // unknown escape is the letter
  EXPECT_FALSE(Regex(QStringLiteral("[]")).Test(QStringLiteral("a")));  // empty class matches nothing
  EXPECT_TRUE(Regex(QStringLiteral("[^]")).Test(QStringLiteral("\n")));
  EXPECT_FALSE(Regex(QStringLiteral("\\w")).Test(QStringLiteral("あ")));  // \w is ASCII
}

TEST(Regex, MalformedPatternIsAnErrorNotAThrow) {
  for (const char* p : {"[", "(", "a**", "(?<", "a{2,1}"}) {
    Regex re(QString::fromUtf8(p));
    EXPECT_FALSE(re.IsValid()) << p;
    EXPECT_GE(re.Error().Number, 100) << p;
    EXPECT_FALSE(re.Error().Text.isEmpty()) << p;
    EXPECT_FALSE(re.Test(QStringLiteral("abc"))) << p;
    EXPECT_TRUE(re.Error().IsError()) << p;
    EXPECT_TRUE(re.Execute(QStringLiteral("abc")).isEmpty());
    EXPECT_EQ(re.Replace(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
  }
  // A cached failure reports the same error the second time.
  Regex again(QStringLiteral("["));
  EXPECT_EQ(again.Error().Number, Regex(QStringLiteral("[")).Error().Number);
}

TEST(Regex, RunawayPatternStopsAtTheLimit) {
  QString text = QString(40, u'a') + u'!';
  QElapsedTimer t;
  t.start();
  Regex re(QStringLiteral("^(a|a?)+$"));
  ASSERT_TRUE(re.IsValid());
  EXPECT_FALSE(re.Test(text));
  EXPECT_TRUE(re.Error().Number == -47 || re.Error().Number == -53 || re.Error().Number == -63)
      << re.Error().Number;
  EXPECT_LT(t.elapsed(), 20000);
  // The next search with the same pattern starts clean.
  EXPECT_TRUE(re.Test(QStringLiteral("aa")));
  EXPECT_FALSE(re.Error().IsError());
}

TEST(Regex, CacheStaysUsableBeyondItsBound) {
  Regex first(QStringLiteral("k0+"));
  for (int i = 0; i < Regex::CacheSize * 3; ++i)
    EXPECT_TRUE(Regex(QStringLiteral("k%1").arg(i)).Test(QStringLiteral("xk%1y").arg(i)));
  EXPECT_TRUE(first.Test(QStringLiteral("k00")));
  // Options are part of the key.
  EXPECT_TRUE(Regex(QStringLiteral("K"), Opts(true, false)).Test(QStringLiteral("k")));
  EXPECT_FALSE(Regex(QStringLiteral("K"), Opts(false, false)).Test(QStringLiteral("k")));
}

namespace {
// Execute's loop made of single searches, each of which checks the whole text.
QVector<RegexMatch> SearchOneByOne(Regex& re, const QString& text, int& error) {
  QVector<RegexMatch> all;
  RegexMatch m;
  int from = 0;
  while (from <= text.size() && re.Search(text, m, from)) {
    all.append(m);
    const bool pair = m.Start + 1 < text.size() && text[m.Start].isHighSurrogate() && text[m.Start + 1].isLowSurrogate();
    from = m.Length == 0 ? m.Start + (pair ? 2 : 1) : m.End();
  }
  error = re.Error().Number;
  return all;
}
}  // namespace

TEST(Regex, ExecuteOverTextsWithLoneSurrogatesMatchesAsSingleSearchesDo) {
  // A text with lone surrogates is matched fragment by fragment between them;
  // every pattern kind that looks at the ends of a fragment is among these.
  const QStringList patterns{
      u""_qs,        u"a"_qs,       u"a*"_qs,      u"a*?"_qs,        u"^"_qs,         u"$"_qs,
      u"^a"_qs,      u"a$"_qs,      u"\\b"_qs,     u"\\ba\\b"_qs,    u"\\B"_qs,       u"(?<=a)b"_qs,
      u"(?<=a)"_qs,  u"(?<!a)b"_qs, u"."_qs,       u".*"_qs,         u"\\w+"_qs,      u"[^a]"_qs,
      u"(a)|b"_qs,   u"\\z"_qs,     u"\\Z"_qs,     u"(?=a)"_qs,      u"a(?=b)"_qs,    u"\\s"_qs,
      u"^$"_qs,      u"\\A"_qs,     u"\\Ga"_qs,    u"(?<=ab)a"_qs,   u"あ+"_qs,       u"[\\x{D800}-\\x{DFFF}]"_qs,
      u"\\X"_qs,     u"(?<=\\n)a"_qs, u"ab"_qs,       u"a.b"_qs,        u"b$"_qs,        u"(?m)^a"_qs,
      u"(?m)a$"_qs,  u"(?s).*"_qs,  u"a|$"_qs,     u"[ab]+?b"_qs,    u"(?i)A"_qs,     u"\\Ra"_qs};
  const QList<QChar> alphabet{u'a', u'b', u' ', u'\n', u'\r', u'あ', QChar(0xD800), QChar(0xDC00), QChar(0xD83D)};
  std::srand(7);
  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    QString text;
    const int length = std::rand() % 9;
    for (int i = 0; i < length; ++i) {
      const QChar c = alphabet[std::rand() % alphabet.size()];
      text += c;
      if (c == QChar(0xD83D) && std::rand() % 2) text += QChar(0xDE00);  // now and then a whole pair
    }
    for (const QString& pattern : patterns)
      for (int kind = 0; kind < 4; ++kind) {
        Regex all(pattern, Opts(kind & 1, true, kind & 2));
        Regex single(pattern, Opts(kind & 1, true, kind & 2));
        if (!all.IsValid()) continue;
        const QVector<RegexMatch> got = all.Execute(text);
        int error = 0;
        const QVector<RegexMatch> want = SearchOneByOne(single, text, error);
        ASSERT_EQ(all.Error().Number, error) << pattern.toStdString() << " kind " << kind;
        auto starts = [](const QVector<RegexMatch>& ms) {
          std::string s;
          for (const RegexMatch& m : ms) s += std::to_string(m.Start) + ":" + std::to_string(m.Length) + " ";
          return s;
        };
        ASSERT_EQ(got.size(), want.size()) << pattern.toStdString() << " kind " << kind << " text "
                                           << QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2).toHex().toStdString()
                                           << "\n got " << starts(got) << "\n want " << starts(want);
        for (qsizetype i = 0; i < got.size(); ++i) {
          ASSERT_EQ(got[i].Start, want[i].Start) << pattern.toStdString();
          ASSERT_EQ(got[i].Length, want[i].Length) << pattern.toStdString();
          ASSERT_EQ(got[i].SubStarts, want[i].SubStarts) << pattern.toStdString();
        }
        ++compared;
      }
  }
  EXPECT_GT(compared, 1000);
}

TEST(Regex, EveryMatchOfALongTextIsFoundWithoutCheckingTheRestAgain) {
  // 400 000 empty matches, and as many of one character: each search starts
  // where the last ended, so the whole run is one pass over the text.
  const QString text(400000, u'a');
  EXPECT_EQ(Regex(QString(), Opts(false, true)).Execute(text).size(), 400001);
  EXPECT_EQ(Regex(u"a"_qs, Opts(false, true)).Replace(text, u"b"_qs), QString(400000, u'b'));
  // a lone surrogate at the end: the text is matched in fragments, still in one pass
  const QString lone = text + QChar(0xD800);
  EXPECT_EQ(Regex(u"a"_qs, Opts(false, true)).Execute(lone).size(), 400000);
}
