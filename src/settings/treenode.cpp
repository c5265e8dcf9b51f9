// The words of one tree-view node. Switches that nodes have of their own read
// "True" or "False"; 太字 reads "1" or "0".
#include "settings/treenode.h"

#include "engine/colors.h"
#include "engine/core.h"
#include "engine/hostapi.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "window/treepictures.h"
#include "window/treeview.h"

namespace kiv {

namespace {

using T = KivTreeView*;
using N = KivTreeNode*;
using R = const SettingRequest&;

// Gives words where BoolText gives digits; the two are not interchangeable for programs that
// compare the text.
QString TrueFalse(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// A renamed node takes its new path as key, unless another node holds it;
// the nodes below keep the keys of their old paths.
void WriteCaption(T t, N n, R r) {
  // The caption must be set first, since the key is built from the path with the new caption:
  // 「書類\見積」 renamed to 請求 asks for the key 「書類\請求」.
  n->setText(0, r.ValueText);
  t->SetKey(n, t->FullPath(n));
}

// The position is the order the nodes were made: a node cannot be moved to another.
void WritePosition(T, N, R r) {
  qint16 index = 0;
  // The number is converted only to choose the failure: 40000 does not fit 16 bits and fails as
  // overflow, while 3 goes on to the refusal below.
  if (!ToInt16(RoundHalfEven(r.Number), index)) FailOverflow();
  Fail(QStringLiteral("a node's position cannot be written"));
}

void WriteBold(T, N n, R r) {
  // Works on a copy of the node's font and puts it back, so family, size and other styles are
  // kept.
  QFont f = n->font(0);
  f.setBold(r.Number != 0);
  n->setFont(0, f);
}

QString ReadColour(T t, N n, bool back) {
  const bool own = back ? n->HasBackColor : n->HasForeColor;
  QColor c = back ? n->background(0).color() : n->foreground(0).color();
  // A node without a colour of its own has an empty brush, whose colour would read as black. The
  // tree's palette supplies the colour used for such nodes instead.
  if (!own) c = t->palette().color(back ? QPalette::Base : QPalette::Text);
  return ColorToHex(ColorNumberOf(c));
}

void WriteColour(N n, R r, bool back) {
  // Parsed before anything is set, so a failing colour text leaves both brush and flag alone. Each
  // brush must be set together with its flag, or ReadColour would go on answering from the
  // palette.
  const QColor c = ColorOfNumber(ParseColor(r.RawText));
  if (back) {
    n->setBackground(0, c);
    n->HasBackColor = true;
  } else {
    n->setForeground(0, c);
    n->HasForeColor = true;
  }
}

// 1 opens the nodes above it and scrolls to it; 0 changes nothing.
void WriteShown(T t, N n, R r) {
  if (ReadBooleanText(r.ValueText)) t->EnsureVisible(n);
}

QString ReadImage(T, N n, R) {
  // Image is a variant with three cases: nothing set reads as empty text, an int such as 3 reads
  // as "3", and anything else is given as its text.
  if (!n->Image.isValid()) return QString();
  if (n->Image.typeId() == QMetaType::Int) return NumberText(n->Image.toInt());
  return n->Image.toString();
}

// Each handler gets the tree as well as the node, because paths, positions and default colours
// come from the tree.
struct NodeRow {
  const char16_t* word;
  SettingDirection direction;
  QString (*read)(T, N, R);
  void (*write)(T, N, R);
};

// 個数 counts the direct children only, not the nodes below them. 表示 reads whether the nodes above
// are all open, so a node scrolled out of view can still read "True".
const NodeRow kNodeRows[] = {
    {u"内容", ReadWrite, [](T, N n, R) { return n->text(0); }, WriteCaption},
    {u"番号", ReadWrite, [](T t, N n, R) { return NumberText(t->PositionOf(n)); }, WritePosition},
    {u"チェック", ReadWrite, [](T, N n, R) { return TrueFalse(n->checkState(0) == Qt::Checked); },
     [](T t, N n, R r) { t->SetChecked(n, ReadBooleanText(r.ValueText)); }},
    {u"絵", ReadWrite, ReadImage, [](T t, N n, R r) { SetNodePicture(ObjectOf(t), n, r.ValueText); }},
    {u"太字", ReadWrite, [](T, N n, R) { return BoolText(n->font(0).bold()); }, WriteBold},
    {u"背景", ReadWrite, [](T t, N n, R) { return ReadColour(t, n, true); }, [](T, N n, R r) { WriteColour(n, r, true); }},
    {u"情報", ReadWrite, [](T, N n, R) { return n->Tag; }, [](T, N n, R r) { n->Tag = r.ValueText; }},
    {u"パス", ReadOnly, [](T t, N n, R) { return t->FullPath(n); }, nullptr},
    {u"展開", ReadWrite, [](T, N n, R) { return TrueFalse(n->isExpanded()); },
     [](T, N n, R r) { n->setExpanded(ReadBooleanText(r.ValueText)); }},
    {u"個数", ReadOnly, [](T, N n, R) { return NumberText(n->childCount()); }, nullptr},
    {u"表示", ReadWrite, [](T, N n, R) { return TrueFalse(KivTreeView::AllAncestorsExpanded(n)); }, WriteShown},
    {u"並び替え", ReadWrite, [](T, N n, R) { return TrueFalse(n->Sorted); },
     [](T t, N n, R r) { t->SetSorted(n, ReadBooleanText(r.ValueText)); }},
    {u"親", ReadOnly, [](T t, N n, R) { return t->FullPath(KivTreeView::RootOf(n)); }, nullptr},
    {u"色", ReadWrite, [](T t, N n, R) { return ReadColour(t, n, false); }, [](T, N n, R r) { WriteColour(n, r, false); }},
};

}  // namespace

void TreeNodeSetting(int mode, KivObject* tree, KivTreeNode* node, const QString& subWord, SettingRequest& req,
                     SettingReply& reply) {
  // The word is looked up before the node is tested. That order lets an unknown word give 438 and
  // a wrong direction be marked even when node is null.
  for (const NodeRow& row : kNodeRows) {
    if (subWord != QStringView(row.word)) continue;
    const bool reading = mode != SettingWrite;
    if ((reading && row.direction == WriteOnly) || (!reading && row.direction == ReadOnly)) {
      reply.WrongDirection = -1;
      return;
    }
    KivTreeView* t = TreeViewOf(tree);
    // Also refuses a node that has been taken out of its tree or belongs to another one, so the
    // handlers can use t and node together without testing them.
    if (!t || !node || node->treeWidget() != t) Fail(QStringLiteral("no node"));
    if (reading) reply.Text = row.read(t, node, req);
    else row.write(t, node, req);
    return;
  }
  // Reached only when no row has the word, as a matching row returns or fails inside the loop.
  FailNoSetting();
}

}  // namespace kiv
