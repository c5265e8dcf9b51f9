/*
 * Draws shapes and lines, keeps a picture box's pixels and fills a folder list. Shapes and lines
 * hold no pixels: each paint works from the current fields and size. The picture box paints from
 * an off-screen surface that survives repaints and is replaced on load, enlarged on resize and
 * refilled on a new background colour. The folder list rebuilds its rows in SetPath, and its index
 * methods rely on the depth_ set there.
 */
#include "window/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>

#include "window/kivobject.h"
#include "window/names.h"

namespace kiv {

namespace {
// Windowless controls lie below the others and never take the focus.
void MakeWindowless(QWidget* w) {
  w->setFocusPolicy(Qt::NoFocus);
  // Mouse events still reach the widget although it refuses the focus.
  w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}
}  // namespace

KivShapeWidget::KivShapeWidget(QWidget* parent) : QWidget(parent) { MakeWindowless(this); }

void KivShapeWidget::paintEvent(QPaintEvent*) {
  if (borderStyle == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, shape >= 2);
  // a line of style 0 … 6 is a pen style shifted by one
  QPen pen(border, borderWidth, PenStyleOf(borderStyle == 6 ? 6 : borderStyle - 1));
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  // A pen straddles its path, so half its width is kept free on each side: a border of 3 insets
  // the outline by 1.5.
  const qreal inset = borderWidth / 2.0;
  QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  // The odd shapes are fitted to the shorter side and centred: 100 by 60 with a border of 1 leaves
  // 99 by 59, so a side of 59 starting at x 20.5.
  if (shape == 1 || shape == 3 || shape == 5) {
    const qreal side = qMin(r.width(), r.height());
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  const qreal corner = qMin(r.width(), r.height()) / 6;
  if (shape == 2 || shape == 3) p.drawEllipse(r);
  else if (shape == 4 || shape == 5) p.drawRoundedRect(r, corner, corner);
  else p.drawRect(r);
}

KivLineWidget::KivLineWidget(QWidget* parent) : QWidget(parent) { MakeWindowless(this); }

void KivLineWidget::SetEnds(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  // Both corners belong to the rectangle, so a level or upright line still gets a widget one pixel
  // thick.
  setGeometry(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))));
  update();
}

void KivLineWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(border);
  // The ends are in the parent's coordinates: for (10,40) to (30,20) the origin is (10,20), and
  // the line runs from (0,20) to (20,0).
  const QPoint origin = geometry().topLeft();
  p.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}

KivImageWidget::KivImageWidget(QWidget* parent) : QLabel(parent) {
  MakeWindowless(this);
  setScaledContents(false);
}

KivPictureBox::KivPictureBox(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  surface_ = QImage(1, 1, QImage::Format_RGB32);
  surface_.fill(Qt::white);
}

void KivPictureBox::changeEvent(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) {
    const QColor now = palette().color(backgroundRole());
    if (now != background_) {
      background_ = now;
      // The fill covers the whole surface, drawings included; the comparison above keeps them when
      // the palette changes but this colour does not.
      surface_.fill(now);
      update();
    }
  }
  QFrame::changeEvent(e);
}

void KivPictureBox::ResetSurface(const QImage& picture) {
  // At least as large as the widget and never empty, so a null picture gives a plain white
  // surface.
  QImage fresh(picture.size().expandedTo(size()).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  fresh.fill(Qt::white);
  QPainter p(&fresh);
  p.drawImage(0, 0, picture);
  p.end();
  surface_ = fresh;
  update();
}

qint32 KivPictureBox::Point(int x, int y) {
  // The surface can be larger than the widget, so both bounds are tested; outside either the
  // answer is -1.
  if (x < 0 || y < 0 || x >= width() || y >= height() || !surface_.valid(x, y)) return -1;
  return ColorNumberOf(QColor(surface_.pixel(x, y)));
}

QString KivPictureBox::DisplayName() const { return ObjectDisplayName(ObjectOf(const_cast<KivPictureBox*>(this))); }

void KivPictureBox::resizeEvent(QResizeEvent* e) {
  // The surface only grows: 100 by 50 resized to 80 by 70 becomes 100 by 70, so what a smaller box
  // hides returns when it widens.
  const QSize want = surface_.size().expandedTo(e->size());
  if (want != surface_.size()) {
    QImage grown(want, QImage::Format_RGB32);
    grown.fill(background_);
    QPainter p(&grown);
    p.drawImage(0, 0, surface_);
    p.end();
    surface_ = grown;
  }
  QFrame::resizeEvent(e);
}

void KivPictureBox::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.drawImage(e->rect().topLeft(), surface_, e->rect());
  // The frame's own painting follows, and a widget takes one painter at a time.
  p.end();
  QFrame::paintEvent(e);
}

KivFolderList::KivFolderList(QWidget* parent) : QListWidget(parent) {
  SetPath(QDir::currentPath());
  // after the click's own handling: the new folder's entries replace the item clicked
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const QString next = item->data(Qt::UserRole).toString();
    QMetaObject::invokeMethod(this, [this, next] { SetPath(next); }, Qt::QueuedConnection);
  });
}

bool KivFolderList::SetPath(const QString& path) {
  QString p = path;
  p.replace(u'\\', u'/');
  QDir dir(p);
  // A refused path leaves the rows and the open folder as they were.
  if (p.isEmpty() || !dir.exists()) return false;
  const QString before = path_;
  path_ = QDir::cleanPath(dir.absolutePath());
  QStringList chain;
  for (QDir up(path_);; ) {
    chain.prepend(up.absolutePath());
    if (up.isRoot() || !up.cdUp()) break;
  }
  clear();
  // Rows below depth_ are the root down to the open folder, the rest its subfolders: /a/b gives
  // three rows, and its subfolders start at row 3.
  depth_ = int(chain.size());
  for (int i = 0; i < depth_; ++i) {
    // A root has no file name, so it shows its whole path.
    const QString name = i == 0 ? chain[i] : QFileInfo(chain[i]).fileName();
    auto* item = new QListWidgetItem(name, this);
    item->setData(Qt::UserRole, chain[i]);
  }
  const QDir open(path_);
  for (const QString& name : open.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(name, this);
    item->setData(Qt::UserRole, open.absoluteFilePath(name));
  }
  // the open folder is the current row; the list is not scrolled to it (no を移動 of its own)
  const bool scrolls = hasAutoScroll();
  setAutoScroll(false);
  setCurrentRow(depth_ - 1);
  setAutoScroll(scrolls);
  // Sent once the rows are complete; opening the same folder again refreshes them silently.
  if (path_ != before) emit PathChanged();
  return true;
}

// Counts from the first subfolder: at depth 3, row 3 is 0, the open folder -1 and the root -3. No
// current row also gives -1.
int KivFolderList::ListIndex() const { return currentRow() < 0 ? -1 : currentRow() - depth_; }

bool KivFolderList::SetListIndex(int i) {
  if (i < -depth_ || i >= Subfolders()) return false;
  setCurrentRow(depth_ + i);
  return true;
}

QString KivFolderList::FolderAt(int i) const {
  const QListWidgetItem* it = i >= -depth_ && i < Subfolders() ? item(depth_ + i) : nullptr;
  return it ? it->data(Qt::UserRole).toString() : QString();
}

// The head is at the top, so the unturned picture faces up. The shell is drawn after the head,
// legs and tail to cover their inner edges.
QPixmap TurtlePicture() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x20, 0x50, 0x20), 1));
  p.setBrush(QColor(0x70, 0xB0, 0x50));
  p.drawEllipse(QPointF(16, 5), 3.5, 4);  // head
  for (const QPointF& leg : {QPointF(8, 10), QPointF(24, 10), QPointF(8, 24), QPointF(24, 24)})
    p.drawEllipse(leg, 3, 3);
  p.drawEllipse(QPointF(16, 29), 1.5, 2);  // tail
  p.setBrush(QColor(0x30, 0x80, 0x30));
  p.drawEllipse(QPointF(16, 17), 9, 11);  // shell
  p.setPen(QPen(QColor(0x90, 0xD0, 0x70), 1));
  p.drawLine(QPointF(16, 8), QPointF(16, 26));
  p.drawLine(QPointF(9, 17), QPointF(23, 17));
  return pm;
}

}  // namespace kiv
