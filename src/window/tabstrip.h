// The tab strip a program adds at run time: a QTabBar in a container with the
// inner frame the tabs enclose. A tab's key (made by the strip's list
// setting) is its tab data; tabs added one by one have none.
#pragma once
#include <QFrame>
#include <QTabBar>

#include "window/kivobject.h"

namespace kiv {

// A tab bar that says when the user picked a tab (a click on a tab, a key that moved the selection).
class KivTabBar : public QTabBar {
  Q_OBJECT
 public:
  using QTabBar::QTabBar;
  // The position (from 1) of the tab with that key, keys compared as names; 0 none.
  int IndexOfKey(const QString& key) const;
  QString KeyAt(int i) const { return tabData(i).toString(); }

 signals:
  void UserPicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class KivTabStrip : public QWidget {
  Q_OBJECT
 public:
  explicit KivTabStrip(QWidget* parent);
  KivTabBar* Bar() const { return bar_; }
  // The inner area, in the strip's own pixels.
  QRect Inner() const { return inner_->geometry(); }
  int Placement() const { return placement_; }
  void SetPlacement(int p);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void Arrange();
  KivTabBar* bar_;
  QFrame* inner_;
  int placement_ = 0;
};

class KivTabStripObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Placement READ Placement WRITE SetPlacement)
  Q_PROPERTY(int Style READ Style WRITE SetStyle)
  Q_PROPERTY(bool Separators MEMBER separators)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)

 public:
  KivTabStripObject(KivTabStrip* strip, const QString& controlName, int index, KivWindow* window);
  KivTabStrip* Strip() const { return qobject_cast<KivTabStrip*>(Widget()); }
  KivTabBar* Bar() const { return Strip()->Bar(); }
  int Placement() const { return Strip()->Placement(); }
  void SetPlacement(int p) { Strip()->SetPlacement(p); }
  int Style() const { return style_; }
  void SetStyle(int s);
  // The inner area in the strip's container: top, left, height, width.
  double ClientEdge(int i) const;

  Q_INVOKABLE void ClearItems();
  Q_INVOKABLE bool RemoveItemAt(int n);

  bool separators = false;
  int oleDropMode = 0;

 private:
  int style_ = 0;
};

KivObject* MakeTabStrip(KivWindow* window, QWidget* parent, const QString& controlName, int index);
class xEventHandle;
void ConnectTabStrip(xEventHandle& sink, KivObject* obj);
struct FamilyEventSpec;
extern const FamilyEventSpec kTabStripEvents;

}  // namespace kiv
