// The list-view builders and label editing on a real list view, headless.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QCoreApplication>
#include <QKeyEvent>

#include "headless_fixture.h"

#include "engine/engine.h"
#include "window/eventsink.h"
#include "window/labeledit.h"
#include "window/listview.h"

using namespace kiv;

namespace {

// Each test starts with a window and a list view made by program text, reached in two ways: obj is
// the engine's object that the builder functions take, lv the list view behind it. The fixture
// deletes neither.
class ListViewBuild : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("リストビュー１を作る")});
    obj = qobject_cast<KivObject*>(
        KIV().GetSetInfo(QStringLiteral("オブジェクト"), QStringLiteral("リストビュー１")).value<QObject*>());
    ASSERT_TRUE(obj);
    lv = ListViewOf(obj);
    ASSERT_TRUE(lv);
  }
  static void Run(const QStringList& lines) {
    KIVEngine& e = KIV();
    e.Run(lines.join(QStringLiteral("\r\n")), 0, QString(), false);
    // Set after the run, so that errors of the direct calls that follow are recorded without a
    // message.
    e.ErrorMode = 2;
  }
  QStringList Rows() const {
    QStringList rows;
    for (int r = 0; r < lv->RowCount(); ++r) {
      QStringList cells;
      // Column 0 holds a row's text even before a column exists, hence at least one cell per row.
      for (int c = 0; c < std::max(1, lv->ColumnCount()); ++c) cells << lv->CellText(r, c);
      rows << cells.join(u'|');
    }
    return rows;
  }
  KivObject* obj = nullptr;
  KivListView* lv = nullptr;
};

}  // namespace

TEST_F(ListViewBuild, RowsTakeKeysAndAsManyCellsAsThereAreColumns) {
  lv->AddColumn(QStringLiteral("名前"), QStringLiteral("名前"));
  lv->AddColumn(QStringLiteral("値"), QStringLiteral("値"));
  EXPECT_FALSE(lv->AddColumn(QStringLiteral("x"), QStringLiteral("値"))) << "a column key is used once";
  // The first cell is also the row's key. With two columns the third cell is dropped, and an
  // escaped comma is restored in both text and key.
  AddListViewRow(obj, QStringLiteral("a,b,c"), 0);
  AddListViewRow(obj, QStringLiteral("a、x"), 0);
  AddListViewRow(obj, QStringLiteral("み{**}かん,50"), 0);
  EXPECT_EQ(Rows(), QStringList({"a|b", "a|x", "み,かん|50"}));
  EXPECT_EQ(lv->RowOfKey(QStringLiteral("Ａ")), 0) << "keys compare as names; the second a stays keyless";
  EXPECT_EQ(lv->RowOfKey(QStringLiteral("み,かん")), 2);
}

TEST_F(ListViewBuild, LinesInListModeAndLineByLine) {
  lv->AddColumn(QStringLiteral("1"), QStringLiteral("k1"));
  lv->AddColumn(QStringLiteral("2"), QStringLiteral("k2"));
  struct Case {
    const char* text;
    bool listMode;
    QStringList rows;
  } cases[] = {
      {"x,y", true, {"x|", "y|"}},
      {"x,y", false, {"x|y"}},
      {"p{**}q,r", true, {"p|q", "r|"}},
      {"a,1\r\n\r\nb,2\r\n", true, {"a|1", "b|2"}},
      {"", true, {}},
  };
  // Without a line break, list mode makes a row of each item, unescapes it and splits it into
  // cells, so p{**}q,r gives p|q and r. Text with line breaks is read line by line even in list
  // mode, and empty lines add no row.
  for (const Case& c : cases) {
    lv->ClearRows();
    AddListViewLines(obj, QString::fromUtf8(c.text), 0, c.listMode);
    EXPECT_EQ(Rows(), c.rows) << c.text << " list mode " << c.listMode;
  }
}

TEST_F(ListViewBuild, ASortedListKeepsItsOrderAsRowsArrive) {
  lv->SetSorted(true);
  AddListViewLines(obj, QStringLiteral("b,C,a"), 0, true);
  AddListViewRow(obj, QStringLiteral("B"), 0);
  EXPECT_EQ(Rows(), QStringList({"a", "b", "B", "C"})) << "letter case ignored, equal texts as they came";
  // Reversing the order keeps equal texts as they arrived: b still precedes B.
  lv->SetSortOrder(1);
  EXPECT_EQ(Rows(), QStringList({"C", "b", "B", "a"}));
}

TEST_F(ListViewBuild, ALabelEditWithoutProceduresTakesTheNewText) {
  AddListViewLines(obj, QStringLiteral("apple,pear"), 0, true);
  lv->SelectRow(1);
  lv->StartLabelEdit();
  auto* editor = qobject_cast<QLineEdit*>(lv->OpenEditor());
  ASSERT_TRUE(editor) << "an automatic list view opens its editor";
  editor->setText(QStringLiteral("kiwi"));
  QAbstractItemView* v = lv->ShownView();
  // commitData is a protected slot of the view, so it is called by name through the meta-object.
  QMetaObject::invokeMethod(v, "commitData", Q_ARG(QWidget*, editor));
  EXPECT_EQ(lv->CellText(1, 0), QStringLiteral("kiwi"));
  EXPECT_EQ(EventSinkOf(obj)->LabelEditText, QStringLiteral("kiwi"));
  lv->SetLabelEdit(1);
  // Mode 1 stops F2 from opening an editor but does not make this answer false; a null object
  // does.
  EXPECT_TRUE(BeforeLabelEdit(obj, QStringLiteral("リストビュー")));
  EXPECT_FALSE(BeforeLabelEdit(nullptr, QStringLiteral("リストビュー")));
}

TEST_F(ListViewBuild, OnlyTheUsersCheckIsAnEvent) {
  lv->SetCheckboxes(true);
  AddListViewLines(obj, QStringLiteral("a,b"), 0, true);
  int checks = 0;
  QObject::connect(lv, &KivListView::ItemChecked, lv, [&](int row) {
    ++checks;
    EXPECT_EQ(row, 1);
  });
  // SetChecked is the program's way and stays silent; a change that comes through the model's
  // setData counts as the user's.
  lv->SetChecked(0, true);
  EXPECT_EQ(checks, 0) << "the program's check";
  lv->Model()->setData(lv->Model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);  // as the view's delegate does
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(lv->Cell(0, 0)->checkState(), Qt::Checked);
}

TEST_F(ListViewBuild, F2EditsOnlyWhileEditingIsAutomatic) {
  AddListViewLines(obj, QStringLiteral("apple"), 0, true);
  lv->SelectRow(0);
  // Mode 1 goes first: mode 0 leaves an editor open, which would spoil the check that there is
  // none.
  for (int mode : {1, 0}) {
    lv->SetLabelEdit(mode);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(lv->ShownView(), &f2);
    EXPECT_EQ(lv->OpenEditor() != nullptr, mode == 0) << "label edit mode " << mode;
  }
  lv->SetLabelEdit(1);
  // The editor left open by F2 must be gone, or the last check would pass without StartLabelEdit.
  QMetaObject::invokeMethod(lv->ShownView(), "closeEditor", Q_ARG(QWidget*, lv->OpenEditor()),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  ASSERT_FALSE(lv->OpenEditor());
  lv->StartLabelEdit();
  EXPECT_TRUE(lv->OpenEditor()) << "the program starts an edit in either mode";
}

TEST_F(ListViewBuild, ABorderLeavesTheViewsInside) {
  obj->setProperty("BorderStyle", 1);
  EXPECT_EQ(obj->property("BorderStyle").toInt(), 1);
  EXPECT_NE(lv->contentsRect(), lv->rect());
  // Both views must keep to the area inside the border, or they would cover it.
  EXPECT_EQ(lv->IconView()->geometry(), lv->contentsRect());
  EXPECT_EQ(lv->DetailView()->geometry(), lv->contentsRect());
}
