// The single form of the tree's node builder: where each parent text puts
// the new node, its key, and the missing parent's message.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "headless_fixture.h"

#include "engine/engine.h"
#include "objects/itemadders.h"
#include "objects/treenodes.h"
#include "window/kivobject.h"
#include "window/treeview.h"

using namespace kiv;

namespace {

// SetUp makes the tree by a program once per test, and Reset gives it known nodes. The tests then
// call the node builder directly and compare the whole order as one short text from Shape.
class TreeBuild : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    KIVEngine& e = KIV();
    e.Run(QStringLiteral("ウィンドウ１を作る\r\nツリービュー１を作る"), 0, QString(), false);
    e.ErrorMode = 2;
    // The program wrote the name with a full-width １ and the lookup uses a half-width 1: both name
    // the same object.
    tree_ = qobject_cast<KivObject*>(
        e.GetSetInfo(QStringLiteral("オブジェクト"), QStringLiteral("ウィンドウ１のツリービュー1")).value<QObject*>());
    ASSERT_NE(TreeViewOf(tree_), nullptr);
  }
  // A tree of A (with b) and C, as 一覧 makes it.
  void Reset() {
    // In the list text a comma parts neighbours and a backslash goes one level down, so "A\b,C"
    // makes three nodes. The last argument is true for such a list and false for a single node.
    TreeViewOf(tree_)->ClearNodes();
    AddTreeNodes(tree_, QString(), QStringLiteral("A\\b,C"), QString(), true);
    KIV().LastErrorNumber = 0;
    KIV().LastErrorText.clear();
  }
  // The shown order, children in brackets: "A(b),C".
  static QString Shape(const QTreeWidgetItem* parent, const KivTreeView* t) {
    // A null parent stands for the top level, whose nodes are reached through the tree and not
    // through an item.
    QStringList parts;
    const int n = parent ? parent->childCount() : t->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
      const QTreeWidgetItem* c = parent ? parent->child(i) : t->topLevelItem(i);
      parts << c->text(0) + (c->childCount() ? u'(' + Shape(c, t) + u')' : QString());
    }
    return parts.join(u',');
  }
  QString Shape() const { return Shape(nullptr, TreeViewOf(tree_)); }
  KivObject* tree_ = nullptr;
};

}  // namespace

TEST_F(TreeBuild, ParentTextPlacesTheNode) {
  struct Case {
    const char16_t* parent;
    const char16_t* shape;
    const char16_t* key;
  };
  // A alone, or with 中, puts x below A, so its key is the path A\x. 先頭, 末尾, 後 and 前 place it among
  // A's own neighbours, so at the top level the key is just x, while 「A\b」の前 stays inside A. A
  // backslash at the end of the parent changes nothing, and an empty parent means the end of the
  // top level.
  const Case cases[] = {
      {u"A", u"A(b,x),C", u"A\\x"},          {u"Aの中", u"A(b,x),C", u"A\\x"},
      {u"Aの先頭", u"x,A(b),C", u"x"},       {u"Aの末尾", u"A(b),C,x", u"x"},
      {u"Aの後", u"A(b),x,C", u"x"},         {u"Aの前", u"x,A(b),C", u"x"},
      {u"「A\\b」の前", u"A(x,b),C", u"A\\x"}, {u"「A\\」", u"A(b,x),C", u"A\\x"},
      {u"", u"A(b),C,x", u"x"},
  };
  for (const Case& c : cases) {
    // Each case needs the tree afresh, or the x of the case before would still be in the order.
    Reset();
    const QString parent = QString::fromUtf16(c.parent);
    AddTreeNodes(tree_, parent, QStringLiteral("x"), QString(), false);
    EXPECT_EQ(Shape(), QString::fromUtf16(c.shape)) << parent.toStdString();
    KivTreeView* t = TreeViewOf(tree_);
    const KivTreeNode* x = t->NodeByKey(QString::fromUtf16(c.key));
    ASSERT_NE(x, nullptr) << parent.toStdString();
    EXPECT_EQ(x->text(0), QStringLiteral("x"));
    EXPECT_EQ(KIV().LastErrorNumber, 0) << parent.toStdString();
  }
}

TEST_F(TreeBuild, SelectionAndMissingParent) {
  Reset();
  KivTreeView* t = TreeViewOf(tree_);
  t->SelectNode(t->NodeByKey(QStringLiteral("C")));
  AddTreeNodes(tree_, QStringLiteral("選択の前"), QStringLiteral("x"), QString(), false);
  EXPECT_EQ(Shape(), QStringLiteral("A(b),x,C"));
  // nothing selected: nothing added, no message
  t->clearSelection();
  AddTreeNodes(tree_, QStringLiteral("選択"), QStringLiteral("y"), QString(), false);
  // The four are A, b, C and the x added before C; y is not among them.
  EXPECT_EQ(t->NodeCount(), 4);
  EXPECT_EQ(KIV().LastErrorNumber, 0);

  // keys compare as names do: "X" would find the node keyed "x"
  AddTreeNodes(tree_, QStringLiteral("Qの後"), QStringLiteral("z"), QString(), false);
  EXPECT_EQ(KIV().LastErrorNumber, 108);
  // The message quotes the whole parent text, with の後, and not only the name that was looked up.
  EXPECT_EQ(KIV().LastErrorText, QStringLiteral("「Qの後」と言う項目は、ありません。"));
  EXPECT_EQ(t->NodeCount(), 4);
  EXPECT_TRUE(t->updatesEnabled()) << "painting comes back after the message";
}

TEST_F(TreeBuild, AdderRowTakesNoPictureItem) {
  Reset();
  const ItemAdderRow* row = ItemAdderOf(tree_);
  ASSERT_NE(row, nullptr);
  // An addition that carries a picture text adds nothing through this row, so the shape stays as
  // Reset made it.
  row->addOne(tree_, ItemAddition{QStringLiteral("A"), QStringLiteral("x"), QString(), QStringLiteral("絵")});
  EXPECT_EQ(Shape(), QStringLiteral("A(b),C"));
  // Unlike the single form, which gives error 108 for a missing parent, the list form makes X
  // first. Then y and q go below X, and r below q.
  row->addMany(tree_, ItemAddition{QStringLiteral("X"), QStringLiteral("y,q\\r"), QString(), QString()});
  // a list under a parent that is not there makes it as a folder
  EXPECT_EQ(Shape(), QStringLiteral("A(b),C,X(y,q(r))"));
  EXPECT_NE(TreeViewOf(tree_)->NodeByKey(QStringLiteral("X\\q\\r")), nullptr);
}

TEST_F(TreeBuild, PicturesShowFromTheTreesList) {
  Reset();
  KivTreeView* t = TreeViewOf(tree_);
  EXPECT_TRUE(t->NodeByKey(QStringLiteral("A"))->icon(0).isNull()) << "no list yet: no picture";
  AddTreeNodes(tree_, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("shell32.dll,4,小"), false);
  // the new list brings the folder pictures, which the folders made before now show
  KivTreeNode* a = t->NodeByKey(QStringLiteral("A"));
  EXPECT_FALSE(a->icon(0).isNull());
  EXPECT_FALSE(t->NodeByKey(QStringLiteral("A\\x"))->icon(0).isNull());
  EXPECT_TRUE(t->NodeByKey(QStringLiteral("C"))->icon(0).isNull()) << "no Default picture in the list";
  // QIcon has no comparison of its own, so both states are drawn at 16 pixels and compared as
  // images.
  const QImage closed = a->icon(0).pixmap(16).toImage();
  a->setExpanded(true);
  EXPECT_NE(a->icon(0).pixmap(16).toImage(), closed) << "an open folder shows Folder2";
  a->setExpanded(false);
  EXPECT_EQ(a->icon(0).pixmap(16).toImage(), closed);
}

// The item commands call these members by name.
TEST_F(TreeBuild, ItemCommandMembers) {
  Reset();
  KivTreeView* t = TreeViewOf(tree_);
  bool removed = false;
  // The member is found by its text name at run time, so renaming it or changing its arguments
  // still compiles. The ASSERT checks that the call was made, and `removed` is the member's own
  // answer. Positions count from 1, so this takes A and, with it, b.
  ASSERT_TRUE(QMetaObject::invokeMethod(tree_, "RemoveItemAt", Q_RETURN_ARG(bool, removed), Q_ARG(int, 1)));
  EXPECT_TRUE(removed);
  EXPECT_EQ(Shape(), QStringLiteral("C")) << "a node goes with the nodes below it";
  EXPECT_EQ(t->NodeByKey(QStringLiteral("A\\b")), nullptr);
  // A position past the end is answered with false, and the call itself still succeeds.
  ASSERT_TRUE(QMetaObject::invokeMethod(tree_, "RemoveItemAt", Q_RETURN_ARG(bool, removed), Q_ARG(int, 9)));
  EXPECT_FALSE(removed);

  Reset();
  t->LabelEdit = 1;
  t->SelectNode(t->NodeByKey(QStringLiteral("C")));
  ASSERT_TRUE(QMetaObject::invokeMethod(tree_, "StartLabelEdit"));
  // Qt's item views put the editor in the viewport as a child widget, so finding a QLineEdit there
  // shows that the edit has begun.
  EXPECT_NE(t->viewport()->findChild<QLineEdit*>(), nullptr) << "the program starts an edit whatever ラベル編集 says";
  // The label edit is still open here, so clearing has to cope with an editor on a node that goes
  // away.
  ASSERT_TRUE(QMetaObject::invokeMethod(tree_, "ClearItems"));
  EXPECT_EQ(t->NodeCount(), 0);
  EXPECT_EQ(t->topLevelItemCount(), 0);
}
