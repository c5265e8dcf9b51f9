/*
 * Lets a program drive a QSlider through numbered properties and turns the slider's signals into
 * events on a sink. Setters that have a rule test the value first and hand a bad one to Fail, so
 * the widget is not touched by it. ConnectSlider ties an existing slider object to its sink; the
 * connections and the click filter belong to the sink and end with it.
 */
#include "window/slider.h"

#include <QMouseEvent>
#include <QPointer>
#include <memory>

#include "engine/core.h"
#include "window/eventsink.h"
#include "window/events.h"

namespace kiv {

namespace {

// The setters count on Fail not returning: they go on to use the value without another test.
void Refuse(bool refused, const char* why) {
  if (refused) Fail(QString::fromLatin1(why));
}

// A release of the left button on the slider is its click.
class SliderClicks : public QObject {
 public:
  SliderClicks(xEventHandle* sink, QSlider* slider) : QObject(sink), sink_(sink) { slider->installEventFilter(this); }

 protected:
  // Returns false throughout, so the slider still handles the release itself.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    auto* w = qobject_cast<QWidget*>(watched);
    // Letting go outside the slider's rectangle is no click.
    if (m->button() != Qt::LeftButton || !w || !w->rect().contains(m->position().toPoint())) return false;
    // after the slider (and the window's mouse routine) took the release, so a drag has ended
    QPointer<xEventHandle> sink = sink_;
    QMetaObject::invokeMethod(
        this, [sink] { if (sink) sink->Plain(QStringLiteral("スライダ"), QStringLiteral("をクリック")); },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QPointer<xEventHandle> sink_;
};

}  // namespace

KivSliderObject::KivSliderObject(QSlider* slider, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(slider, controlName, index, window) {
  slider->setRange(0, 10);
  slider->setPageStep(5);
  slider->setSingleStep(1);
  slider->setTickInterval(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setFocusPolicy(Qt::StrongFocus);
}

// Both ends are allowed. The range has to be set first: on a new slider, with 0 to 10, a value of
// 50 is refused until Max has been raised.
void KivSliderObject::SetValue(int v) {
  Refuse(v < Min() || v > Max(), "the value lies outside the range");
  Slider()->setValue(v);
}

void KivSliderObject::SetLargeChange(int v) {
  Refuse(v < 0, "a step cannot be negative");
  Slider()->setPageStep(v);
}

void KivSliderObject::SetSmallChange(int v) {
  Refuse(v < 0, "a step cannot be negative");
  Slider()->setSingleStep(v);
}

void KivSliderObject::SetOrientation(int o) {
  Refuse(o != 0 && o != 1, "no such orientation");
  Slider()->setOrientation(o == 1 ? Qt::Vertical : Qt::Horizontal);
}

void KivSliderObject::SetTickFrequency(int v) {
  Refuse(v < 0, "a tick frequency cannot be negative");
  Slider()->setTickInterval(v);
}

// The numbers are the indexes of the table in SetTickStyle, so the two must change together. On a
// vertical slider Qt draws "above" on the left and "below" on the right.
int KivSliderObject::TickStyle() const {
  switch (Slider()->tickPosition()) {
    case QSlider::TicksAbove: return 1;
    case QSlider::TicksBothSides: return 2;
    case QSlider::NoTicks: return 3;
    default: return 0;
  }
}

void KivSliderObject::SetTickStyle(int s) {
  static const QSlider::TickPosition positions[] = {QSlider::TicksBelow, QSlider::TicksAbove, QSlider::TicksBothSides,
                                                     QSlider::NoTicks};
  Refuse(s < 0 || s > 3, "no such tick style");
  Slider()->setTickPosition(positions[s]);
}

void KivSliderObject::SetTextPosition(int p) {
  Refuse(p != 0 && p != 1, "no such text position");
  textPosition_ = p;
}

// A range of 0 to 10 with a frequency of 5 gives 10 / 5 + 1 = 3 ticks: 0, 5 and 10. With frequency
// 0, which would divide by zero, just the ends count: two, or one when they coincide.
int KivSliderObject::GetNumTicks() const {
  const int range = Max() - Min();
  if (TickFrequency() <= 0) return range == 0 ? 1 : 2;
  return range / TickFrequency() + 1;
}

KivObject* MakeSlider(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  return new KivSliderObject(new QSlider(Qt::Horizontal, parent), controlName, index, window);
}

// The click and change sources are None because ConnectSlider raises both events itself.
const FamilyEventSpec kSliderEvents{u"スライダ", ClickSource::None, false, ChangeSource::None, false, true,
                                    KeyMode::All, true, true, false, false, false};

// A change while the thumb is dragged is a move; the change comes when the drag ends.
void ConnectSlider(xEventHandle& sink, KivObject* obj) {
  auto* so = qobject_cast<KivSliderObject*>(obj);
  if (!so) return;
  QSlider* slider = so->Slider();
  sink.xSlider = slider;
  QPointer<xEventHandle> s = &sink;
  // Shared by the pressed and released handlers below, which outlive this call.
  auto pressedAt = std::make_shared<int>(slider->value());
  // Keys, clicks on the groove and values set by the program come through here; changes during a
  // drag are held back until the release.
  QObject::connect(slider, &QSlider::valueChanged, &sink, [s, slider](int) {
    if (s && !slider->isSliderDown()) s->Plain(QStringLiteral("スライダ"), QStringLiteral("が変化"));
  });
  QObject::connect(slider, &QSlider::sliderPressed, &sink, [slider, pressedAt] { *pressedAt = slider->value(); });
  // A drag from 3 to 7 gives moves and then one change; a drag that returns to 3 gives moves only.
  QObject::connect(slider, &QSlider::sliderReleased, &sink, [s, slider, pressedAt] {
    if (s && slider->value() != *pressedAt) s->Plain(QStringLiteral("スライダ"), QStringLiteral("が変化"));
  });
  QObject::connect(slider, &QSlider::sliderMoved, &sink, [s](int) {
    if (s) s->Plain(QStringLiteral("スライダ"), QStringLiteral("を移動"));
  });
  new SliderClicks(&sink, slider);
}

}  // namespace kiv
