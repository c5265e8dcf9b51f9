// The command table as the engine gets it from the joined rows: a verb that is
// no registered name runs the first row whose name it contains, so the order
// of the rows decides which command such a verb runs.
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace kiv;

namespace {

int RowOf(const QString& name) {
  const NameTable& t = KIV().CommandTable;
  for (int i = 0; i < t.size(); ++i)
    if (t.at(i).Name == name) return i;
  return -1;
}

}  // namespace

TEST(CommandRows, ALongerNameComesBeforeTheNameItContains) {
  const struct {
    const char16_t* first;
    const char16_t* then;
  } pairs[] = {
      {u"起動して待", u"起動"},   {u"辞書保存", u"保存"},     {u"追加保存", u"保存"},
      {u"すべて選択", u"選択"},   {u"リピート再生", u"再生"}, {u"パターン検索", u"検索"},
      {u"画像コピー", u"コピー"}, {u"ファイル属性変更", u"変更"}, {u"きどうしてまて", u"まて"},
      {u"大きくスタンプ", u"スタンプ"},
      // and the other way round, as the rows have always stood
      {u"ついて", u"ついておわり"}, {u"終了", u"強制終了"}, {u"きどう", u"きどうしてまて"},
  };
  for (const auto& p : pairs) {
    const QString first = QString::fromUtf16(p.first), then = QString::fromUtf16(p.then);
    const int a = RowOf(first), b = RowOf(then);
    ASSERT_GE(a, 0) << first.toStdString();
    ASSERT_GE(b, 0) << then.toStdString();
    EXPECT_LT(a, b) << first.toStdString() << " before " << then.toStdString();
  }
}

TEST(CommandRows, TheLanguagesOwnCommandsOpenAndTheTurtlesClose) {
  const NameTable& t = KIV().CommandTable;
  ASSERT_GT(t.size(), 2);
  EXPECT_EQ(t.at(0).Name, QStringLiteral("宣言"));
  EXPECT_EQ(t.at(t.size() - 1).Name, QStringLiteral("さげる"));
  // the rows of one command share its handler and particles
  const xxCmdData* circle = t.Find(QStringLiteral("円"));
  const xxCmdData* hiragana = t.Find(QStringLiteral("えん"));
  ASSERT_TRUE(circle && hiragana);
  EXPECT_EQ(circle->FuncPnt, hiragana->FuncPnt);
  EXPECT_EQ(circle->JoshiList, hiragana->JoshiList);
  EXPECT_GT(RowOf(QStringLiteral("円")), RowOf(QStringLiteral("えんそう")));
}
