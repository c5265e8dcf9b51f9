/*
 * Turns the properties a program reads and writes on its controls into calls on the Qt widget
 * behind each object. Many members just cast Widget() to the expected class and use it without a
 * null test, so an object must be paired with its own kind of widget. Values that Qt cannot keep
 * in the program's form, such as a label's raw caption, a scroll bar's backwards range or a
 * timer's interval of 0, stay in the object, and one private method (ShowCaption, ApplyRange,
 * Apply) pushes them to the widget after each change.
 */
#include "window/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "window/kivwindow.h"
#include "window/rowsizes.h"
#include "window/widgets.h"

namespace kiv {

QString KivCaptionObject::Caption() const {
  QWidget* w = Widget();
  // The label comes first because its widget may hold HTML made from the caption, while the object
  // keeps the text as written. A widget that is neither a button nor a group box gives an empty
  // string.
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
  // This order decides which button DialogButtonOf finds first: those of Command1 come before
  // those of Command2.
  for (const char* family : {"Command1", "Command2"})
    for (KivObject* o : w->Elements(QLatin1String(family)))
      if (auto* b = qobject_cast<KivButtonObject*>(o)) buttons << b;
  return buttons;
}

}  // namespace

void KivButtonObject::SetDefault(bool on) {
  // Turning it on clears the flag on all the listed buttons, which can include this one, so its
  // own flag has to be set afterwards. Turning it off touches only this button and may leave the
  // window with no Enter button.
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
  // Turning it off leaves the label at its present size.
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
  // Wrapping changes the space the text needs, so an auto-sizing label is fitted again.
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
    // Set explicitly, because the label may still be in rich text from an earlier caption, and so
    // that a caption holding tags is shown as it was typed.
    l->setTextFormat(Qt::PlainText);
    l->setText(caption_);
  } else {
    QString html;
    for (qsizetype i = 0; i < caption_.size(); ++i) {
      const QChar c = caption_.at(i);
      // "A&B&&C" gives A, then B underlined, then a single escaped "&", then C; the ++i below
      // consumes the character after the "&". An "&" at the very end has no key after it and falls
      // to the last branch, which shows it.
      if (c == u'&' && i + 1 < caption_.size()) {
        const QString next = QString(caption_.at(++i)).toHtmlEscaped();
        html += caption_.at(i) == u'&' ? next : QStringLiteral("<u>") + next + QStringLiteral("</u>");
      } else if (c == u'\n') {
        // The CR of a CR LF pair matches no branch, so each such line end gives one break.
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
  // Clicks pass through the partial state only after a 2 was written; any other number returns the
  // box to two-state clicking. Numbers other than 1 and 2 clear it.
  c->setTristate(v == 2);
  c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

bool KivOptionObject::Value() const { return qobject_cast<QRadioButton*>(Widget())->isChecked(); }
// The buttons of a parent are exclusive, and Qt keeps one of them checked:
// clearing lifts the exclusivity for the write, leaving the group unanswered.
void KivOptionObject::SetValue(bool v) {
  auto* r = qobject_cast<QRadioButton*>(Widget());
  // Only clearing a checked button needs the detour below; Qt carries out the other writes as they
  // are.
  if (v || !r->isChecked()) {
    r->setChecked(v);
    return;
  }
  r->setAutoExclusive(false);
  r->setChecked(false);
  // Restored after the write, so that the next button chosen clears the others of the group again.
  r->setAutoExclusive(true);
}

QString KivComboObject::Text() const { return qobject_cast<QComboBox*>(Widget())->currentText(); }

void KivComboObject::SetText(const QString& t) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  // An editable box takes any text. A fixed list can only select an item with exactly that text,
  // and a text it does not hold leaves the selection alone.
  if (c->isEditable()) c->setEditText(t);
  else if (int i = c->findText(t); i >= 0) c->setCurrentIndex(i);
}

// 0 is a box the user can type in and 2 a fixed list; 1 is not reported.
int KivComboObject::Style() const { return qobject_cast<QComboBox*>(Widget())->isEditable() ? 0 : 2; }

namespace {
QComboBox* ComboOf(const KivObject* o) { return qobject_cast<QComboBox*>(o->Widget()); }
QListWidget* ListOf(const KivObject* o) { return qobject_cast<QListWidget*>(o->Widget()); }
}  // namespace

int KivComboObject::ListCount() const { return ComboOf(this)->count(); }
int KivComboObject::ListIndex() const { return ComboOf(this)->currentIndex(); }
void KivComboObject::SetListIndex(int i) { ComboOf(this)->setCurrentIndex(i); }

QStringList KivComboObject::Items() const {
  QStringList items;
  for (int i = 0; i < ComboOf(this)->count(); ++i) items << ComboOf(this)->itemText(i);
  return items;
}

QList<int> KivComboObject::SelectedRows() const {
  const int i = ComboOf(this)->currentIndex();
  return i < 0 ? QList<int>() : QList<int>{i};
}

// A combo box holds one selected row, so the first one given wins, and an empty list deselects by
// way of -1.
void KivComboObject::SelectRows(const QList<int>& rows) { ComboOf(this)->setCurrentIndex(rows.isEmpty() ? -1 : rows.first()); }

KivListObject::KivListObject(QObject* target, const QString& controlName, int index, KivWindow* window)
    : KivItemListObject(target, controlName, index, window) {
  QListWidget* l = ListOf(this);
  if (!l) return;
  auto* sizes = new KivRowSizeDelegate(l);
  l->setItemDelegate(sizes);
  sizes->Watch(l->model());
  new KivPlainRows(l);
}

int KivListObject::ListCount() const { return ListOf(this)->count(); }
int KivListObject::ListIndex() const { return ListOf(this)->currentRow(); }
void KivListObject::SetListIndex(int i) { ListOf(this)->setCurrentRow(i); }
bool KivListObject::Sorted() const { return ListOf(this)->isSortingEnabled(); }
// 1 is the mode where each click toggles a row, 2 the one with Shift and Ctrl ranges; every other
// mode counts as 0.
int KivListObject::MultiSelect() const {
  const auto mode = ListOf(this)->selectionMode();
  return mode == QAbstractItemView::MultiSelection ? 1 : mode == QAbstractItemView::ExtendedSelection ? 2 : 0;
}

QStringList KivListObject::Items() const {
  QStringList items;
  for (int i = 0; i < ListOf(this)->count(); ++i) items << ListOf(this)->item(i)->text();
  return items;
}

QList<int> KivListObject::SelectedRows() const {
  QList<int> rows;
  for (int i = 0; i < ListOf(this)->count(); ++i)
    if (ListOf(this)->item(i)->isSelected()) rows << i;
  return rows;
}

// Through the selection model, so that a single-selection list also holds
// every row the program names.
void KivListObject::SelectRows(const QList<int>& rows) {
  QListWidget* l = ListOf(this);
  l->clearSelection();
  // Each Select adds to what is selected already, hence the clearing above; rows outside the list
  // are skipped.
  for (int row : rows)
    if (row >= 0 && row < l->count()) l->selectionModel()->select(l->model()->index(row, 0), QItemSelectionModel::Select);
}

namespace {
QScrollBar* Bar(const KivScrollObject* o) { return qobject_cast<QScrollBar*>(o->Widget()); }
}  // namespace

// Qt keeps minimum <= maximum: a backwards range is the same range shown inverted.
void KivScrollObject::ApplyRange() {
  QScrollBar* b = Bar(this);
  const bool backwards = min_ > max_;
  // Min 100 and Max 0 give the bar a range of 0 to 100 with its appearance and its controls
  // inverted, so 100 lies at the end where the minimum is usually drawn.
  b->setInvertedAppearance(backwards);
  b->setInvertedControls(backwards);
  b->setRange(qMin(min_, max_), qMax(min_, max_));
}

// Answered from the object, because the bar knows only the sorted pair and would give a backwards
// range the wrong way round.
int KivScrollObject::Min() const { return min_; }

void KivScrollObject::SetMin(int v) {
  // Min and Max take effect one at a time, and the bar clamps its value at once: with Max 32767
  // and a value of 0, setting Min to 100 moves the value to 100, and setting Max to 0 afterwards
  // leaves it there.
  min_ = v;
  ApplyRange();
}

int KivScrollObject::Max() const { return max_; }

void KivScrollObject::SetMax(int v) {
  max_ = v;
  ApplyRange();
}

int KivScrollObject::Value() const { return Bar(this)->value(); }

void KivScrollObject::SetValue(int v) {
  // The bar itself would clamp such a value to the nearer end; here it is ignored and the old
  // value stays. Sorting the two limits makes the test hold for a backwards range too.
  if (v < qMin(min_, max_) || v > qMax(min_, max_)) return;
  Bar(this)->setValue(v);
}
int KivScrollObject::LargeChange() const { return Bar(this)->pageStep(); }
void KivScrollObject::SetLargeChange(int v) { Bar(this)->setPageStep(v); }
int KivScrollObject::SmallChange() const { return Bar(this)->singleStep(); }
void KivScrollObject::SetSmallChange(int v) { Bar(this)->setSingleStep(v); }

int KivPictureObject::BorderStyle() const {
  // Any frame shape other than none reads as 1, not just the box that SetBorderStyle sets.
  return qobject_cast<QFrame*>(Widget())->frameShape() == QFrame::NoFrame ? 0 : 1;
}

void KivPictureObject::SetBorderStyle(int s) {
  if (s != 0 && s != 1) return;
  auto* f = qobject_cast<QFrame*>(Widget());
  f->setFrameShape(s ? QFrame::Box : QFrame::NoFrame);
}

DrawingAttributes* KivPictureObject::Attributes() const {
  // When the widget has no attributes, own_ stands in; it is mutable so that this const method can
  // hand it out for writing. AutoRedraw and ScaleMode both read and write through here, so they
  // meet the same place.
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
  // The frame is added around the picture: 100x50 with margins of 1 on each side makes the box
  // 102x52. This comes before ResetSurface, so the drawing restarts in a box of its final size. An
  // empty picture keeps the size but still resets the drawing.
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
  // An empty picture leaves the size as it is, and a stretching label keeps its own size and
  // scales the picture to it.
  if (!label->hasScaledContents() && !p.IsEmpty()) label->resize(p.Image.size());
}

bool KivImageObject::Stretch() const { return qobject_cast<QLabel*>(Widget())->hasScaledContents(); }
void KivImageObject::SetStretch(bool s) { qobject_cast<QLabel*>(Widget())->setScaledContents(s); }

int KivShapeObject::Shape() const { return qobject_cast<KivShapeWidget*>(Widget())->shape; }

void KivShapeObject::SetShape(int s) {
  auto* w = qobject_cast<KivShapeWidget*>(Widget());
  w->shape = s;
  // The shape is a plain field of the widget, so nothing is repainted unless asked for; the border
  // setters below call update() for the same reason.
  w->update();
}

int KivShapeObject::BorderWidth() const { return qobject_cast<KivShapeWidget*>(Widget())->borderWidth; }

void KivShapeObject::SetBorderWidth(int w) {
  // A width outside 1 to 8192 is ignored rather than clamped, and the old width stays.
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
// SetEnds takes all four coordinates, so each setter reads the other three back and moves only its
// own.
void KivLineObject::SetX1(int v) { LineOf(this)->SetEnds(v, Y1(), X2(), Y2()); }
void KivLineObject::SetY1(int v) { LineOf(this)->SetEnds(X1(), v, X2(), Y2()); }
void KivLineObject::SetX2(int v) { LineOf(this)->SetEnds(X1(), Y1(), v, Y2()); }
void KivLineObject::SetY2(int v) { LineOf(this)->SetEnds(X1(), Y1(), X2(), v); }
qint32 KivLineObject::BorderColor() const { return ColorNumberOf(LineOf(this)->border); }

void KivLineObject::SetBorderColor(qint32 c) {
  LineOf(this)->border = ColorOfNumber(c);
  LineOf(this)->update();
}

QString KivDriveListObject::Drive() const { return ComboOf(this)->currentText(); }

bool KivDriveListObject::SelectDrive(const QString& d) {
  QString root = d.trimmed();
  // "C:\" becomes "C:/" here, matches the pattern below and turns into "/"; "D:\" becomes "D:/"
  // and is looked up in that form.
  root.replace(u'\\', u'/');
  // Anchored at both ends, so that only the bare drive counts as the root: "c", "C:" and "c:/"
  // match, "c:/work" does not.
  static const QRegularExpression drive_c(QStringLiteral("^[cC](:/?)?$"));
  if (drive_c.match(root).hasMatch()) root = QStringLiteral("/");
  const int i = ComboOf(this)->findText(root);
  if (i < 0) return false;
  ComboOf(this)->setCurrentIndex(i);
  return true;
}

int KivDriveListObject::ListCount() const { return ComboOf(this)->count(); }
int KivDriveListObject::ListIndex() const { return ComboOf(this)->currentIndex(); }

void KivDriveListObject::SetListIndex(int i) {
  // The combo box object passes an index on untested, so -1 clears its choice; here -1 and indexes
  // past the end are ignored and the current drive stays.
  if (i >= 0 && i < ComboOf(this)->count()) ComboOf(this)->setCurrentIndex(i);
}

namespace {
KivFolderList* FoldersOf(const KivObject* o) { return qobject_cast<KivFolderList*>(o->Widget()); }
}  // namespace

QString KivFolderListObject::Path() const { return FoldersOf(this)->Path(); }
void KivFolderListObject::SetPath(const QString& p) { FoldersOf(this)->SetPath(p); }
// The open folder and its parents have negative indexes and are not part of this count.
int KivFolderListObject::ListCount() const { return FoldersOf(this)->Subfolders(); }
int KivFolderListObject::ListIndex() const { return FoldersOf(this)->ListIndex(); }
void KivFolderListObject::SetListIndex(int i) { FoldersOf(this)->SetListIndex(i); }

KivTimerObject::KivTimerObject(QTimer* timer, const QString& controlName, int index, KivWindow* window)
    : KivObject(timer, controlName, index, window) {
  // The interval is still 0 here, so a timer handed over running is stopped until SetInterval
  // gives it a period.
  Apply();
}

void KivTimerObject::SetInterval(int ms) {
  // A negative interval counts as 0, which stops the timer.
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
  // Starting a running QTimer begins its period anew, so writing Interval or Enabled, even with
  // the same value, puts the next tick a full interval away.
  if (enabled_ && interval_ > 0) t->start(interval_);
  else t->stop();
}

}  // namespace kiv
