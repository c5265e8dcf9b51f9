// The one table of object types: the orders that decide which word a name
// is read by, and that every other view of the table finds each row.
#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <set>
#include <utility>

#include "window/controltypes.h"
#include "window/events.h"

using namespace kiv;

namespace {

using WordOf = const char16_t* ControlType::*;
using Pair = std::pair<QString, QString>;  // (the longer word, the word it contains)

// Where one word contains another, the longer is tested first: else 「リストビュー１」
// would be read as リスト with the number ビュー１.
const std::set<Pair> kPinned = {
    {QStringLiteral("ドライブリスト"), QStringLiteral("ドライブ")},   {QStringLiteral("ドライブリスト"), QStringLiteral("リスト")},
    {QStringLiteral("リストビュー"), QStringLiteral("リスト")},       {QStringLiteral("フォルダリスト"), QStringLiteral("リスト")},
    {QStringLiteral("選択リスト"), QStringLiteral("リスト")},         {QStringLiteral("入力選択リスト"), QStringLiteral("リスト")},
    {QStringLiteral("入力選択リスト"), QStringLiteral("選択リスト")}, {QStringLiteral("文章テキスト"), QStringLiteral("テキスト")},
    {QStringLiteral("拡張テキスト"), QStringLiteral("テキスト")},
};

// Every pair of the table's words of one kind where one contains the other,
// and whether the longer one's row is tested first.
std::set<Pair> ContainedPairs(WordOf word, std::set<Pair>* misordered) {
  std::set<Pair> pairs;
  for (const ControlType& a : ControlTypes())
    for (const ControlType& b : ControlTypes()) {
      if (&a == &b || !(a.*word) || !(b.*word)) continue;
      const QString longer = QString::fromUtf16(a.*word), shorter = QString::fromUtf16(b.*word);
      if (longer == shorter || !longer.contains(shorter)) continue;
      pairs.insert({longer, shorter});
      if (a.match >= b.match) misordered->insert({longer, shorter});
    }
  return pairs;
}

TEST(ControlTypes, ContainingWordsAreTestedFirst) {
  for (WordOf word : {&ControlType::word, &ControlType::lookup}) {
    std::set<Pair> misordered;
    const std::set<Pair> pairs = ContainedPairs(word, &misordered);
    EXPECT_TRUE(misordered.empty()) << "a word that contains another needs the lower match";
    for (const Pair& p : pairs) EXPECT_TRUE(kPinned.count(p)) << p.first.toStdString() << " / " << p.second.toStdString();
  }
  // together the two kinds hold every pinned pair, so a pin cannot outlive its words
  std::set<Pair> ignored, all = ContainedPairs(&ControlType::lookup, &ignored);
  for (const Pair& p : ContainedPairs(&ControlType::word, &ignored)) all.insert(p);
  EXPECT_EQ(all, kPinned);
}

TEST(ControlTypes, ANameIsReadByItsLongestWord) {
  // (name, the make word, the lookup word): none where no row makes or finds it
  const struct {
    const char16_t* name;
    const char16_t* make;
    const char16_t* lookup;
  } cases[] = {
      {u"リストビュー１", u"リストビュー", u"リストビュー"},
      {u"リスト２", u"リスト", u"リスト"},
      {u"ドライブリスト１", u"ドライブリスト", u"ドライブリスト"},
      {u"ドライブ１", nullptr, u"ドライブ"},
      {u"フォルダリスト1", u"フォルダリスト", u"フォルダリスト"},
      {u"入力選択リスト３", u"入力選択リスト", u"入力選択リスト"},
      {u"選択リスト３", u"選択リスト", u"選択リスト"},
      {u"文章テキスト１", u"文章テキスト", u"文章テキスト"},
      {u"拡張テキスト１", u"拡張テキスト", u"拡張テキスト"},
      {u"テキスト１", u"テキスト", u"テキスト"},
      {u"形１", u"形", nullptr},
      {u"シェイプ１", nullptr, u"シェイプ"},
      {u"プリンタ", nullptr, u"プリンタ"},
      {u"メモ１", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    const ControlType* made = ObjectTypeOf(name);
    const ControlType* found = LookupTypeOf(name);
    EXPECT_EQ(made ? QString::fromUtf16(made->word) : QString(), c.make ? QString::fromUtf16(c.make) : QString())
        << name.toStdString();
    EXPECT_EQ(found ? QString::fromUtf16(found->lookup) : QString(),
              c.lookup ? QString::fromUtf16(c.lookup) : QString())
        << name.toStdString();
  }
}

// Control names are matched exactly (families) or as prefixes (classes): no
// row may take another's name, so no reader depends on the rows' order.
TEST(ControlTypes, EachControlNameFindsItsOwnRow) {
  QSet<QString> controls, classes, words;
  for (const ControlType& t : ControlTypes()) {
    if (t.word) {
      EXPECT_FALSE(words.contains(QString::fromUtf16(t.word))) << "one row makes each word";
      words.insert(QString::fromUtf16(t.word));
    }
    if (!t.control) {
      EXPECT_FALSE(t.Runtime() || t.make || t.word) << "a row without a control is found by name only";
      EXPECT_NE(t.special, ControlType::Plain);
      continue;
    }
    const QString control = QLatin1String(t.control);
    EXPECT_FALSE(controls.contains(control)) << t.control;
    controls.insert(control);
    EXPECT_TRUE(t.make) << t.control;
    const QString element = t.Runtime() ? control + QStringLiteral("12") : control;
    EXPECT_EQ(ControlTypeOf(element), &t) << t.control;
    if (t.alias) {
      EXPECT_EQ(ControlTypeOf(QLatin1String(t.alias)), &t) << t.alias;
    }
    if (t.Runtime()) {
      EXPECT_FALSE(classes.contains(QLatin1String(t.classId))) << t.classId;
      classes.insert(QLatin1String(t.classId));
      EXPECT_EQ(RuntimeClassOf(QLatin1String(t.classId)), &t) << t.classId;
      EXPECT_EQ(TemplateRowOf(control), nullptr) << t.control;
      EXPECT_EQ(EventSpecOf(element), t.events) << t.control;
    } else {
      EXPECT_EQ(TemplateRowOf(control), &t) << t.control;
      EXPECT_EQ(EventSpecOf(control), t.events) << t.control;
      EXPECT_EQ(t.suffix, DisplaySuffix::Index) << "a family's elements are named by their index";
      EXPECT_FALSE(t.adder.addOne || t.adder.addMany) << "list and combo boxes add in commands/additems";
    }
  }
  EXPECT_EQ(ControlTypeOf(QStringLiteral("Command12")), nullptr) << "a family's name is whole";
}

// Events run 「<type word>の…」 procedures by the word the object is named by.
TEST(ControlTypes, EventsUseTheDisplayWord) {
  for (const ControlType& t : ControlTypes()) {
    if (!t.events || !t.events->typeWord || !*t.events->typeWord) continue;
    EXPECT_EQ(QString::fromUtf16(t.events->typeWord), QString::fromUtf16(t.display)) << t.control;
  }
}

}  // namespace
