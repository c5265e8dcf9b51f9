/*
 * Runs the open and save dialogs from settings that one shared service keeps between calls.
 * Request combines those settings with the caller's filter and folder, and may shorten the stored
 * FileName on the way. Cancel then tells a dismissed dialog from a choice.
 */
#include "menus/comdlg.h"

#include <QDir>

#include "engine/subsystems.h"
#include "engine/textkit.h"
#include "engine/listtext.h"
#include "platform/dialogs.h"

namespace kiv {

NarComdlgService& NarComdlg() { return Subsystems().Comdlg; }

namespace {

// An empty start folder is the folder of FileName (which keeps its name part
// only), else the current folder.
FileDialogRequest Request(NarComdlgService& d, const QString& filter, const QString& folder, bool save) {
  FileDialogRequest r;
  r.title = d.DialogTitle;
  r.filter = filter.isEmpty() ? d.Filter : filter;
  r.folder = folder;
  if (r.folder.isEmpty()) {
    if (!d.FileName.isEmpty()) {
      r.folder = FolderOf(d.FileName);
      // The folder must be taken first, since this drops it. Without a separator the index is -1
      // and the whole name stays.
      d.FileName = d.FileName.mid(qMax(d.FileName.lastIndexOf(u'/'), d.FileName.lastIndexOf(u'\\')) + 1);
    }
    if (r.folder.isEmpty()) r.folder = QDir::currentPath();
  }
  r.fileName = d.FileName;
  r.flags = d.Flags;
  r.save = save;
  return r;
}

}  // namespace

QString NarComdlgService::ShowOpen(const QString& filter, const QString& folder) {
  FileDialogRequest r = Request(*this, filter, folder, false);
  // Added to the request only; Flags stays 0, so the next call gets these defaults again.
  if (Flags == 0) r.flags |= OfnPathMustExist | OfnFileMustExist;
  Cancel = false;
  QStringList paths;
  if (!FileDialog(r, paths)) {
    FileName.clear();
    Cancel = true;
    return FileName;
  }
  FilterIndex = 1;
  for (QString& p : paths) p = EscapeListItem(p);
  FileName = paths.join(u',');
  return FileName;
}

QString NarComdlgService::ShowSave(const QString& filter, const QString& folder) {
  FileDialogRequest r = Request(*this, filter, folder, true);
  Cancel = false;
  QStringList paths;
  if (!FileDialog(r, paths)) {
    // Unlike ShowOpen, a cancelled save keeps FileName.
    Cancel = true;
    return QString();
  }
  FilterIndex = 1;
  FileName = paths.first();
  return FileName;
}

}  // namespace kiv
