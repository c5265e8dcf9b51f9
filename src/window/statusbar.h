// The status bar a program adds at run time: text panels along the bottom of
// its window, painted here. Panel styles 0 text, 1 caps lock, 2 num lock,
// 3 insert, 4 scroll lock, 5 time, 6 date, 7 kana lock; time and date follow
// a one-second clock. A lock panel shows its key's name, greyed while the
// keyboard's light is off where the display tells it (X11), plain where it
// cannot be known (offscreen, and the insert key, which has no light).
#pragma once
#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "window/kivobject.h"

namespace kiv {

struct StatusPanelData {
  QString text;
  int style = 0;
  double width = 96;     // pixels
  double minWidth = 96;
  int bevel = 1;         // 0 none, 1 inset, 2 raised
  int autoSize = 0;      // 0 fixed, 1 a share of the free width, 2 the width of its text
  int alignment = 0;     // 0 left, 1 centre, 2 right
};

class KivStatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit KivStatusBar(QWidget* parent);
  int Count() const { return int(panels_.size()); }
  // Panels count from 1; a position out of range fails.
  const StatusPanelData& At(int n) const;
  // A fixed panel's given width, else the width it takes across the bar now.
  double ShownWidth(int n) const;
  void Append(const StatusPanelData& data);
  bool RemoveAt(int n);
  void Clear();
  // A value the panel cannot take fails and leaves the panel as it was.
  void SetPanel(int n, const StatusPanelData& data);
  // Where each panel stands on the bar, in order, in pixels.
  QList<QRect> PanelRects() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  // Keeps the bar above the other controls of its container.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int PanelWidth(const StatusPanelData& d) const;
  void Changed();
  void Tick();
  void ReadLights();
  QList<StatusPanelData> panels_;
  QList<int> lights_;  // per panel: 1 on, 0 off, -1 not a lock key or not known
  QTimer clock_;
  QTimer lightPoll_;
};

// The text a panel of that style shows (the time and date as of now).
QString PanelDisplayText(const StatusPanelData& d);

class KivStatusBarObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Align READ Align WRITE SetAlign)

 public:
  KivStatusBarObject(KivStatusBar* bar, const QString& controlName, int index, KivWindow* window);
  KivStatusBar* Bar() const { return qobject_cast<KivStatusBar*>(Widget()); }
  int Align() const;
  void SetAlign(int edge);

  Q_INVOKABLE void ClearItems() { Bar()->Clear(); }
  Q_INVOKABLE bool RemoveItemAt(int n) { return Bar()->RemoveAt(n); }
};

KivObject* MakeStatusBar(KivWindow* window, QWidget* parent, const QString& controlName, int index);

}  // namespace kiv
