// The steps of 保存 that are no texts: a picture object's drawing, and the
// save dialog of an empty path.
#include "commands/save.h"

#include "engine/statements.h"
#include "media/pictures.h"
#include "objects/comdlg.h"
#include "objects/lookup.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// Windows, picture boxes and images have a drawing to save.
bool HasDrawing(const KivObject* obj) {
  const QString& family = obj->ControlName();
  return obj->AsWindow() || family == QStringLiteral("Picture1") || family == QStringLiteral("Picture3") ||
         family.startsWith(QStringLiteral("Image"));
}

const QString kSaveFilter = QStringLiteral(
    "テキストファイル (*.txt)|*.txt|EUC形式|*.txt|JIS形式|*.txt|UTF-8形式|*.txt|Unicode形式|*.txt|すべてのファイル|*.*|");

}  // namespace

bool SavePictureForm(StatementRecord& rec, QString& path) {
  QString text = rec.WoArg;
  qsizetype posOfNo = -1;
  KivObject* obj = FindObject(text, true, false, posOfNo);
  if (!obj || !HasDrawing(obj)) return false;
  SavePictureFile(obj, path);
  return true;
}

// The dialog asks with 保存's own filter, which the service gets back after;
// the overwrite prompt stays set in its flags.
bool AskSavePath(QString& path, QString& word) {
  auto& dialog = NarComdlg();
  const QString kept = dialog.Filter;
  dialog.Filter = kSaveFilter;
  dialog.Flags |= 2;
  const QString chosen = dialog.ShowSave(QString(), QString());
  dialog.Filter = kept;
  if (dialog.Cancel) return false;
  path = chosen;
  static const char16_t* const kWords[] = {u"ＥＵＣ", u"ＪＩＳ", u"ＵＴＦ８", u"ＵＮＩＣＯＤＥ"};
  if (dialog.FilterIndex >= 2 && dialog.FilterIndex <= 5) word = QString::fromUtf16(kWords[dialog.FilterIndex - 2]);
  return true;
}

}  // namespace kiv
