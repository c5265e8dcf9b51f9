// The facades of the template's control families, each with the members its
// kind has under the language's names.
#pragma once
#include <QAbstractButton>
#include <QAction>
#include <QTimer>

#include "window/docking.h"
#include "window/drawattrs.h"
#include "window/kivobject.h"
#include "window/picture.h"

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
  Q_PROPERTY(kiv::KivPicture Picture READ Picture WRITE SetPicture)
  Q_PROPERTY(bool Default READ Default WRITE SetDefault)
  Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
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
  // shown on the graphical face only
  KivPicture Picture() const { return picture_; }
  void SetPicture(const KivPicture& p);
  // One button of a window is pressed by Enter and one by Esc: setting one
  // clears the window's others.
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);

 private:
  int style_ = 0;  // 1: graphical (a picture or background of its own)
  qint32 maskColor_ = 0xC0C0C0;
  bool useMaskColor_ = false;
  KivPicture picture_;
  bool default_ = false;
  bool cancel_ = false;
};

// The button of the window that Enter (or Esc) presses; none when no button has it.
KivButtonObject* DialogButtonOf(const KivWindow* window, bool enter);

class KivLabelObject : public KivCaptionObject {
  Q_OBJECT
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int BackStyle READ BackStyle WRITE SetBackStyle)
  Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
  Q_PROPERTY(bool UseMnemonic READ UseMnemonic WRITE SetUseMnemonic)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
 public:
  using KivCaptionObject::KivCaptionObject;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  int BackStyle() const { return Widget()->autoFillBackground() ? 1 : 0; }
  void SetBackStyle(int s) { Widget()->setAutoFillBackground(s != 0); }
  // 0 left, 1 right, 2 centre
  int Alignment() const { return alignment_; }
  void SetAlignment(int a);
  // an "&" of the caption underlines the key after it ("&&" is one "&")
  bool UseMnemonic() const { return useMnemonic_; }
  void SetUseMnemonic(bool on);
  bool WordWrap() const;
  void SetWordWrap(bool on);
  // the caption as the program wrote it; the label shows it with its access key drawn
  QString RawCaption() const { return caption_; }
  void SetRawCaption(const QString& c);
  int oleDropMode = 0;

 private:
  void ShowCaption();
  bool autoSize_ = false;
  int alignment_ = 0;
  bool useMnemonic_ = true;
  QString caption_;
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

// One-line and multi-line text boxes. A multi-line box holds its text with
// CR LF line ends, and its positions count them as two, as 内容 does.
class KivTextObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(bool MultiLine READ MultiLine)
  Q_PROPERTY(int ScrollBars READ ScrollBars WRITE SetScrollBars)
  Q_PROPERTY(bool HideSelection MEMBER hideSelection)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
  Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE SetPasswordChar)
  Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
  Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
  Q_PROPERTY(int IMEMode READ IMEMode WRITE SetIMEMode)
  Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart)
  Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength)
  Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
 public:
  using KivStyledObject::KivStyledObject;
  QString Text() const;
  void SetText(const QString& t);
  bool MultiLine() const;
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int s);
  // one character; empty: none
  QString PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(const QString& c);
  // what the user may type; 0: no limit
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  // the user cannot change the text; the program still can
  bool Locked() const;
  void SetLocked(bool on);
  // 0 … 8; only 3 (no input method) changes the box
  int IMEMode() const { return imeMode_; }
  void SetIMEMode(int mode);
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  void SetSelText(const QString& t);
  bool Modified() const;
  void SetModified(bool on);
  // the lines as shown (a wrapping box's wrapped lines), counted from 1
  int LineCount() const;
  int FirstShownLine() const;
  // the line holding the caret, whole
  QString CaretLineText() const;
  // the line and column (from 1) where the selection starts
  void SelectionStartPlace(int& line, int& column) const;
  bool Wraps() const;
  // A one-line box becomes a multi-line one in place: the same object, name,
  // place, text and switches.
  void SetWraps(bool on);
  bool hideSelection = true;
  int oleDropMode = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BecomeMultiLine();
  bool RefusesTyping(QObject* watched, QEvent* e) const;
  int scrollBars_ = 0;
  QString passwordChar_;
  int maxLength_ = 0;
  int imeMode_ = 0;
};

// The items of a list box or combo box (FillListItems fills them).
class KivItemListObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(int ListCount READ ListCount)
  Q_PROPERTY(int ListIndex READ ListIndex WRITE SetListIndex)
  Q_PROPERTY(bool Sorted READ Sorted)
  Q_PROPERTY(int MultiSelect READ MultiSelect)
 public:
  using KivStyledObject::KivStyledObject;
  virtual int ListCount() const = 0;
  // -1: none selected
  virtual int ListIndex() const = 0;
  virtual void SetListIndex(int i) = 0;
  virtual bool Sorted() const { return false; }
  virtual int MultiSelect() const { return 0; }
  virtual QStringList Items() const = 0;
  // The rows selected, in list order; and selecting the rows given, others cleared.
  virtual QList<int> SelectedRows() const = 0;
  virtual void SelectRows(const QList<int>& rows) = 0;
};

class KivComboObject : public KivItemListObject {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(int Style READ Style)
 public:
  using KivItemListObject::KivItemListObject;
  QString Text() const;
  void SetText(const QString& t);
  int Style() const;
  int ListCount() const override;
  int ListIndex() const override;
  void SetListIndex(int i) override;
  QStringList Items() const override;
  QList<int> SelectedRows() const override;
  void SelectRows(const QList<int>& rows) override;
};

class KivListObject : public KivItemListObject {
  Q_OBJECT
  Q_PROPERTY(bool IntegralHeight MEMBER integralHeight)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
 public:
  // The list measures each row once (KivRowSizeDelegate), and none but the
  // first while all its rows are plain short text (KivPlainRows).
  KivListObject(QObject* target, const QString& controlName, int index, KivWindow* window);
  int ListCount() const override;
  int ListIndex() const override;
  void SetListIndex(int i) override;
  bool Sorted() const override;
  int MultiSelect() const override;
  QStringList Items() const override;
  QList<int> SelectedRows() const override;
  void SelectRows(const QList<int>& rows) override;
  bool integralHeight = true;
  int oleDropMode = 0;
};

// Min above Max runs the bar backwards; Value stays between the two.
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

 private:
  void ApplyRange();
  int min_ = 0;
  int max_ = 32767;
};

class KivPictureObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE SetAutoRedraw)
  Q_PROPERTY(bool AutoSize MEMBER autoSize)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
  Q_PROPERTY(int ScaleMode READ ScaleMode WRITE SetScaleMode)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
  Q_PROPERTY(int Align READ Align WRITE SetAlign)
  Q_PROPERTY(qint32 FillColor MEMBER fillColor)
  Q_PROPERTY(kiv::KivPicture Picture READ Picture WRITE SetPicture)
 public:
  using KivStyledObject::KivStyledObject;
  int Align() const { return DockOf(this); }
  void SetAlign(int edge) { SetDock(this, edge); }
  qint32 fillColor = 0;
  // A border is 0 none or 1 a single line; any other style is refused.
  int BorderStyle() const;
  void SetBorderStyle(int s);
  // a program picture box keeps them with its picture; a plug-in's host panel here
  bool AutoRedraw() const;
  void SetAutoRedraw(bool on);
  int ScaleMode() const;
  void SetScaleMode(int mode);
  // The background picture: the drawing starts again from it; an auto-sizing
  // box takes its size.
  KivPicture Picture() const { return picture_; }
  void SetPicture(const KivPicture& p);
  bool autoSize = false;
  int oleDropMode = 0;

 private:
  DrawingAttributes* Attributes() const;
  mutable DrawingAttributes own_;
  KivPicture picture_;
};

// Windowless pictures: no font, no colours.
class KivImageObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
  Q_PROPERTY(int OLEDropMode MEMBER oleDropMode)
  Q_PROPERTY(kiv::KivPicture Picture READ Picture WRITE SetPicture)
 public:
  using KivControlObject::KivControlObject;
  bool Stretch() const;
  void SetStretch(bool s);
  int oleDropMode = 0;
  // Without Stretch the image takes the picture's size.
  KivPicture Picture() const { return picture_; }
  void SetPicture(const KivPicture& p);

 private:
  KivPicture picture_;
};

class KivShapeObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(int Shape READ Shape WRITE SetShape)
  Q_PROPERTY(qint32 BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
 public:
  using KivControlObject::KivControlObject;
  // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square
  int Shape() const;
  void SetShape(int s);
  qint32 BorderColor() const;
  void SetBorderColor(qint32 c);
  int BorderWidth() const;
  void SetBorderWidth(int w);
  // 0 no line, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 solid inside
  int BorderStyle() const;
  void SetBorderStyle(int s);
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

// The mount roots, "/" first; C (c:, c:\) is "/".
class KivDriveListObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Drive READ Drive WRITE SetDrive)
  Q_PROPERTY(int ListCount READ ListCount)
  Q_PROPERTY(int ListIndex READ ListIndex WRITE SetListIndex)
 public:
  using KivStyledObject::KivStyledObject;
  QString Drive() const;
  // false: no such drive (the list stays)
  bool SelectDrive(const QString& d);
  void SetDrive(const QString& d) { SelectDrive(d); }
  int ListCount() const;
  int ListIndex() const;
  void SetListIndex(int i);
};

// ListIndex -1 is the open folder, -2 its parent and so on up; 0 and above its subfolders.
class KivFolderListObject : public KivStyledObject {
  Q_OBJECT
  Q_PROPERTY(QString Path READ Path WRITE SetPath)
  Q_PROPERTY(int ListCount READ ListCount)
  Q_PROPERTY(int ListIndex READ ListIndex WRITE SetListIndex)
 public:
  using KivStyledObject::KivStyledObject;
  QString Path() const;
  void SetPath(const QString& p);
  int ListCount() const;
  int ListIndex() const;
  void SetListIndex(int i);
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
