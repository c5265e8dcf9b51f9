// The toolbar a program adds at run time: a strip of buttons keyed by their
// captions, docked to a side of its window (vertical at the left and right).
// Button styles: 0 plain, 1 check, 2 one of an exclusive run of group
// buttons, 3 separator, 4 an empty gap, 5 a button with a drop-down menu.
#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include "window/imagelist.h"
#include "window/kivobject.h"

class QAction;
class QActionGroup;

namespace kiv {


struct ToolButtonData {
  QString caption;
  QString key;
  QString toolTip;
  QString description;
  QString tag;
  int style = 0;
  int image = 0;  // from 1 in the toolbar's image list; 0 none
  bool value = false;
  bool enabled = true;
  bool visible = true;
};

class KivToolbar : public QToolBar {
  Q_OBJECT
 public:
  explicit KivToolbar(QWidget* parent);

  int Count() const { return int(buttons_.size()); }
  // Buttons count from 1; a position out of range fails.
  ToolButtonData& At(int n);
  // The position of the button with that key (keys compare as names); 0 none.
  int IndexOfKey(const QString& key) const;
  void Append(const ToolButtonData& data);
  bool RemoveAt(int n);
  void Clear();
  // Shows the button's data again after a change (a new style makes a new action).
  void Refresh(int n);

  int Look() const { return look_; }
  void SetLook(int look);
  // The pictures the buttons show by their image index.
  KivImageList* Images() const { return images_; }
  void SetImages(KivImageList* list);

 signals:
  // A button clicked by the user, by its position from 1.
  void ButtonClicked(int n);
  // Its size across the strip may have changed (a button came, the orientation changed).
  void ContentChanged();

 private:
  QAction* MakeAction(const ToolButtonData& d);
  void Apply(QAction* a, const ToolButtonData& d);
  void Regroup();
  struct Slot {
    ToolButtonData data;
    QAction* action = nullptr;
  };
  QList<Slot> buttons_;
  QList<QActionGroup*> groups_;
  int look_ = 0;
  QPointer<KivImageList> images_;
};

// The facade: the docking side, the strip's look and the members the
// toolbar settings and the item commands use.
class KivToolbarObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Align READ Align WRITE SetAlign)
  Q_PROPERTY(int Style READ Style WRITE SetStyle)
  Q_PROPERTY(int TextAlignment READ TextAlignment WRITE SetTextAlignment)
  Q_PROPERTY(int Appearance MEMBER appearance)
  Q_PROPERTY(bool Wrappable MEMBER wrappable)
  Q_PROPERTY(qint32 MaskColor READ MaskColor WRITE SetMaskColor)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)

 public:
  KivToolbarObject(KivToolbar* bar, const QString& controlName, int index, KivWindow* window);
  KivToolbar* Bar() const { return qobject_cast<KivToolbar*>(Widget()); }
  int Align() const;
  void SetAlign(int edge);
  int Style() const { return Bar()->Look(); }
  void SetStyle(int s) { Bar()->SetLook(s); }
  int TextAlignment() const;
  void SetTextAlignment(int a);
  // The see-through colour of the toolbar's pictures (kept until it has an image list).
  qint32 MaskColor() const;
  void SetMaskColor(qint32 c);
  // The button the last click (or 情報) names; 0 none.
  int SelectedButton() const;

  Q_INVOKABLE void ClearItems() { Bar()->Clear(); }
  Q_INVOKABLE bool RemoveItemAt(int n) { return Bar()->RemoveAt(n); }

  int appearance = 1;
  bool wrappable = true;
  int oleDropMode = 0;

 private:
  void FitAcross();
  qint32 maskColor_ = 0x008080;  // RGB(128, 128, 0), as image lists start
};

// The position of a picture in the toolbar's image list, loaded on first use; 0 none.
int ToolbarPictureIndex(KivToolbarObject* toolbar, const QString& spec);

// The class row's factory and sink connector.
KivObject* MakeToolbar(KivWindow* window, QWidget* parent, const QString& controlName, int index);
class xEventHandle;
void ConnectToolbar(xEventHandle& sink, KivObject* obj);
// No focus or key events: mouse and drops only.
struct FamilyEventSpec;
extern const FamilyEventSpec kToolbarEvents;

}  // namespace kiv
