/*
 * Paints a row of panels on a bar that keeps itself above its sibling widgets. Calls that alter
 * the panel list end in Changed, which starts or stops the two timers, reads the lock lights again
 * and asks for a repaint. Each paint works out the layout afresh through PanelRects, so a panel
 * fitted to its text follows the clock without any stored geometry. lights_ runs parallel to
 * panels_, with a negative entry where no light is known.
 */
#include "window/statusbar.h"

#include <algorithm>

#include <QApplication>
#include <QChildEvent>
#include <QDateTime>
#include <QPainter>

#include "engine/core.h"
#include "engine/textkit.h"
#include "platform/x11keys.h"
#include "window/docking.h"

namespace kiv {

namespace {

// The bar's own strip above its panels, the room between two panels, and the
// text's distance from a panel's sides (pixels).
constexpr int kTopStrip = 2;
constexpr int kGap = 2;
constexpr int kPad = 3;
constexpr int kLightPollMs = 250;

bool FollowsClock(int style) { return style == 5 || style == 6; }

// The lock key a panel of that style shows; the insert key (3) has no light.
bool LockKeyOf(int style, LockKey& key) {
  // On false the key stays unset, so callers may read it only after true.
  switch (style) {
    case 1: key = LockKey::Caps; return true;
    case 2: key = LockKey::Num; return true;
    case 4: key = LockKey::Scroll; return true;
    case 7: key = LockKey::Kana; return true;
    default: return false;
  }
}

// The limits are tested before the conversion, since a double too large for an int has no defined
// result: 1e7 gives 1000000.
int Pixels(double v) { return v <= 0 ? 0 : v >= 1e6 ? 1000000 : int(RoundHalfEven(v)); }

Qt::Alignment AlignmentOf(const StatusPanelData& d) {
  const Qt::Alignment across = d.alignment == 1 ? Qt::AlignHCenter : d.alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
  return across | Qt::AlignVCenter;
}

// Bevel 1 is dark above and on the left, so the panel looks sunken; other nonzero values swap the
// colours and it looks raised. The second pair of lines starts one pixel in, to leave the corners
// to the first pair.
void DrawBevel(QPainter& p, const QRect& r, int bevel, const QPalette& pal) {
  if (bevel == 0) return;
  const QColor shade = pal.color(QPalette::Dark), shine = pal.color(QPalette::Light);
  const QColor& topLeft = bevel == 1 ? shade : shine;
  const QColor& bottomRight = bevel == 1 ? shine : shade;
  p.setPen(topLeft);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottomRight);
  p.drawLine(r.bottomLeft() + QPoint(1, 0), r.bottomRight());
  p.drawLine(r.topRight() + QPoint(0, 1), r.bottomRight());
}

}  // namespace

// Serves both measuring and painting, so a fitted panel is as wide as the text it shows. Styles
// other than 1 to 7 show the panel's own text.
QString PanelDisplayText(const StatusPanelData& d) {
  switch (d.style) {
    case 1: return QStringLiteral("CAPS");
    case 2: return QStringLiteral("NUM");
    case 3: return QStringLiteral("INS");
    case 4: return QStringLiteral("SCRL");
    case 5: return QTime::currentTime().toString(QStringLiteral("H:mm"));
    case 6: return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    case 7: return QStringLiteral("KANA");
    default: return d.text;
  }
}

KivStatusBar::KivStatusBar(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background, so paintEvent has to fill the whole bar.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(width(), sizeHint().height());
  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, &KivStatusBar::Tick);
  lightPoll_.setInterval(kLightPollMs);
  connect(&lightPoll_, &QTimer::timeout, this, &KivStatusBar::ReadLights);
  if (!parent) return;
  // The parent reports children added later; the loop below covers those already there. Both are
  // needed for the bar to stay on top.
  parent->installEventFilter(this);
  for (QObject* sibling : parent->children())
    if (sibling != this && sibling->isWidgetType()) sibling->installEventFilter(this);
}

QSize KivStatusBar::sizeHint() const { return QSize(200, fontMetrics().height() + 2 * kPad + kTopStrip); }

// Panels count from 1. The indexing relies on Fail not returning.
const StatusPanelData& KivStatusBar::At(int n) const {
  if (n < 1 || n > panels_.size()) Fail(QStringLiteral("no such panel"));
  return panels_[n - 1];
}

// A panel that fits its text is never narrower than its minimum.
int KivStatusBar::PanelWidth(const StatusPanelData& d) const {
  // The last 2 pixels are the bevel's, one on each side; paintEvent insets the text by the same
  // kPad + 1.
  if (d.autoSize == 2)
    return qMax(Pixels(d.minWidth), fontMetrics().horizontalAdvance(PanelDisplayText(d)) + 2 * kPad + 2);
  // For a panel that shares the free width this is only its minimum, which PanelRects may raise.
  return d.autoSize == 1 ? Pixels(d.minWidth) : Pixels(d.width);
}

// The panels that share the free width take equal parts of it, each at least
// its minimum; a part too small for one panel is taken from the others.
QList<QRect> KivStatusBar::PanelRects() const {
  // With a bar of 300, one fixed panel of 100 and two sharing panels with minimums 150 and 20, the
  // gaps take 4 and 196 remain. An equal part is 98, too small for the first, which keeps 150; the
  // other gets the remaining 46.
  QList<int> widths;
  qint64 taken = qint64(kGap) * qMax(0, int(panels_.size()) - 1);
  QList<int> sharing;
  for (int i = 0; i < panels_.size(); ++i) {
    widths << PanelWidth(panels_[i]);
    if (panels_[i].autoSize == 1) sharing << i;
    else taken += widths.last();
  }
  qint64 free = width() - taken;
  // Taking out one panel changes the part for the rest, so the test starts over after each
  // removal. It ends because the list shrinks. On a bar too narrow for the minimums, panels keep
  // them and the row runs past the right edge.
  for (bool settled = false; !settled && !sharing.isEmpty();) {
    settled = true;
    const qint64 part = free / sharing.size();
    for (int k = 0; k < sharing.size(); ++k) {
      if (widths[sharing[k]] <= part) continue;
      free -= widths[sharing[k]];
      sharing.removeAt(k);
      settled = false;
      break;
    }
  }
  // Dividing by the panels still to be served hands out the remainder too: 100 over three gives
  // 33, 33 and 34.
  for (int k = 0; k < sharing.size(); ++k) {
    const qint64 part = free / (sharing.size() - k);
    widths[sharing[k]] = int(part);
    free -= part;
  }
  QList<QRect> rects;
  // Summed in 64 bits and capped at 1 << 24, as many panels of up to 1000000 pixels could overflow
  // an int.
  qint64 x = 0;
  for (int w : widths) {
    rects << QRect(int(qMin<qint64>(x, 1 << 24)), kTopStrip, w, height() - kTopStrip);
    x += w + kGap;
  }
  return rects;
}

// A fixed panel reports the width it was given, fraction included; the others report their
// laid-out pixels.
double KivStatusBar::ShownWidth(int n) const {
  const StatusPanelData& d = At(n);
  return d.autoSize == 0 ? d.width : PanelRects().at(n - 1).width();
}

void KivStatusBar::Append(const StatusPanelData& data) {
  panels_.append(data);
  Changed();
}

bool KivStatusBar::RemoveAt(int n) {
  if (n < 1 || n > panels_.size()) return false;
  panels_.removeAt(n - 1);
  Changed();
  return true;
}

void KivStatusBar::Clear() {
  panels_.clear();
  Changed();
}

void KivStatusBar::SetPanel(int n, const StatusPanelData& d) {
  // Called for its range test alone. All tests come before the assignment, so a refused value
  // leaves the panel as it was.
  At(n);
  if (d.style < 0 || d.style > 7 || d.bevel < 0 || d.bevel > 2 || d.autoSize < 0 || d.autoSize > 2 ||
      d.alignment < 0 || d.alignment > 2 || d.width < 0 || d.minWidth < 0)
    Fail(QStringLiteral("the panel refused the value"));
  panels_[n - 1] = d;
  Changed();
}

// The clocks run only while a panel needs them: the time, or a light the display reports.
void KivStatusBar::Changed() {
  bool clock = false;
  for (const StatusPanelData& d : panels_) clock = clock || FollowsClock(d.style);
  // Starting a running timer would begin its interval again, so frequent changes could hold back
  // the tick.
  if (clock && !clock_.isActive()) clock_.start();
  if (!clock) clock_.stop();
  // Old entries may belong to other panels now. Emptying the list makes ReadLights store a new
  // one.
  lights_.clear();
  ReadLights();
  const bool known = std::any_of(lights_.begin(), lights_.end(), [](int s) { return s >= 0; });
  if (known && !lightPoll_.isActive()) lightPoll_.start();
  if (!known) lightPoll_.stop();
  update();
}

void KivStatusBar::Tick() { update(); }

void KivStatusBar::ReadLights() {
  QList<int> now;
  for (const StatusPanelData& d : panels_) {
    LockKey key;
    now << (LockKeyOf(d.style, key) ? LockKeyState(key) : -1);
  }
  // Runs at every poll, so it repaints only when a light or the number of panels has changed.
  if (std::equal(now.cbegin(), now.cend(), lights_.cbegin(), lights_.cend())) return;
  lights_ = now;
  update();
}

void KivStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // the system's colours, as the platform's bar has, not the window's background
  const QPalette pal = QApplication::palette();
  p.fillRect(rect(), pal.color(QPalette::Window));
  const QList<QRect> rects = PanelRects();
  for (int i = 0; i < panels_.size(); ++i) {
    const StatusPanelData& d = panels_[i];
    const QRect& r = rects[i];
    if (r.width() <= 0) continue;
    DrawBevel(p, r, d.bevel, pal);
    // Only a light known to be off is greyed; a panel without a known light is drawn like a lit
    // one.
    const bool dark = i < lights_.size() && lights_[i] == 0;
    p.setPen(pal.color(dark ? QPalette::Disabled : QPalette::Active, QPalette::WindowText));
    // Keeps long text off the bevel. The clip is lifted again before the next panel draws its own.
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    p.drawText(r.adjusted(kPad + 1, 1, -kPad - 1, -1), int(AlignmentOf(d) | Qt::TextSingleLine), PanelDisplayText(d));
    p.setClipping(false);
  }
}

// Only watches: it returns false, so events reach their widgets.
bool KivStatusBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parent() && e->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(e)->child();
    if (child != this && child->isWidgetType()) {
      child->installEventFilter(this);
      raise();
    }
  } else if (e->type() == QEvent::ZOrderChange && watched->parent() == parent() &&
             !qobject_cast<KivStatusBar*>(watched)) {
    // two bars give way to each other, or they would raise each other for ever
    raise();
  }
  return false;
}

KivStatusBarObject::KivStatusBarObject(KivStatusBar* bar, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(bar, controlName, index, window) {}

int KivStatusBarObject::Align() const { return DockOf(this); }

void KivStatusBarObject::SetAlign(int edge) {
  KivStatusBar* bar = Bar();
  // The bar goes back to its natural height before it is docked.
  bar->resize(bar->width(), bar->sizeHint().height());
  SetDock(this, edge);
}

// A new bar has one panel that shares the free width, docked at the bottom.
KivObject* MakeStatusBar(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  auto* bar = new KivStatusBar(parent);
  auto* obj = new KivStatusBarObject(bar, controlName, index, window);
  StatusPanelData first;
  first.autoSize = 1;
  bar->Append(first);
  obj->SetAlign(2);
  bar->raise();
  return obj;
}

}  // namespace kiv
