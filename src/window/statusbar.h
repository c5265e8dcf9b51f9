// The status bar a program adds at run time: text panels along the bottom of
// its window. Panel styles 0 text, 1 caps lock, 2 num lock, 3 insert, 4 scroll
// lock, 5 time, 6 date, 7 kana lock; time and date follow a one-second timer,
// and the lock panels show the key's name (its state cannot be read here).
#pragma once
#include <QList>
#include <QStatusBar>
#include <QTimer>

#include "window/kivobject.h"

class QLabel;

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

class KivStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit KivStatusBar(QWidget* parent);
  int Count() const { return int(panels_.size()); }
  // Panels count from 1; a position out of range fails.
  const StatusPanelData& At(int n) const;
  // The width the panel has on screen when shown, else the width it was given.
  double ShownWidth(int n) const;
  void Append(const StatusPanelData& data);
  bool RemoveAt(int n);
  void Clear();
  // A value the panel cannot take fails and leaves the panel as it was.
  void SetPanel(int n, const StatusPanelData& data);

 private:
  void Show(int n);
  void Tick();
  struct Slot {
    StatusPanelData data;
    QLabel* label = nullptr;
    int stretch = 0;
  };
  QList<Slot> panels_;
  QTimer clock_;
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
