/*
 * Keeps controls at fixed distances from the edges of their container when it changes size.
 * SetAnchor turns the written text into a record stored as text in the window's CollObjAnchor
 * under the object's id, and AnchorText turns it back. WindowAutoSizing lays out one object and
 * RelayoutAnchors those of a resized container; both compute the rectangle with AnchorLayout and
 * apply it with Place. A record holds left, top, right and bottom distances, the object id and a
 * set of bits for the free edges.
 */
#include "window/anchors.h"

#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/textkit.h"
#include "window/canvas.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// Marks an edge without a distance while parsing. It lies within the accepted range, so a written
// -9999 also means free.
const qint64 kFree = -9999;

QString RecordText(const AnchorRecord& a) {
  QStringList parts;
  for (qint64 v : a) parts << QString::number(v);
  return parts.join(u',');
}

// Demands exactly six fields and leaves the record untouched otherwise. A field that is no number
// becomes 0.
bool RecordOf(const QString& text, AnchorRecord& a) {
  const QStringList parts = text.split(u',');
  if (parts.size() != 6) return false;
  for (int i = 0; i < 6; ++i) a[i] = parts[i].toLongLong();
  return true;
}

int Member(const KivObject* obj, const char* name) { return obj->property(name).toInt(); }

// Moves in one step; a negative size is refused and the object stays.
void Place(KivObject* obj, const std::array<int, 4>& r) {
  QWidget* w = obj->Widget();
  if (!w || r[2] < 0 || r[3] < 0) return;
  w->setGeometry(r[0], r[1], r[2], r[3]);
}

bool IsPictureBox(QWidget* container) {
  const KivObject* box = container ? ObjectOf(container) : nullptr;
  // The widget comparison makes sure the container is the picture box itself and not merely a
  // widget that leads to its object.
  return box && box->Widget() == container && box->ControlName() == QLatin1String("Picture1");
}

}  // namespace

// Bits 1, 2, 4 and 8 free the left, top, right and bottom edges. In a container 300 wide, left 10
// and right 20 give a width of 270. With the left free and a width of 80, the left becomes 200 and
// the width works out at 80 again.
std::array<int, 4> AnchorLayout(const AnchorRecord& a, const KivObject* obj, int W, int H) {
  const qint64 flags = a[5];
  std::array<int, 4> r{};
  r[0] = flags & 1 ? int(W - Member(obj, "Width") - a[2]) : int(a[0]);
  r[1] = flags & 2 ? int(H - Member(obj, "Height") - a[3]) : int(a[1]);
  if (flags & 4) {
    // With both sides free, the left computed above has no distance behind it, so the present one
    // is kept.
    if (flags & 1) r[0] = Member(obj, "Left");
    r[2] = Member(obj, "Width");
  } else {
    // Can turn negative in a narrow container: width 25 with distances 10 and 20 gives -5, which
    // Place refuses.
    r[2] = int(W - (r[0] + a[2]));
  }
  if (flags & 8) {
    if (flags & 2) r[1] = Member(obj, "Top");
    r[3] = Member(obj, "Height");
  } else {
    r[3] = int(H - (r[1] + a[3]));
  }
  return r;
}

// The record lives with the object's own window, which lays it out.
KivWindow* AnchorWindowOf(const KivObject* obj) {
  KivWindow* w = obj ? obj->Window() : nullptr;
  return w ? w : CurrentWindowOrMain();
}

void SetAnchor(KivObject* obj, const QString& rawText, const QString& valueText) {
  KivWindow* w = AnchorWindowOf(obj);
  if (!w || !w->CollObjAnchor || !obj) return;
  const QString key = KivCollection::IdKey(obj->Id());
  // The old record goes first, so an empty value simply ends the anchoring and leaves the object
  // where it is.
  w->CollObjAnchor->Remove(key);
  if (valueText.isEmpty()) return;
  // the parts of the raw text are evaluated when it holds a separator, else the value's parts are read
  const bool split = rawText.contains(u',');
  const QStringList parts = (split ? rawText : valueText).split(u',');
  AnchorRecord a{0, 0, 0, 0, qint64(obj->Id()), 0};
  for (int i = 0; i < 4; ++i) {
    qint64 v = kFree;
    if (i < parts.size()) {
      const QString part = split ? EvalValue(parts[i]) : parts[i];
      double d = 0;
      // Blank, non-numeric or out-of-range parts leave the edge free. Halves round to even, so 2.5
      // becomes 2.
      if (!Trim(part).isEmpty() && ParseNumeric(part, d) && d >= -32768 && d <= 32767) v = qint64(RoundHalfEven(d));
    }
    if (v == kFree) {
      // The bit alone tells a free edge from a distance of 0. The text 10,,20, gives distances 10,
      // 0, 20, 0 and bits 2 and 8, together 10.
      a[5] |= qint64(1) << i;
      v = 0;
    }
    a[i] = v;
  }
  w->CollObjAnchor->PutText(key, QString(), RecordText(a));
  if (w->isVisible()) w->WindowAutoSizing(obj);
}

QString AnchorText(const KivObject* obj) {
  KivWindow* w = AnchorWindowOf(obj);
  if (!w || !w->CollObjAnchor || !obj) return QString();
  const KivCollection::Entry* e = w->CollObjAnchor->Find(KivCollection::IdKey(obj->Id()));
  AnchorRecord a;
  if (!e || !RecordOf(e->text, a)) return QString();
  QStringList parts;
  // Free edges come back as empty parts, so the text read can be written again with the same
  // meaning.
  for (int i = 0; i < 4; ++i) parts << (a[5] & (qint64(1) << i) ? QString() : QString::number(a[i]));
  return parts.join(u',');
}

void KivWindow::WindowAutoSizing(KivObject* obj) {
  if (!obj || !CollObjAnchor) return;
  const KivCollection::Entry* e = CollObjAnchor->Find(KivCollection::IdKey(obj->Id()));
  AnchorRecord a;
  QWidget* w = obj->Widget();
  if (!e || !RecordOf(e->text, a) || !w) return;
  QWidget* container = w->parentWidget();
  // An object in another kind of container keeps its record but is not moved.
  if (container == static_cast<QWidget*>(canvas_) || IsPictureBox(container))
    Place(obj, AnchorLayout(a, obj, container->width(), container->height()));
}

// Each record's object is found afresh by its registered name; a record
// whose object has gone is dropped. The window's own resize also lays out
// the objects in its picture boxes; a frame's objects never move.
void KivWindow::RelayoutAnchors(QWidget* container) {
  if (!CollObjAnchor || !CollObAlias || !CollObj) return;
  const bool window = container == static_cast<QWidget*>(canvas_);
  for (const QString& key : CollObjAnchor->Keys()) {
    // Two steps: the id key leads to the registered name, and the name to the object.
    const KivCollection::Entry* alias = CollObAlias->Find(key);
    auto* obj = alias ? qobject_cast<KivObject*>(CollObj->Object(ObjectNameKey(alias->name))) : nullptr;
    if (!obj || !obj->Widget()) {
      CollObjAnchor->Remove(key);
      continue;
    }
    QWidget* parent = obj->Widget()->parentWidget();
    if (parent != container && !(window && IsPictureBox(parent))) continue;
    const KivCollection::Entry* e = CollObjAnchor->Find(key);
    AnchorRecord a;
    if (!e || !RecordOf(e->text, a)) continue;
    // Sized by the direct parent, which for an object in a picture box is not the container that
    // was passed in.
    Place(obj, AnchorLayout(a, obj, parent->width(), parent->height()));
  }
}

}  // namespace kiv
