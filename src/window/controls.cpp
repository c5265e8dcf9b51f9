#include "window/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "window/kivwindow.h"
#include "window/widgets.h"

namespace kiv {

QString KivCaptionObject::Caption() const {
  QWidget* w = Widget();
  if (auto* label = qobject_cast<const KivLabelObject*>(this)) return label->RawCaption();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return QString();
}

void KivCaptionObject::SetCaption(const QString& c) {
  QWidget* w = Widget();
  if (auto* label = qobject_cast<KivLabelObject*>(this)) label->SetRawCaption(c);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(c);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(c);
}

namespace {

// The buttons of a window that can be its Enter or Esc button.
QList<KivButtonObject*> ButtonsOf(const KivWindow* w) {
  QList<KivButtonObject*> buttons;
  if (!w) return buttons;
  for (const char* family : {"Command1", "Command2"})
    for (KivObject* o : w->Elements(QLatin1String(family)))
      if (auto* b = qobject_cast<KivButtonObject*>(o)) buttons << b;
  return buttons;
}

}  // namespace

void KivButtonObject::SetDefault(bool on) {
  if (on)
    for (KivButtonObject* b : ButtonsOf(Window())) b->default_ = false;
  default_ = on;
}

void KivButtonObject::SetCancel(bool on) {
  if (on)
    for (KivButtonObject* b : ButtonsOf(Window())) b->cancel_ = false;
  cancel_ = on;
}

KivButtonObject* DialogButtonOf(const KivWindow* window, bool enter) {
  for (KivButtonObject* b : ButtonsOf(window))
    if (enter ? b->Default() : b->Cancel()) return b;
  return nullptr;
}

void KivLabelObject::SetAutoSize(bool a) {
  autoSize_ = a;
  if (a) Widget()->adjustSize();
}

void KivLabelObject::SetAlignment(int a) {
  if (a < 0 || a > 2) return;
  alignment_ = a;
  const Qt::Alignment across = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  qobject_cast<QLabel*>(Widget())->setAlignment(across | Qt::AlignTop);
}

void KivLabelObject::SetUseMnemonic(bool on) {
  useMnemonic_ = on;
  ShowCaption();
}

bool KivLabelObject::WordWrap() const { return qobject_cast<QLabel*>(Widget())->wordWrap(); }

void KivLabelObject::SetWordWrap(bool on) {
  qobject_cast<QLabel*>(Widget())->setWordWrap(on);
  if (autoSize_) Widget()->adjustSize();
}

void KivLabelObject::SetRawCaption(const QString& c) {
  caption_ = c;
  ShowCaption();
}

// The access key is drawn underlined; the label itself takes no focus.
void KivLabelObject::ShowCaption() {
  auto* l = qobject_cast<QLabel*>(Widget());
  if (!useMnemonic_ || !caption_.contains(u'&')) {
    l->setTextFormat(Qt::PlainText);
    l->setText(caption_);
  } else {
    QString html;
    for (qsizetype i = 0; i < caption_.size(); ++i) {
      const QChar c = caption_.at(i);
      if (c == u'&' && i + 1 < caption_.size()) {
        const QString next = QString(caption_.at(++i)).toHtmlEscaped();
        html += caption_.at(i) == u'&' ? next : QStringLiteral("<u>") + next + QStringLiteral("</u>");
      } else if (c == u'\n') {
        html += QStringLiteral("<br>");
      } else if (c != u'\r') {
        html += QString(c).toHtmlEscaped();
      }
    }
    l->setTextFormat(Qt::RichText);
    l->setText(html);
  }
  if (autoSize_) l->adjustSize();
}

int KivCheckObject::Value() const {
  auto* c = qobject_cast<QCheckBox*>(Widget());
  return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void KivCheckObject::SetValue(int v) {
  auto* c = qobject_cast<QCheckBox*>(Widget());
  c->setTristate(v == 2);
  c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

bool KivOptionObject::Value() const { return qobject_cast<QRadioButton*>(Widget())->isChecked(); }
void KivOptionObject::SetValue(bool v) { qobject_cast<QRadioButton*>(Widget())->setChecked(v); }

QString KivTextObject::Text() const {
  if (auto* l = qobject_cast<QLineEdit*>(Widget())) return l->text();
  if (auto* t = qobject_cast<QPlainTextEdit*>(Widget())) return t->toPlainText();
  return QString();
}

void KivTextObject::SetText(const QString& t) {
  if (auto* l = qobject_cast<QLineEdit*>(Widget())) l->setText(t);
  else if (auto* e = qobject_cast<QPlainTextEdit*>(Widget())) e->setPlainText(t);
}

bool KivTextObject::MultiLine() const { return qobject_cast<QPlainTextEdit*>(Widget()) != nullptr; }

void KivTextObject::SetScrollBars(int s) {
  scrollBars_ = s;
  auto* e = qobject_cast<QPlainTextEdit*>(Widget());
  if (!e) return;
  e->setHorizontalScrollBarPolicy(s == 1 || s == 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  e->setVerticalScrollBarPolicy(s == 2 || s == 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  // without a horizontal bar the lines wrap
  e->setLineWrapMode(s == 1 || s == 3 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

QString KivComboObject::Text() const { return qobject_cast<QComboBox*>(Widget())->currentText(); }

void KivComboObject::SetText(const QString& t) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (c->isEditable()) c->setEditText(t);
  else if (int i = c->findText(t); i >= 0) c->setCurrentIndex(i);
}

int KivComboObject::Style() const { return qobject_cast<QComboBox*>(Widget())->isEditable() ? 0 : 2; }

namespace {
QScrollBar* Bar(const KivScrollObject* o) { return qobject_cast<QScrollBar*>(o->Widget()); }
}  // namespace

int KivScrollObject::Min() const { return Bar(this)->minimum(); }
void KivScrollObject::SetMin(int v) { Bar(this)->setMinimum(v); }
int KivScrollObject::Max() const { return Bar(this)->maximum(); }
void KivScrollObject::SetMax(int v) { Bar(this)->setMaximum(v); }
int KivScrollObject::Value() const { return Bar(this)->value(); }
void KivScrollObject::SetValue(int v) { Bar(this)->setValue(v); }
int KivScrollObject::LargeChange() const { return Bar(this)->pageStep(); }
void KivScrollObject::SetLargeChange(int v) { Bar(this)->setPageStep(v); }
int KivScrollObject::SmallChange() const { return Bar(this)->singleStep(); }
void KivScrollObject::SetSmallChange(int v) { Bar(this)->setSingleStep(v); }

int KivPictureObject::BorderStyle() const {
  return qobject_cast<QFrame*>(Widget())->frameShape() == QFrame::NoFrame ? 0 : 1;
}

void KivPictureObject::SetBorderStyle(int s) {
  if (s != 0 && s != 1) return;
  auto* f = qobject_cast<QFrame*>(Widget());
  f->setFrameShape(s ? QFrame::Box : QFrame::NoFrame);
}

DrawingAttributes* KivPictureObject::Attributes() const {
  DrawingAttributes* a = DrawingAttributesOf(Widget());
  return a ? a : &own_;
}

bool KivPictureObject::AutoRedraw() const { return Attributes()->AutoRedraw; }
void KivPictureObject::SetAutoRedraw(bool on) { Attributes()->AutoRedraw = on; }
int KivPictureObject::ScaleMode() const { return Attributes()->ScaleMode; }
void KivPictureObject::SetScaleMode(int mode) { Attributes()->ScaleMode = mode; }
void KivPictureObject::SetPicture(const KivPicture& p) {
  picture_ = p;
  auto* box = qobject_cast<KivPictureBox*>(Widget());
  if (!box) return;
  if (autoSize && !p.IsEmpty()) {
    const QMargins frame = box->contentsMargins();
    box->resize(p.Width() + frame.left() + frame.right(), p.Height() + frame.top() + frame.bottom());
  }
  box->ResetSurface(p.Image);
}

void KivImageObject::SetPicture(const KivPicture& p) {
  picture_ = p;
  auto* label = qobject_cast<QLabel*>(Widget());
  label->setPixmap(QPixmap::fromImage(p.Image));
  if (!label->hasScaledContents() && !p.IsEmpty()) label->resize(p.Image.size());
}

bool KivImageObject::Stretch() const { return qobject_cast<QLabel*>(Widget())->hasScaledContents(); }
void KivImageObject::SetStretch(bool s) { qobject_cast<QLabel*>(Widget())->setScaledContents(s); }

int KivShapeObject::Shape() const { return qobject_cast<KivShapeWidget*>(Widget())->shape; }

void KivShapeObject::SetShape(int s) {
  auto* w = qobject_cast<KivShapeWidget*>(Widget());
  w->shape = s;
  w->update();
}

int KivShapeObject::BorderWidth() const { return qobject_cast<KivShapeWidget*>(Widget())->borderWidth; }

void KivShapeObject::SetBorderWidth(int w) {
  if (w < 1 || w > 8192) return;
  qobject_cast<KivShapeWidget*>(Widget())->borderWidth = w;
  Widget()->update();
}

int KivShapeObject::BorderStyle() const { return qobject_cast<KivShapeWidget*>(Widget())->borderStyle; }

void KivShapeObject::SetBorderStyle(int s) {
  if (s < 0 || s > 6) return;
  qobject_cast<KivShapeWidget*>(Widget())->borderStyle = s;
  Widget()->update();
}

qint32 KivShapeObject::BorderColor() const {
  return ColorNumberOf(qobject_cast<KivShapeWidget*>(Widget())->border);
}

void KivShapeObject::SetBorderColor(qint32 c) {
  auto* w = qobject_cast<KivShapeWidget*>(Widget());
  w->border = ColorOfNumber(c);
  w->update();
}

namespace {
KivLineWidget* LineOf(const KivLineObject* o) { return qobject_cast<KivLineWidget*>(o->Widget()); }
}  // namespace

int KivLineObject::X1() const { return LineOf(this)->X1(); }
int KivLineObject::Y1() const { return LineOf(this)->Y1(); }
int KivLineObject::X2() const { return LineOf(this)->X2(); }
int KivLineObject::Y2() const { return LineOf(this)->Y2(); }
void KivLineObject::SetX1(int v) { LineOf(this)->SetEnds(v, Y1(), X2(), Y2()); }
void KivLineObject::SetY1(int v) { LineOf(this)->SetEnds(X1(), v, X2(), Y2()); }
void KivLineObject::SetX2(int v) { LineOf(this)->SetEnds(X1(), Y1(), v, Y2()); }
void KivLineObject::SetY2(int v) { LineOf(this)->SetEnds(X1(), Y1(), X2(), v); }
qint32 KivLineObject::BorderColor() const { return ColorNumberOf(LineOf(this)->border); }

void KivLineObject::SetBorderColor(qint32 c) {
  LineOf(this)->border = ColorOfNumber(c);
  LineOf(this)->update();
}

// The one drive of this platform is C, the root folder.
QString KivDriveListObject::Drive() const { return qobject_cast<QComboBox*>(Widget())->currentText(); }

void KivDriveListObject::SetDrive(const QString& d) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (d.left(1).compare(QStringLiteral("c"), Qt::CaseInsensitive) == 0) c->setCurrentIndex(0);
}

QString KivFolderListObject::Path() const { return qobject_cast<KivFolderList*>(Widget())->Path(); }
void KivFolderListObject::SetPath(const QString& p) { qobject_cast<KivFolderList*>(Widget())->SetPath(p); }

KivTimerObject::KivTimerObject(QTimer* timer, const QString& controlName, int index, KivWindow* window)
    : KivObject(timer, controlName, index, window) {
  Apply();
}

void KivTimerObject::SetInterval(int ms) {
  interval_ = qMax(0, ms);
  Apply();
}

void KivTimerObject::SetEnabled(bool on) {
  enabled_ = on;
  Apply();
}

void KivTimerObject::Apply() {
  QTimer* t = Timer();
  if (!t) return;
  if (enabled_ && interval_ > 0) t->start(interval_);
  else t->stop();
}

}  // namespace kiv
