#include "window/statusbar.h"

#include <QDateTime>
#include <QLabel>

#include "engine/core.h"
#include "window/docking.h"

namespace kiv {

namespace {

bool FollowsClock(int style) { return style == 5 || style == 6; }

}  // namespace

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

KivStatusBar::KivStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, &KivStatusBar::Tick);
}

const StatusPanelData& KivStatusBar::At(int n) const {
  if (n < 1 || n > panels_.size()) Fail(QStringLiteral("no such panel"));
  return panels_[n - 1].data;
}

double KivStatusBar::ShownWidth(int n) const {
  const Slot& s = panels_.at(n - 1);
  return s.data.autoSize != 0 && s.label->isVisible() ? s.label->width() : s.data.width;
}

void KivStatusBar::Append(const StatusPanelData& data) {
  Slot s;
  s.data = data;
  s.label = new QLabel(this);
  panels_.append(s);
  addWidget(s.label);
  Show(int(panels_.size()));
}

bool KivStatusBar::RemoveAt(int n) {
  if (n < 1 || n > panels_.size()) return false;
  QLabel* label = panels_.takeAt(n - 1).label;
  removeWidget(label);
  label->deleteLater();
  Tick();
  return true;
}

void KivStatusBar::Clear() {
  while (!panels_.isEmpty()) RemoveAt(int(panels_.size()));
}

void KivStatusBar::SetPanel(int n, const StatusPanelData& d) {
  At(n);
  if (d.style < 0 || d.style > 7 || d.bevel < 0 || d.bevel > 2 || d.autoSize < 0 || d.autoSize > 2 ||
      d.alignment < 0 || d.alignment > 2 || d.width < 0 || d.minWidth < 0)
    Fail(QStringLiteral("the panel refused the value"));
  panels_[n - 1].data = d;
  Show(n);
}

void KivStatusBar::Show(int n) {
  Slot& s = panels_[n - 1];
  const StatusPanelData& d = s.data;
  QLabel* l = s.label;
  l->setText(PanelDisplayText(d));
  l->setFrameShape(d.bevel == 0 ? QFrame::NoFrame : QFrame::Panel);
  l->setFrameShadow(d.bevel == 2 ? QFrame::Raised : QFrame::Sunken);
  const Qt::Alignment across = d.alignment == 1 ? Qt::AlignHCenter : d.alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
  l->setAlignment(across | Qt::AlignVCenter);
  const int minimum = int(d.minWidth);
  if (d.autoSize == 0) {
    l->setFixedWidth(int(d.width));
  } else {
    l->setMinimumWidth(d.autoSize == 2 ? qMax(minimum, l->sizeHint().width()) : minimum);
    l->setMaximumWidth(d.autoSize == 2 ? l->minimumWidth() : QWIDGETSIZE_MAX);
  }
  // only a panel that shares the free width stretches: QStatusBar takes the stretch when the panel goes in
  const int stretch = d.autoSize == 1 ? 1 : 0;
  if (stretch != s.stretch) {
    removeWidget(l);
    insertWidget(n - 1, l, stretch);
    s.stretch = stretch;
  }
  Tick();
}

void KivStatusBar::Tick() {
  bool clock = false;
  for (const Slot& s : panels_) {
    if (!FollowsClock(s.data.style)) continue;
    clock = true;
    s.label->setText(PanelDisplayText(s.data));
  }
  if (clock && !clock_.isActive()) clock_.start();
  if (!clock) clock_.stop();
}

KivStatusBarObject::KivStatusBarObject(KivStatusBar* bar, const QString& controlName, int index, KivWindow* window)
    : KivControlObject(bar, controlName, index, window) {}

int KivStatusBarObject::Align() const { return DockOf(this); }

void KivStatusBarObject::SetAlign(int edge) {
  KivStatusBar* bar = Bar();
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
  return obj;
}

}  // namespace kiv
