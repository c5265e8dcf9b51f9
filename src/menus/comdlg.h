// The common-dialog service (open dialog used at start-up).
#pragma once
#include <QString>

namespace kiv {

struct NarComdlgService {
  QString DialogTitle;
  QString Filter;
  QString FileName;
  int Flags = 0;
  int FilterIndex = 0;
  bool Cancel = false;
  QString ShowOpen(const QString& filter, const QString& folder);
  QString ShowSave(const QString& filter, const QString& folder);
};

NarComdlgService& NarComdlg();

}  // namespace kiv
