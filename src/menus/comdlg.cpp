#include "menus/comdlg.h"

#include <QDir>
#include <QFileInfo>

#include "engine/subsystems.h"
#include "platform/dialogs.h"

namespace kiv {

NarComdlgService& NarComdlg() { return Subsystems().Comdlg; }

QString NarComdlgService::ShowOpen(const QString& filter, const QString& folder) {
  Cancel = false;
  QString f = filter.isEmpty() ? Filter : filter;
  QString dir = folder;
  if (dir.isEmpty()) dir = FileName.isEmpty() ? QDir::currentPath() : QFileInfo(FileName).path();
  QString path;
  if (OpenFileDialog(DialogTitle, f, dir, path)) {
    FileName = path;
  } else {
    FileName.clear();
    Cancel = true;
  }
  return FileName;
}

void DestroyAllFormMenus() {}

int& MenuBuildState() { return Subsystems().MenuBuildState; }

}  // namespace kiv
