// The deferred drop of a rich text: its drop notification only posts the
// drop, and the window's one-millisecond timer runs the procedure once the
// notification has returned and the engine pumps again.
#include <QTimer>

#include "window/controls.h"
#include "window/eventstate.h"
#include "window/kivwindow.h"

namespace kiv {

void KivWindow::PostRichDrop(KivObject* rich, const QString& droppedFiles) {
  auto* timer = qobject_cast<KivTimerObject*>(Element(QStringLiteral("Timer2"), 0));
  if (!timer || !rich) return;
  DDRich = rich;
  EventState().DroppedFiles = droppedFiles;
  timer->Timer()->setSingleShot(true);
  connect(timer->Timer(), &QTimer::timeout, this, &KivWindow::RichDropTick, Qt::UniqueConnection);
  // drops before the tick leave the last control and files: one procedure runs for them
  timer->SetEnabled(true);
}

// Switched off before the procedure runs, so a procedure that pumps runs once per drop.
void KivWindow::RichDropTick() {
  if (auto* timer = qobject_cast<KivTimerObject*>(Element(QStringLiteral("Timer2"), 0))) timer->SetEnabled(false);
  if (DDRich) RunEventEx(QStringLiteral("拡張テキスト"), QStringLiteral("にドラッグ＆ドロップ"), DDRich);
}

}  // namespace kiv
