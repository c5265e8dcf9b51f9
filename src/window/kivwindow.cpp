/*
 * Ties a program window to the Qt widgets that carry it. The facade works in twips and colour
 * numbers and passes each change on to the window or its canvas, while the window keeps control
 * families keyed by name and index. Element 0 of a family is built on first request from a table
 * row, and Load clones it into further elements, so a lookup can itself create a control. While
 * the window is hooked, its events pass the size limits and the hook list before Qt handles them.
 */
#include "window/kivwindow.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMetaProperty>
#include <QPainter>

#include "engine/text.h"
#include "engine/textkit.h"
#include "window/canvas.h"
#include "window/events.h"
#include "window/controltypes.h"
#include "window/turtlerecord.h"
#include "window/widgets.h"

namespace kiv {

int TwipsToPixels(double twips) { return int(RoundHalfEven(twips / 15.0)); }
int PixelsToTwips(int pixels) { return pixels * 15; }

// ------------------------------------------------------------------ the window as an object

KivWindowObject::KivWindowObject(KivWindow* w) : KivObject(w, QString(), -1, w) {}
// The other facade methods use this result without a null test, so the facade's QObject parent
// must stay a KivWindow.
KivWindow* KivWindowObject::AsWindow() const { return qobject_cast<KivWindow*>(parent()); }
QString KivWindowObject::Caption() const { return AsWindow()->windowTitle(); }
void KivWindowObject::SetCaption(const QString& c) { AsWindow()->setWindowTitle(c); }
int KivWindowObject::Left() const { return PixelsToTwips(AsWindow()->frameGeometry().x()); }
int KivWindowObject::Top() const { return PixelsToTwips(AsWindow()->frameGeometry().y()); }
int KivWindowObject::Width() const { return PixelsToTwips(AsWindow()->frameGeometry().width()); }
int KivWindowObject::Height() const { return PixelsToTwips(AsWindow()->frameGeometry().height()); }
// For a top-level window, move(), x() and y() count from the frame's corner, as frameGeometry()
// does, so the coordinate not being set keeps its value.
void KivWindowObject::SetLeft(int t) { AsWindow()->move(TwipsToPixels(t), AsWindow()->y()); }
void KivWindowObject::SetTop(int t) { AsWindow()->move(AsWindow()->x(), TwipsToPixels(t)); }

// the outer size is set: the frame's share comes off the client area
void KivWindowObject::SetWidth(int t) {
  KivWindow* w = AsWindow();
  const int frame = w->frameGeometry().width() - w->width();
  // With an outer width of 320 and a client width of 312 the frame is 8, so 4800 twips becomes 320
  // - 8 = 312. A size smaller than the frame gives 0, not a negative width.
  w->ResizeClient(qMax(0, TwipsToPixels(t) - frame), w->height());
}

void KivWindowObject::SetHeight(int t) {
  KivWindow* w = AsWindow();
  const int frame = w->frameGeometry().height() - w->height();
  w->ResizeClient(w->width(), qMax(0, TwipsToPixels(t) - frame));
}

QFont KivWindowObject::Font() const { return AsWindow()->font(); }
void KivWindowObject::SetFont(const QFont& f) { AsWindow()->setFont(f); }
bool KivWindowObject::Visible() const { return !AsWindow()->isHidden(); }
void KivWindowObject::SetVisible(bool v) { AsWindow()->setVisible(v); }
bool KivWindowObject::Enabled() const { return AsWindow()->isEnabled(); }
void KivWindowObject::SetEnabled(bool v) { AsWindow()->setEnabled(v); }

qint32 KivWindowObject::BackColor() const {
  // Both colours live in the canvas's palette, not the window's, under whatever roles the canvas
  // uses for back and fore.
  KivCanvas* c = AsWindow()->Canvas();
  return ColorNumberOf(c->palette().color(c->backgroundRole()));
}

// A new back colour erases the drawing, as on a picture box: the persistent
// picture starts again from the colour, under the window's own picture.
void KivWindowObject::SetBackColor(qint32 colour) {
  KivCanvas* c = AsWindow()->Canvas();
  const QColor now = ColorOfNumber(colour);
  // Setting the colour it already has returns here, so the drawing survives.
  if (c->palette().color(c->backgroundRole()) == now) return;
  QPalette p = c->palette();
  p.setColor(c->backgroundRole(), now);
  c->setPalette(p);
  // The palette must be changed first, because SetPicture reads the fill colour from it.
  SetPicture(picture_);
}

qint32 KivWindowObject::ForeColor() const {
  KivCanvas* c = AsWindow()->Canvas();
  return ColorNumberOf(c->palette().color(c->foregroundRole()));
}

void KivWindowObject::SetForeColor(qint32 colour) {
  KivCanvas* c = AsWindow()->Canvas();
  QPalette p = c->palette();
  p.setColor(c->foregroundRole(), ColorOfNumber(colour));
  c->setPalette(p);
}

void KivWindowObject::ZOrder(int position) {
  KivWindow* w = AsWindow();
  if (position != 0) {
    w->lower();
    return;
  }
  w->raise();
  // Activation is left out for a hidden window; only its stacking order changes.
  if (w->isVisible()) w->activateWindow();
}

// Overwrites the whole persistent surface, then paints the picture unscaled at the top left. An
// empty picture therefore just clears the drawing to the back colour. The argument may be picture_
// itself, as SetBackColor passes it.
void KivWindowObject::SetPicture(const KivPicture& p) {
  picture_ = p;
  KivCanvas* c = AsWindow()->Canvas();
  QImage& surface = c->Surface();
  surface.fill(c->palette().color(c->backgroundRole()));
  if (!p.IsEmpty()) {
    QPainter painter(&surface);
    painter.drawImage(0, 0, p.Image);
  }
  c->update();
}

// ------------------------------------------------------------------ the template

bool IsWindowless(const QString& family) {
  static const QStringList names = {QStringLiteral("Image1"), QStringLiteral("Image2"), QStringLiteral("MainIcon"),
                                    QStringLiteral("Label1"), QStringLiteral("Shape1"), QStringLiteral("Line1")};
  return names.contains(family);
}

namespace {
constexpr int kClientWidth = 312;  // 4680 × 3195 twips
constexpr int kClientHeight = 213;


// The three names left out stay the new element's own: its index is given when it is made, and
// Load keeps it hidden.
bool IsCopiedMember(const char* name) {
  return qstrcmp(name, "Visible") != 0 && qstrcmp(name, "Index") != 0 && qstrcmp(name, "TabIndex") != 0;
}
}  // namespace

KivWindow::KivWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Kivaro"));
  // The canvas and the router must both exist before the first Element call below, since
  // MakeElement hands the canvas to the control and wires the control to the router.
  canvas_ = new KivCanvas(this);
  QPalette white = canvas_->palette();
  white.setColor(canvas_->backgroundRole(), Qt::white);
  canvas_->setPalette(white);
  setCentralWidget(canvas_);
  resize(kClientWidth, kClientHeight);
  canvas_->resize(kClientWidth, kClientHeight);
  facade_ = new KivWindowObject(this);
  router_ = new InputRouter(this);
  // the window's turtle: MainIcon(0) in the middle, the drawing position at its centre
  if (KivObject* turtle = Element(QStringLiteral("MainIcon"), 0)) {
    QWidget* w = turtle->Widget();
    // A sprite 35 pixels wide gives (312 - 35) / 2 = 138.5, which rounds to 138. The drawing
    // position is then taken from the placed widget, 138 + 17.5 = 155.5, so it matches the
    // sprite's real centre and not the canvas's.
    w->move(int(RoundHalfEven((kClientWidth - w->width()) / 2.0)),
            int(RoundHalfEven((kClientHeight - w->height()) / 2.0)));
    canvas_->SetCurrent(w->x() + w->width() / 2.0, w->y() + w->height() / 2.0);
    Turtle().Sprite = turtle;
  }
}

KivWindow::~KivWindow() {
  // the controls go after the window's own part: no event of theirs reaches the router then
  delete router_;
  // MakeElement tests this pointer, so a control made during teardown is not wired to a deleted
  // router.
  router_ = nullptr;
  WindowGone(this);
}

void KivWindow::SetFixedFrame(bool fixed) {
  fixedFrame_ = fixed;
  if (fixed) {
    // Least and largest size both become the current size. Releasing the frame opens the range
    // fully; a hooked window gets its own limits back at its next event.
    setFixedSize(size());
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void KivWindow::ResizeClient(int width, int height) {
  // A plain resize is held within the least and largest size and would do nothing on a fixed
  // window, so both limits move with the new size.
  if (fixedFrame_) setFixedSize(width, height);
  else resize(width, height);
  FollowInnerArea();
}

// Qt lays a hidden window out only when it is shown, a shown one at the next round.
void KivWindow::FollowInnerArea() {
  if (QLayout* l = layout()) {
    l->invalidate();
    l->activate();
  }
}

// Calling this again drops the earlier registries together with their entries.
void KivWindow::MakeRegistries() {
  CollObj = std::make_unique<KivCollection>();
  CollObAlias = std::make_unique<KivCollection>();
  CollObjAnchor = std::make_unique<KivCollection>();
}

// Element 0 of a family is made when it is first asked for: making every
// template control with the window would cost each run the font and layout
// start-up of controls that most programs never use.
KivObject* KivWindow::TemplateOf(const QString& family) const {
  auto it = families_.constFind(family);
  // The test is for the entry, not the object: an element 0 that was destroyed reads as null and
  // is not made a second time.
  if (it != families_.constEnd() && it->contains(0)) return it->value(0).data();
  const ControlType* row = TemplateRowOf(family);
  return row ? const_cast<KivWindow*>(this)->MakeTemplate(*row) : nullptr;
}

KivObject* KivWindow::MakeTemplate(const ControlType& row) {
  // The result is used unchecked, so the row's control name must be one that TemplateRowOf finds.
  KivObject* obj = MakeElement(QLatin1String(row.control), 0);
  if (QWidget* w = obj->Widget()) w->resize(row.width, row.height);
  for (const MemberValue& s : row.settings) {
    // An entry without a member name ends the settings.
    if (!s.member) break;
    // setProperty with an unknown name would add a dynamic property to the object, so members the
    // control lacks are skipped.
    if (obj->HasMember(s.member)) obj->setProperty(s.member, QString::fromUtf16(s.value));
  }
  // Hiding comes after the settings, so none of them can leave a template on show.
  if (QWidget* w = obj->Widget(); w && !obj->AsWindow()) w->hide();
  return obj;
}

KivObject* KivWindow::MakeElement(const QString& family, int index) {
  const ControlType* row = TemplateRowOf(family);
  if (!row) return nullptr;
  KivObject* obj = row->make(this, canvas_, family, index);
  // templates take no input; the turtle's element 0 is the window's own sprite
  if (router_ && (index > 0 || family == QLatin1String("MainIcon"))) router_->Wire(obj);
  if (QWidget* w = obj->Widget()) {
    w->hide();
    // Controls without a handle go beneath their siblings and the others above, so a label or
    // shape loaded late does not cover a button.
    if (IsWindowless(family)) w->lower();
    else w->raise();
  }
  families_[family].insert(index, obj);
  return obj;
}

KivObject* KivWindow::Element(const QString& family, int index) const {
  // Index 0 may create the template; other indexes are only looked up, and an unloaded one gives
  // null.
  if (index == 0) return TemplateOf(family);
  auto it = families_.constFind(family);
  if (it == families_.constEnd()) return nullptr;
  return it->value(index).data();
}

QList<KivObject*> KivWindow::Elements(const QString& family) const {
  QList<KivObject*> list;
  // Called for its side effect, and before the lookup, because making element 0 inserts into
  // families_. The inner map is sorted by index, which gives the list its order.
  TemplateOf(family);
  auto it = families_.constFind(family);
  if (it == families_.constEnd()) return list;
  for (const QPointer<KivObject>& o : *it)
    if (o) list << o.data();
  return list;
}

KivObject* KivWindow::Load(const QString& family, int index) {
  const ControlType* row = TemplateRowOf(family);
  KivObject* zero = Element(family, 0);
  // Refuses an unknown family, one that is not indexed, and an index whose element still exists,
  // which includes 0.
  if (!row || !row->indexed || !zero || Element(family, index)) return nullptr;
  KivObject* obj = MakeElement(family, index);
  const QMetaObject* mo = zero->metaObject();
  // Starting past QObject's own properties keeps objectName from being copied. The rest go through
  // the setters in declaration order, base class first.
  for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
    const QMetaProperty p = mo->property(i);
    if (p.isWritable() && IsCopiedMember(p.name())) obj->setProperty(p.name(), zero->property(p.name()));
  }
  // fonts and palettes are not inherited from element 0: set them on each control
  if (QWidget* w = obj->Widget()) {
    QWidget* z = zero->Widget();
    // The copy lies exactly over its template until the program moves it. The hide below comes
    // last because a copied member's setter may have shown the widget.
    w->setGeometry(z->geometry());
    w->setFont(z->font());
    w->setPalette(z->palette());
    w->setAutoFillBackground(z->autoFillBackground());
    w->hide();
  }
  return obj;
}

void KivWindow::Unload(KivObject* obj) {
  if (!obj || obj->Window() != this || obj->AsWindow()) return;
  auto it = families_.find(obj->ControlName());
  // The slot is cleared only if it holds this very object, so a run-time control that shares a
  // name and index with a loaded element does not evict it. Clearing it now lets Load reuse the
  // index before the deletion happens.
  if (it != families_.end() && it->value(obj->Index()) == obj) {
    if (obj->Index() == 0) return;  // the template of its family
    it->remove(obj->Index());
  }
  // the Qt object behind the facade goes, and the facade with it
  QObject* target = obj->parent() && obj->parent() != this ? obj->parent() : obj;
  // Deletion waits for the event loop, so the object outlives the call that unloads it.
  target->deleteLater();
}

double KivWindow::CurrentX() const { return canvas_->CurrentX(); }
double KivWindow::CurrentY() const { return canvas_->CurrentY(); }

// ------------------------------------------------------------------ property bag

QVariant KivWindow::Prop(const QString& name) const { return props_.value(NameKey(name)); }

// Prop looks names up through the same NameKey, so spellings with one key share one value and a
// later write replaces the earlier.
void KivWindow::SetProp(const QString& name, const QVariant& value) { props_.insert(NameKey(name), value); }

// ------------------------------------------------------------------ window procedure

bool KivWindow::event(QEvent* e) {
  // An event a hook takes never reaches QMainWindow::event, so handlers dispatched from there,
  // such as closeEvent and resizeEvent, do not run for it.
  if (Hooked && FormProc(e)) return true;
  return QMainWindow::event(e);
}

bool KivWindow::FormProc(QEvent* e) {
  ApplySizeLimits();
  const QList<QPointer<QObject>> hooks = CollWinProc;  // a hook may join or leave meanwhile
  for (const QPointer<QObject>& h : hooks) {
    // A hook deleted since it joined reads as null here and is passed over. The first one to
    // return true ends the round.
    auto* hook = dynamic_cast<IWindowEventHook*>(h.data());
    if (hook && hook->WindowEvent(this, e)) return true;
  }
  return false;
}

// Each pair counts only when both halves are set; the limits are outer sizes,
// Qt's are the client area's.
void KivWindow::ApplySizeLimits() {
  if (!Hooked || fixedFrame_) return;
  const QSize frame = frameGeometry().size() - size();
  const bool largest = MaxSizeX > 0 && MaxSizeY > 0, least = MinSizeX > 0 && MinSizeY > 0;
  // With limits of 800 × 600 and a frame of 8 × 30 the client area may grow to 792 × 570. With 800
  // × 0 there is no upper limit in either direction.
  const QSize most = largest ? QSize(qMax(0, MaxSizeX - frame.width()), qMax(0, MaxSizeY - frame.height()))
                            : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QSize fewest = least ? QSize(qMax(0, MinSizeX - frame.width()), qMax(0, MinSizeY - frame.height())) : QSize(0, 0);
  // Written only on a change: this runs for each hooked event, and a resize it causes comes back
  // through event().
  if (maximumSize() != most) setMaximumSize(most);
  if (minimumSize() != fewest) setMinimumSize(fewest);
}

void HookFormProc(KivWindow* window) {
  // Only the flag changes; the hooks in CollWinProc stay listed, and the size limits take effect
  // with the window's next event.
  if (window) window->Hooked = true;
}

void UnhookFormProc(KivWindow* window) {
  if (window) window->Hooked = false;
}


}  // namespace kiv
