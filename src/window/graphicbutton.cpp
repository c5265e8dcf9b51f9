/*
 * Paints the push button either in the style's own look or as a flat face with colour, picture and
 * caption, and carries the button facade's settings to it. The widget's setters store a value and
 * ask for a repaint; paintEvent then draws from what is stored. Values set while the standard look
 * is on are kept, so style, colour and picture may be set in any order.
 */
#include "window/graphicbutton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include "window/controls.h"

namespace kiv {

KivGraphicButton::KivGraphicButton(QWidget* parent) : QPushButton(parent) {
  // Starts from the palette's button colour, read once here; a later palette change does not alter
  // it.
  back_ = palette().color(QPalette::Button);
}

void KivGraphicButton::SetGraphical(bool on) {
  graphical_ = on;
  update();
}

void KivGraphicButton::SetBack(const QColor& c) {
  back_ = c;
  update();
}

void KivGraphicButton::SetFace(const QImage& picture) {
  face_ = picture;
  update();
}

void KivGraphicButton::SetMask(const QColor& c, bool on) {
  mask_ = c;
  useMask_ = on;
  update();
}

void KivGraphicButton::paintEvent(QPaintEvent* e) {
  if (!graphical_) {
    QPushButton::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), back_);
  // With no fill brush this draws the bevel alone and keeps the background painted before it.
  qDrawWinButton(&p, rect(), palette(), isDown(), nullptr);
  QRect inner = rect().adjusted(2, 2, -2, -2);
  // Picture and caption move one pixel right and down while the button is held.
  if (isDown()) inner.translate(1, 1);
  if (!face_.isNull()) {
    QImage face = face_;
    if (useMask_) {
      // 32 bits for a pixel make the QRgb access below valid and add the alpha that masked pixels
      // need. Working on a copy keeps face_ whole, so the mask can be changed or switched off
      // later.
      face = face.convertToFormat(QImage::Format_ARGB32);
      const QRgb key = mask_.rgb() & 0xFFFFFF;
      for (int y = 0; y < face.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x)
          if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
      }
    }
    // On a 100 by 40 button inner is 96 by 36 at (2, 2), so a 32 by 32 picture lands at (34, 4).
    const QPoint at(inner.x() + (inner.width() - face.width()) / 2, inner.y() + (inner.height() - face.height()) / 2);
    p.drawImage(at, face);
  }
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
  const int align = face_.isNull() ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignBottom;
  p.drawText(inner, align | Qt::TextShowMnemonic, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = inner.adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

// ------------------------------------------------------------------ the button's members

namespace {
// Null when the facade holds another kind of widget; callers must test it.
KivGraphicButton* FaceOf(const KivButtonObject* b) { return qobject_cast<KivGraphicButton*>(b->Widget()); }
}  // namespace

void KivButtonObject::SetStyle(int s) {
  style_ = s;
  // Style 1 is the graphical face; other numbers give the standard one.
  if (KivGraphicButton* g = FaceOf(this)) g->SetGraphical(s == 1);
}

qint32 KivButtonObject::BackColor() const {
  KivGraphicButton* g = FaceOf(this);
  return g ? ColorNumberOf(g->Back()) : KivStyledObject::BackColor();
}

void KivButtonObject::SetBackColor(qint32 c) {
  if (KivGraphicButton* g = FaceOf(this)) g->SetBack(ColorOfNumber(c));
  else KivStyledObject::SetBackColor(c);
}

void KivButtonObject::SetPicture(const KivPicture& p) {
  picture_ = p;
  if (KivGraphicButton* g = FaceOf(this)) g->SetFace(p.Image);
}

void KivButtonObject::SetMaskColor(qint32 c) {
  maskColor_ = c;
  // The widget takes colour and switch together, so each of the two setters sends the other's
  // stored value along.
  if (KivGraphicButton* g = FaceOf(this)) g->SetMask(ColorOfNumber(c), useMaskColor_);
}

void KivButtonObject::SetUseMaskColor(bool on) {
  useMaskColor_ = on;
  if (KivGraphicButton* g = FaceOf(this)) g->SetMask(ColorOfNumber(maskColor_), on);
}

}  // namespace kiv
