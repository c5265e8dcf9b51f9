// Folder lists: the common words first, then 個数, 番号 and フォルダ. A folder
// that does not exist or a number beyond the list ends the word.
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "window/controls.h"
#include "window/widgets.h"

namespace kiv {

namespace {

KivFolderList* FoldersOf(KivObject* o) {
  if (!o) FailGone();
  auto* f = qobject_cast<KivFolderList*>(o->Widget());
  if (!f) FailNoSetting();
  return f;
}

void WriteIndex(KivObject* o, const SettingRequest& r) {
  qint16 i = 0;
  if (!ToInt16(r.Number, i)) FailOverflow();
  if (!FoldersOf(o)->SetListIndex(i)) Fail(QStringLiteral("no such folder in the list"));
}

void WriteFolder(KivObject* o, const SettingRequest& r) {
  if (!FoldersOf(o)->SetPath(r.ValueText)) Fail(QStringLiteral("path not found"));
}

const SettingRows kDirRows = {
    {u"個数", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(FoldersOf(o)->Subfolders()); },
     nullptr},
    {u"番号", ReadWrite, [](KivObject* o, const SettingRequest&) { return NumberText(FoldersOf(o)->ListIndex()); },
     WriteIndex},
    {u"フォルダ", ReadWrite, [](KivObject* o, const SettingRequest&) { return FoldersOf(o)->Path(); }, WriteFolder},
};

}  // namespace

int DirSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kDirRows, mode, obj, req, reply);
}

}  // namespace kiv
