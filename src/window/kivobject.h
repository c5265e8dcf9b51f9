// The facade of every program object: a serial id, the control name of its
// family (Command1, ExLV3; empty for objects without a control), its index in
// the family and its window. Members are Q_PROPERTYs under the names the
// language's settings use; a member an object lacks is indexOfProperty < 0.
#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

namespace kiv {

class KivWindow;

class KivObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Index READ Index)
  Q_PROPERTY(QString Tag READ Tag WRITE SetTag)

 public:
  // `controlName` is the family (Command1 …); `target` the Qt object behind it,
  // which becomes the facade's parent.
  KivObject(QObject* target, const QString& controlName, int index, KivWindow* window);
  ~KivObject() override;

  quint64 Id() const { return id_; }
  const QString& ControlName() const { return controlName_; }
  int Index() const { return index_; }
  KivWindow* Window() const;
  QWidget* Widget() const { return qobject_cast<QWidget*>(parent()); }
  // The window itself, for the facade of a window.
  virtual KivWindow* AsWindow() const { return nullptr; }

  QString Tag() const { return tag_; }
  void SetTag(const QString& t) { tag_ = t; }

  // True when the object has the member (a Q_PROPERTY of that name).
  bool HasMember(const char* name) const;
  // Moves the facade to another owner; ObjectOf finds it there at once.
  void setParent(QObject* owner);

 private:
  void LeaveOwner();
  quint64 id_;
  QString controlName_;
  int index_;
  // held as a plain object: a window being destroyed is no longer a KivWindow,
  // and its controls may still be asked for it meanwhile (Window() is null then)
  QPointer<QObject> window_;
  QString tag_;
};

// The facade of the object behind a widget: the widget's own, or the nearest
// one of its parents.
KivObject* ObjectOf(QObject* o);

// A control placed on its container: position and size in the container's
// scale (pixels on a window or picture box, twips in a frame or toolbar), the
// object's own visibility, enabled state, tab order, tip and z-order.
class KivControlObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(double Left READ Left WRITE SetLeft)
  Q_PROPERTY(double Top READ Top WRITE SetTop)
  Q_PROPERTY(double Width READ Width WRITE SetWidth)
  Q_PROPERTY(double Height READ Height WRITE SetHeight)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
  Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE SetToolTipText)

 public:
  KivControlObject(QObject* target, const QString& controlName, int index, KivWindow* window);
  double Left() const { return Edge(0); }
  double Top() const { return Edge(1); }
  double Width() const { return Edge(2); }
  double Height() const { return Edge(3); }
  void SetLeft(double v) { SetEdge(0, v); }
  void SetTop(double v) { SetEdge(1, v); }
  void SetWidth(double v) { SetEdge(2, v); }
  void SetHeight(double v) { SetEdge(3, v); }
  // Left, top, width and height in one geometry change: one resize, one procedure.
  void Move(double left, double top, double width, double height);
  // True inside a frame or a toolbar, whose members are twips.
  bool InTwips() const;
  // the object's own flag: a control of a hidden window is still Visible
  bool Visible() const { return !Widget()->isHidden(); }
  void SetVisible(bool v);
  bool Enabled() const { return Widget()->isEnabled(); }
  void SetEnabled(bool v) { Widget()->setEnabled(v); }
  // The place in its window's one tab order; setting it renumbers the others.
  int TabIndex() const;
  void SetTabIndex(int v);
  qint64 TabKey() const { return tabKey_; }
  void SetTabKey(qint64 k) { tabKey_ = k; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on);
  QString ToolTipText() const { return Widget()->toolTip(); }
  void SetToolTipText(const QString& t) { Widget()->setToolTip(t); }
  // 0 to the front, 1 to the back
  Q_INVOKABLE void ZOrder(int position);

 private:
  double Edge(int i) const;
  void SetEdge(int i, double v);
  // The twips last written in a twips container: reads give them back while
  // the widget still stands at their pixels.
  double twips_[4] = {0, 0, 0, 0};
  bool twipsKept_[4] = {false, false, false, false};
  qint64 tabKey_;
  bool tabStop_ = true;
  Qt::FocusPolicy focusPolicy_ = Qt::StrongFocus;
};

// A control with a font and colours of its own.
class KivStyledObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(qint32 BackColor READ BackColor WRITE SetBackColor)
  Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE SetForeColor)
  Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
  Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
  Q_PROPERTY(bool FontBold READ FontBold WRITE SetFontBold)
  Q_PROPERTY(bool FontItalic READ FontItalic WRITE SetFontItalic)
  Q_PROPERTY(QFont Font READ Font WRITE SetFont)
  Q_PROPERTY(int Charset MEMBER charset)

 public:
  using KivControlObject::KivControlObject;
  qint32 BackColor() const;
  void SetBackColor(qint32 c);
  qint32 ForeColor() const;
  void SetForeColor(qint32 c);
  QString FontName() const { return Widget()->font().family(); }
  void SetFontName(const QString& n);
  double FontSize() const { return Widget()->font().pointSizeF(); }
  void SetFontSize(double s);
  bool FontBold() const { return Widget()->font().bold(); }
  void SetFontBold(bool b);
  bool FontItalic() const { return Widget()->font().italic(); }
  void SetFontItalic(bool b);
  QFont Font() const { return Widget()->font(); }
  void SetFont(const QFont& f) { Widget()->setFont(f); }
  int charset = 128;  // read back only: Qt picks the script itself
};

// Colour numbers of the language: red in the low byte.
qint32 ColorNumberOf(const QColor& c);
QColor ColorOfNumber(qint32 n);

}  // namespace kiv
