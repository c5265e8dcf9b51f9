// The progress bar a program adds at run time. Its range and value are
// singles, shown over the integer steps of a QProgressBar.
#pragma once
#include <QProgressBar>

#include "window/kivobject.h"

namespace kiv {

class KivProgressObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(double Max READ Max WRITE SetMax)
  Q_PROPERTY(double Min READ Min WRITE SetMin)
  Q_PROPERTY(double Value READ Value WRITE SetValue)
  Q_PROPERTY(int Orientation READ Orientation WRITE SetOrientation)
  Q_PROPERTY(int Scrolling MEMBER scrolling)
  Q_PROPERTY(int Align READ Align WRITE SetAlign)

 public:
  KivProgressObject(QProgressBar* bar, const QString& controlName, int index, KivWindow* window);
  QProgressBar* Bar() const { return qobject_cast<QProgressBar*>(Widget()); }
  double Max() const { return max_; }
  double Min() const { return min_; }
  double Value() const { return value_; }
  // Each refuses (fails) what the bar cannot show: a range with Min not below
  // Max, a value outside the range.
  void SetMax(double v);
  void SetMin(double v);
  void SetValue(double v);
  int Orientation() const { return Bar()->orientation() == Qt::Vertical ? 1 : 0; }
  void SetOrientation(int o);
  int Align() const;
  void SetAlign(int edge);
  int scrolling = 0;

 private:
  void Show();
  float max_ = 100, min_ = 0, value_ = 0;
};

KivObject* MakeProgressBar(KivWindow* window, QWidget* parent, const QString& controlName, int index);

}  // namespace kiv
