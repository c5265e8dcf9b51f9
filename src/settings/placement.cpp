/*
 * Turns the value of a geometry word into numbers, recognises the word 中央 and works out centring
 * offsets. The functions keep no state; CentreOffset depends on the current window.
 */
#include "settings/placement.h"

#include <QWidget>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "window/canvas.h"
#include "window/objectstate.h"

namespace kiv {

std::array<qint16, 4> PlacementNumbers(const SettingRequest& req) {
  std::array<qint16, 4> n{0, 0, 0, 0};
  SplitArgsOf(req.RawText, req.ValueText, {n[0], n[1], n[2], n[3]});
  return n;
}

bool IsCentreWord(const QString& text) { return Trim(text) == QStringLiteral("中央"); }

double CentreOffset(KivObject* obj, bool across) {
  KivWindow* w = CurrentWindowOrMain();
  QWidget* widget = obj ? obj->Widget() : nullptr;
  if (!w || !widget) Fail(QStringLiteral("no window"));
  const int room = across ? w->Canvas()->width() : w->Canvas()->height();
  // Dividing by 2.0 keeps the half pixel: room 800 and width 201 give 299.5. An object larger than
  // the room gets a negative offset.
  return (room - (across ? widget->width() : widget->height())) / 2.0;
}

QString SingleText(double v) { return NumberText(QString::number(v, 'g', 7).toDouble()); }

}  // namespace kiv
