#include "media/overlay.h"

#include <QPainter>

#include "engine/argsplit.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "engine/statements.h"
#include "media/pictures.h"
#include "media/surface.h"
#include "objects/lookup.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// One layer of 透過処理: its picture, where it lies and the colour left out.
struct Layer {
  QImage Picture;
  QPoint At;
};

// 「name」 or 「name＝x,y」; a missing object shows 104 and fails.
Layer ReadLayer(const QString& text) {
  Layer layer;
  QString name = text;
  const qsizetype eq = text.indexOf(u'＝');
  if (eq >= 0) {
    name = text.left(eq);
    float x = 0, y = 0;
    SplitArgs(text.mid(eq + 1), true, {x, y});
    layer.At = QPoint(int(x), int(y));
  }
  KivObject* obj = PictureObjectNamed(name, false);
  if (!obj) Fail(QStringLiteral("no layer 「%1」").arg(name));
  // a copy of the loaded picture: the layer object keeps its drawing and back colour
  layer.Picture = ObjectPicture(obj).Image.convertToFormat(QImage::Format_RGB32);
  return layer;
}

void Flip(StatementRecord& rec, bool horizontal, bool vertical) {
  KivObject* obj = PictureObjectNamed(rec.WoArg, false);
  if (!obj) return;
  PictureFromDrawing(obj);
  const DrawSurface s = SurfaceOrFail(obj);
  const QImage flipped = s.Drawing().mirrored(horizontal, vertical);
  QPainter p(s.Image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, flipped);
  p.end();
  s.Refresh();
}

}  // namespace

void KeyedOverlay(QImage& target, const QImage& layer, int x, int y, QRgb key) {
  for (int ly = 0; ly < layer.height(); ++ly) {
    const int ty = y + ly;
    if (ty < 0 || ty >= target.height()) continue;
    for (int lx = 0; lx < layer.width(); ++lx) {
      const int tx = x + lx;
      const QRgb c = layer.pixel(lx, ly);
      if (tx >= 0 && tx < target.width() && (c & 0xFFFFFF) != (key & 0xFFFFFF)) target.setPixel(tx, ty, c);
    }
  }
}

// The base goes under everything, each later layer over the earlier ones;
// a step that fails is passed over and reported as 999 at the end.
void CmdTransparent(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  KivObject* target = PictureObjectNamed(de, true);
  const QStringList names = rec.WoArg.split(QStringLiteral("と"));
  DrawSurface s;
  const bool hasTarget = SurfaceOfObject(target, s);
  QImage composed = hasTarget ? s.Drawing() : QImage();
  QString failure;
  for (int i = 1; i < names.size(); ++i) {
    const bool ok = SkipFailure([&] {
      if (i == 1) {
        KivObject* base = PictureObjectNamed(names[0], false);
        if (!base) Fail(QStringLiteral("no base 「%1」").arg(names[0]));
        if (!hasTarget) Fail(QStringLiteral("no target 「%1」").arg(de));
        if (base != target) {
          QPainter p(&composed);
          p.drawImage(0, 0, ObjectPicture(base).Image);
        }
      }
      const Layer layer = ReadLayer(names[i]);
      if (!hasTarget) Fail(QStringLiteral("no target 「%1」").arg(de));
      if (layer.Picture.isNull()) return;
      KeyedOverlay(composed, layer.Picture, layer.At.x(), layer.At.y(), layer.Picture.pixel(0, 0));
    });
    if (!ok) failure = QStringLiteral("「%1」").arg(Trim(names[i]));
  }
  if (hasTarget) {
    QPainter p(s.Image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, composed);
    p.end();
    s.Refresh();
  }
  if (!failure.isEmpty()) RaiseError(999, IconStop, failure);
}

// The drawing becomes the picture, then comes back turned or mirrored.
void CmdRotate180(StatementRecord& rec) { Flip(rec, true, true); }
void CmdFlipHorizontal(StatementRecord& rec) { Flip(rec, true, false); }
void CmdFlipVertical(StatementRecord& rec) { Flip(rec, false, true); }

}  // namespace kiv
