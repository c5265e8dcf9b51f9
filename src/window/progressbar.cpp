/*
 * Maps a single-precision range and value onto the fixed integer steps of a QProgressBar. The
 * setters of range and value check the new number against the stored ones, keep it and call Show,
 * which works out the bar's position afresh.
 */
#include "window/progressbar.h"

#include "engine/core.h"
#include "window/docking.h"

namespace kiv {

namespace {

const int kSteps = 10000;

}  // namespace

KivProgressObject::KivProgressObject(QProgressBar* bar, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(bar, controlName, index, window) {
  bar->setRange(0, kSteps);
  bar->setTextVisible(false);
  Show();
}

void KivProgressObject::SetMax(double v) {
  // Compares the narrowed number, the one that is stored. Refusing equal limits keeps the divisor
  // in Show from being zero.
  if (float(v) <= min_) Fail(QStringLiteral("the maximum must lie above the minimum"));
  max_ = float(v);
  // Lowering the maximum to 50 pulls a value of 80 down to 50.
  value_ = qMin(value_, max_);
  Show();
}

void KivProgressObject::SetMin(double v) {
  if (float(v) >= max_) Fail(QStringLiteral("the minimum must lie below the maximum"));
  min_ = float(v);
  value_ = qMax(value_, min_);
  Show();
}

void KivProgressObject::SetValue(double v) {
  if (float(v) < min_ || float(v) > max_) Fail(QStringLiteral("the value lies outside the range"));
  value_ = float(v);
  Show();
}

void KivProgressObject::SetOrientation(int o) {
  if (o != 0 && o != 1) Fail(QStringLiteral("no such orientation"));
  Bar()->setOrientation(o == 1 ? Qt::Vertical : Qt::Horizontal);
}

int KivProgressObject::Align() const { return DockOf(this); }

void KivProgressObject::SetAlign(int edge) { SetDock(this, edge); }

void KivProgressObject::Show() {
  const double share = (double(value_) - min_) / (double(max_) - min_);
  // Adding 0.5 before the cut rounds to the nearest step: 2 in a range of 0 to 3 gives 6667.
  Bar()->setValue(int(share * kSteps + 0.5));
}

KivObject* MakeProgressBar(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  return new KivProgressObject(new QProgressBar(parent), controlName, index, window);
}

}  // namespace kiv
