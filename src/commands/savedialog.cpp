// The steps of 保存 that leave the text forms: pictures and the save dialog.
#include "commands/save.h"

namespace kiv {

bool SavePictureForm(StatementRecord&, QString&) { return false; }

bool AskSavePath(QString&, QString&) { return false; }

}  // namespace kiv
