// Tree views: a name holding an item part goes to the node's words; else the
// tree's own words, then the common words, then 438. The first step that
// fails ends the word.
#include "engine/argsplit.h"
#include "engine/colors.h"
#include "engine/core.h"
#include "engine/errors.h"
#include "engine/hostapi.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "objects/treenodes.h"
#include "settings/common.h"
#include "settings/itemref.h"
#include "settings/treenode.h"
#include "window/eventsink.h"
#include "window/imagelist.h"
#include "window/treepictures.h"
#include "window/treeview.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

KivTreeView* TreeOf(O o) {
  if (!o) FailGone();
  KivTreeView* t = TreeViewOf(o);
  if (!t) FailNoSetting();
  return t;
}

KivTreeNode* SelectedOf(O o) {
  KivTreeNode* n = TreeOf(o)->SelectedNode();
  if (!n) Fail(QStringLiteral("no node selected"));
  return n;
}

// The label-edit words answer from the tree's own sink, whichever window is current.
xEventHandle* SinkOf(O o) {
  TreeOf(o);
  xEventHandle* sink = EventSinkOf(o);
  if (!sink) Fail(QStringLiteral("no event sink"));
  return sink;
}

void WriteSelected(O o, R r) {
  KivTreeView* t = TreeOf(o);
  KivTreeNode* n = t->NodeByKey(r.ValueText);
  if (!n) Fail(QStringLiteral("no node of that path"));
  t->SelectNode(n);
}

QString ReadSelected(O o, R) {
  KivTreeNode* n = TreeOf(o)->SelectedNode();
  return n ? n->text(0) : QStringLiteral("0");
}

void WriteIndex(O o, R r) {
  KivTreeView* t = TreeOf(o);
  const double n = RoundHalfEven(r.Number);
  if (n < 1 || n > t->NodeCount()) {
    RaiseError(31, IconInformation, NumberText(r.Number));
    return;
  }
  KivTreeNode* node = t->NodeAt(int(n));
  t->SelectNode(node);
  t->EnsureVisible(node);
}

QString ReadIndex(O o, R) {
  KivTreeView* t = TreeOf(o);
  KivTreeNode* n = t->SelectedNode();
  return NumberText(n ? t->PositionOf(n) : 0);
}

// Every node's path, folders included, in the order they were made.
QString ReadPaths(O o, R) {
  KivTreeView* t = TreeOf(o);
  QStringList paths;
  for (const KivTreeNode* n : t->Nodes()) paths << t->FullPath(n);
  return ArrayToList(paths);
}

void WritePaths(O o, R r) {
  TreeOf(o)->ClearNodes();
  AddTreeNodes(o, QString(), r.ValueText, QString(), true);
}

// Without an image list a write does nothing and a read gives the empty text.
QString ReadMaskColour(O o, R) {
  TreeOf(o);
  KivImageList* list = TreeImageList(o);
  return list ? ColorToHex(ColorNumberOf(list->MaskColor())) : QString();
}

void WriteMaskColour(O o, R r) {
  TreeOf(o);
  KivImageList* list = TreeImageList(o);
  if (!list) Fail(QStringLiteral("no image list"));
  list->SetMaskColor(ColorOfNumber(ParseColor(r.RawText)));
}

// 「a.ico」、「b.ico」: closed and open; one picture serves both.
void WriteFolderPictures(O o, R r) {
  TreeOf(o);
  QString closed, open;
  SplitArgs(r.RawText, true, {closed, open});
  SetTreeFolderPictures(o, closed, open);
}

#define KIV_TREE_SWITCH(word, member)                                                      \
  {                                                                                        \
    word, ReadWrite, [](O o, R) { return BoolText(ReadMember(o, member).toBool()); },      \
        [](O o, R r) { WriteMember(o, member, r.Number != 0); }                            \
  }

const SettingRows kTreeViewRows = {
    {u"内容", ReadWrite, ReadSelected, WriteSelected},
    {u"選択", ReadWrite, ReadSelected, WriteSelected},
    {u"チェック", ReadWrite, [](O o, R) { return BoolText(SelectedOf(o)->checkState(0) == Qt::Checked); },
     [](O o, R r) { TreeOf(o)->SetChecked(SelectedOf(o), ReadBooleanText(r.ValueText)); }},
    {u"個数", ReadOnly, [](O o, R) { return NumberText(TreeOf(o)->NodeCount()); }, nullptr},
    {u"番号", ReadWrite, ReadIndex, WriteIndex},
    {u"一覧", ReadWrite, ReadPaths, WritePaths},
    KIV_TREE_SWITCH(u"強調表示", "HotTracking"),
    KIV_TREE_SWITCH(u"チェックボックス", "Checkboxes"),
    KIV_TREE_SWITCH(u"行全体選択", "FullRowSelect"),
    KIV_TREE_SWITCH(u"選択非表示", "HideSelection"),
    // exactly 1 lets the user edit captions (automatic, 0); anything else leaves it to the program
    {u"ラベル編集", ReadWrite, [](O o, R) { return BoolText(ReadMember(o, "LabelEdit").toInt() == 0); },
     [](O o, R r) { WriteMember(o, "LabelEdit", r.Number == 1 ? 0 : 1); }},
    {u"ラベル編集後", ReadOnly, [](O o, R) { return SinkOf(o)->LabelEditText; }, nullptr},
    {u"ラベル編集中止", ReadWrite, [](O o, R) { return BoolText(SinkOf(o)->LabelEditCancel); },
     [](O o, R r) { SinkOf(o)->LabelEditCancel = r.Number != 0; }},
    {u"区切り文字", ReadWrite, [](O o, R) { return ReadMember(o, "PathSeparator").toString(); },
     [](O o, R r) { WriteMember(o, "PathSeparator", r.ValueText); }},
    {u"透明色", ReadWrite, ReadMaskColour, WriteMaskColour},
    {u"フォルダアイコン", WriteOnly, nullptr, WriteFolderPictures},
    {u"標準アイコン", WriteOnly, nullptr, [](O o, R r) {
       TreeOf(o);
       SetTreeDefaultPicture(o, r.ValueText);
     }},
};

// 「選択」, 「3番目」 or a path (a last separator dropped); 108 when none is there.
KivTreeNode* ResolveNode(O o, const QString& itemPart) {
  KivTreeView* t = TreeOf(o);
  const ItemPart p = ReadItemPart(itemPart);
  if (p.form == ItemPart::Selection) return t->SelectedNode();
  if (p.form == ItemPart::Position) {
    KivTreeNode* n = t->NodeAt(p.position);
    if (!n) ReportNoItem(NumberText(p.position) + QStringLiteral("番目"), IconInformation);
    return n;
  }
  KivTreeNode* n = t->NodeByPath(p.key);
  if (!n) ReportNoItem(p.key, IconInformation);
  return n;
}

}  // namespace

int TreeViewSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  ItemName cut;
  if (!CutItemName(req.Name, ItemCut::FirstTopLevel, cut)) return OwnWordsFirst(kTreeViewRows, mode, obj, req, reply);
  KivTreeNode* node = nullptr;
  if (!SkipFailure([&] { node = ResolveNode(obj, cut.itemPart); })) return -1;
  RunItemWord(cut.subWord, [&] { TreeNodeSetting(mode, obj, node, cut.subWord, req, reply); });
  return -1;
}

}  // namespace kiv
