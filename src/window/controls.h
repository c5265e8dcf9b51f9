// The facades of the template's control families, each with the members its
// kind has under the language's names.
#pragma once
#include <QAbstractButton>
#include <QAction>
#include <QTimer>

#include "window/docking.h"
#include "window/kivobject.h"

namespace kiv {

// Buttons, labels, check boxes, option buttons and frames: a caption.
class KivCaptionObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
 public:
  using KivStyledObject::KivStyledObject;
  QString Caption() const;
  void SetCaption(const QString& c);
};

class KivButtonObject : public KivCaptionObject {
  Q_OBJECT
  Q_PROPERTY(int Style READ Style WRITE SetStyle)
  Q_PROPERTY(qint32 BackColor READ BackColor WRITE SetBackColor)
  Q_PROPERTY(qint32 MaskColor READ MaskColor WRITE SetMaskColor)
  Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE SetUseMaskColor)
 public:
  using KivCaptionObject::KivCaptionObject;
  int Style() const { return style_; }
  void SetStyle(int s);
  // a standard button keeps its colour for the time it turns graphical
  qint32 BackColor() const;
  void SetBackColor(qint32 c);
  qint32 MaskColor() const { return maskColor_; }
  void SetMaskColor(qint32 c);
  bool UseMaskColor() const { return useMaskColor_; }
  void SetUseMaskColor(bool on);

 private:
  int style_ = 0;  // 1: graphical (a picture or background of its own)
  qint32 maskColor_ = 0xC0C0C0;
  bool useMaskColor_ = false;
};

class KivLabelObject : public KivCaptionObject {
  Q_OBJECT
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int BackStyle READ BackStyle WRITE SetBackStyle)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
 public:
  using KivCaptionObject::KivCaptionObject;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  int BackStyle() const { return Widget()->autoFillBackground() ? 1 : 0; }
  void SetBackStyle(int s) { Widget()->setAutoFillBackground(s != 0); }
  int oleDropMode = 0;

 private:
  bool autoSize_ = false;
};

class KivCheckObject : public KivCaptionObject {
  Q_OBJECT
  Q_PROPERTY(int Value READ Value WRITE SetValue)
 public:
  using KivCaptionObject::KivCaptionObject;
  int Value() const;
  void SetValue(int v);
};

class KivOptionObject : public KivCaptionObject {
  Q_OBJECT
  Q_PROPERTY(bool Value READ Value WRITE SetValue)
 public:
  using KivCaptionObject::KivCaptionObject;
  bool Value() const;
  void SetValue(bool v);
};

// One-line and multi-line text boxes.
class KivTextObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(bool MultiLine READ MultiLine)
  Q_PROPERTY(int ScrollBars READ ScrollBars WRITE SetScrollBars)
  Q_PROPERTY(bool HideSelection MEMBER hideSelection)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
 public:
  using KivStyledObject::KivStyledObject;
  QString Text() const;
  void SetText(const QString& t);
  bool MultiLine() const;
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int s);
  bool hideSelection = true;
  int oleDropMode = 0;

 private:
  int scrollBars_ = 0;
};

class KivComboObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(int Style READ Style)
 public:
  using KivStyledObject::KivStyledObject;
  QString Text() const;
  void SetText(const QString& t);
  int Style() const;
};

class KivListObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(bool IntegralHeight MEMBER integralHeight)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
 public:
  using KivStyledObject::KivStyledObject;
  bool integralHeight = true;
  int oleDropMode = 0;
};

class KivScrollObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Value READ Value WRITE SetValue)
  Q_PROPERTY(int LargeChange READ LargeChange WRITE SetLargeChange)
  Q_PROPERTY(int SmallChange READ SmallChange WRITE SetSmallChange)
 public:
  using KivControlObject::KivControlObject;
  int Min() const;
  void SetMin(int v);
  int Max() const;
  void SetMax(int v);
  int Value() const;
  void SetValue(int v);
  int LargeChange() const;
  void SetLargeChange(int v);
  int SmallChange() const;
  void SetSmallChange(int v);
};

class KivPictureObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(bool AutoRedraw MEMBER autoRedraw)
  Q_PROPERTY(bool AutoSize MEMBER autoSize)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
  Q_PROPERTY(int ScaleMode MEMBER scaleMode)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
  Q_PROPERTY(int Align READ Align WRITE SetAlign)
  Q_PROPERTY(qint32 FillColor MEMBER fillColor)
 public:
  using KivStyledObject::KivStyledObject;
  int Align() const { return DockOf(this); }
  void SetAlign(int edge) { SetDock(this, edge); }
  qint32 fillColor = 0;
  int BorderStyle() const;
  void SetBorderStyle(int s);
  bool autoRedraw = false;
  bool autoSize = false;
  int scaleMode = 3;  // pixels
  int oleDropMode = 0;
};

// Windowless pictures: no font, no colours.
class KivImageObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
 public:
  using KivControlObject::KivControlObject;
  bool Stretch() const;
  void SetStretch(bool s);
  int oleDropMode = 0;
};

class KivShapeObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Shape READ Shape WRITE SetShape)
  Q_PROPERTY(qint32 BorderColor READ BorderColor WRITE SetBorderColor)
 public:
  using KivControlObject::KivControlObject;
  int Shape() const;
  void SetShape(int s);
  qint32 BorderColor() const;
  void SetBorderColor(qint32 c);
};

// A line is placed by its ends, not by Left and Top.
class KivLineObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(int X1 READ X1 WRITE SetX1)
  Q_PROPERTY(int Y1 READ Y1 WRITE SetY1)
  Q_PROPERTY(int X2 READ X2 WRITE SetX2)
  Q_PROPERTY(int Y2 READ Y2 WRITE SetY2)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(qint32 BorderColor READ BorderColor WRITE SetBorderColor)
 public:
  using KivObject::KivObject;
  int X1() const;
  int Y1() const;
  int X2() const;
  int Y2() const;
  void SetX1(int v);
  void SetY1(int v);
  void SetX2(int v);
  void SetY2(int v);
  bool Visible() const { return !Widget()->isHidden(); }
  void SetVisible(bool v) { Widget()->setVisible(v); }
  qint32 BorderColor() const;
  void SetBorderColor(qint32 c);
};

class KivDriveListObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Drive READ Drive WRITE SetDrive)
 public:
  using KivStyledObject::KivStyledObject;
  QString Drive() const;
  void SetDrive(const QString& d);
};

class KivFolderListObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Path READ Path WRITE SetPath)
 public:
  using KivStyledObject::KivStyledObject;
  QString Path() const;
  void SetPath(const QString& p);
};

// A timer: an interval of 0 never fires (a QTimer of 0 would fire at once and
// without end), so the QTimer runs only while Enabled and Interval > 0.
class KivTimerObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
 public:
  KivTimerObject(QTimer* timer, const QString& controlName, int index, KivWindow* window);
  QTimer* Timer() const { return qobject_cast<QTimer*>(parent()); }
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Busy = false;  // its procedure runs: its further ticks are dropped

 private:
  void Apply();
  int interval_ = 0;
  bool enabled_ = true;
};

// The anchor of the window's menu bar: a hidden entry of its own.
class KivMenuAnchorObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
 public:
  using KivObject::KivObject;
  QAction* Action() const { return qobject_cast<QAction*>(parent()); }
  QString Caption() const { return Action()->text(); }
  void SetCaption(const QString& c) { Action()->setText(c); }
  bool Visible() const { return Action()->isVisible(); }
  void SetVisible(bool v) { Action()->setVisible(v); }
};

}  // namespace kiv
