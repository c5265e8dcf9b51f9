// The slider a program adds at run time, over a QSlider. Our layer refuses a
// value outside the range (QSlider would clamp it) and keeps what Qt does not
// draw itself: the text position and the selected range.
#pragma once
#include <QSlider>

#include "window/kivobject.h"

namespace kiv {

class KivSliderObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Value READ Value WRITE SetValue)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int LargeChange READ LargeChange WRITE SetLargeChange)
  Q_PROPERTY(int SmallChange READ SmallChange WRITE SetSmallChange)
  Q_PROPERTY(int Orientation READ Orientation WRITE SetOrientation)
  Q_PROPERTY(int TickFrequency READ TickFrequency WRITE SetTickFrequency)
  Q_PROPERTY(int TickStyle READ TickStyle WRITE SetTickStyle)
  Q_PROPERTY(int TextPosition READ TextPosition WRITE SetTextPosition)
  Q_PROPERTY(bool SelectRange MEMBER selectRange)
  Q_PROPERTY(int SelStart MEMBER selStart)
  Q_PROPERTY(int SelLength MEMBER selLength)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)

 public:
  KivSliderObject(QSlider* slider, const QString& controlName, int index, KivWindow* window);
  QSlider* Slider() const { return qobject_cast<QSlider*>(Widget()); }
  int Value() const { return Slider()->value(); }
  void SetValue(int v);
  int Max() const { return Slider()->maximum(); }
  void SetMax(int v) { Slider()->setMaximum(v); }
  int Min() const { return Slider()->minimum(); }
  void SetMin(int v) { Slider()->setMinimum(v); }
  int LargeChange() const { return Slider()->pageStep(); }
  void SetLargeChange(int v);
  int SmallChange() const { return Slider()->singleStep(); }
  void SetSmallChange(int v);
  int Orientation() const { return Slider()->orientation() == Qt::Vertical ? 1 : 0; }
  void SetOrientation(int o);
  int TickFrequency() const { return Slider()->tickInterval(); }
  void SetTickFrequency(int v);
  int TickStyle() const;
  void SetTickStyle(int s);
  int TextPosition() const { return textPosition_; }
  void SetTextPosition(int p);
  // The ticks from Min to Max every TickFrequency values, both ends included.
  Q_INVOKABLE int GetNumTicks() const;

  bool selectRange = false;
  int selStart = 0;
  int selLength = 0;
  int oleDropMode = 0;

 private:
  int textPosition_ = 0;
};

KivObject* MakeSlider(KivWindow* window, QWidget* parent, const QString& controlName, int index);
class xEventHandle;
void ConnectSlider(xEventHandle& sink, KivObject* obj);
struct FamilyEventSpec;
extern const FamilyEventSpec kSliderEvents;

}  // namespace kiv
