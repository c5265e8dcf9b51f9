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

 private:
  quint64 id_;
  QString controlName_;
  int index_;
  QPointer<KivWindow> window_;
  QString tag_;
};

// The facade of the object behind a widget: the widget's own, or the nearest
// one of its parents.
KivObject* ObjectOf(QObject* o);

// A control placed on its container: position and size in the container's
// scale (pixels on a window), the object's own visibility, enabled state and
// tab order.
class KivControlObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)

 public:
  using KivObject::KivObject;
  int Left() const { return Widget()->x(); }
  int Top() const { return Widget()->y(); }
  int Width() const { return Widget()->width(); }
  int Height() const { return Widget()->height(); }
  void SetLeft(int v) { Widget()->move(v, Widget()->y()); }
  void SetTop(int v) { Widget()->move(Widget()->x(), v); }
  void SetWidth(int v) { Widget()->resize(qMax(0, v), Widget()->height()); }
  void SetHeight(int v) { Widget()->resize(Widget()->width(), qMax(0, v)); }
  // the object's own flag: a control of a hidden window is still Visible
  bool Visible() const { return !Widget()->isHidden(); }
  void SetVisible(bool v) { Widget()->setVisible(v); }
  bool Enabled() const { return Widget()->isEnabled(); }
  void SetEnabled(bool v) { Widget()->setEnabled(v); }
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int v) { tabIndex_ = v; }

 private:
  int tabIndex_ = 0;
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
};

// Colour numbers of the language: red in the low byte.
qint32 ColorNumberOf(const QColor& c);
QColor ColorOfNumber(qint32 n);

}  // namespace kiv
