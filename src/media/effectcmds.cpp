/*
 * Turns picture statements into pixel work on an object's drawing surface. A handler binds the
 * statement's particles, finds the picture objects, and hands a function over QImage to OnDrawing,
 * which copies the drawing, lets the function change it, paints it back and refreshes. Transitions
 * add two steps: PrepareTransition takes still copies of both pictures before anything is painted,
 * then RunFrames calls a frame function with a frame number counted from 1. Binding has to come
 * before the particle strings are read, and the copies before the first frame.
 */
#include "media/effectcmds.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <functional>
#include <numeric>

#include "engine/argsplit.h"
#include "engine/colors.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/listtext.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/effects.h"
#include "media/surface.h"
#include "objects/lookup.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// The effect is the first of this command's names, in table order, that the verb holds.
QString EffectName(const QString& verb) {
  // The table's own name is returned, not the verb, so the callers can compare it exactly even
  // when the verb holds more text around it. When one name contains another, the table order
  // decides which is found. No match gives an empty string.
  const NameTable& t = KIV().CommandTable;
  for (int i = 0; i < t.size(); ++i) {
    const xxCmdData& c = t.at(i);
    if (reinterpret_cast<CommandHandler>(c.FuncPnt) == CmdPictureEffect && verb.contains(c.Name)) return c.Name;
  }
  return QString();
}

// から … まで: x1,y1,x2,y2, both corners inside; an incomplete region is the whole drawing.
QRect EffectRegion(QString kara, QString made) {
  // The two corners are joined into one list before the split: 10,20 and 19,29 become 10,20,19,29,
  // an area of 10 × 10 pixels, since a QRect built from two points contains both. The null
  // rectangle returned for fewer than four parts is what the effects read as the whole picture.
  if (!kara.isEmpty()) kara = EvalValue(kara);
  if (!made.isEmpty()) made = EvalValue(made);
  QString joined = kara + u',' + made;
  const QStringList parts = ListToArray(joined);
  if (parts.size() < 4) return QRect();
  const int x1 = int(ToNumber(parts[0])), y1 = int(ToNumber(parts[1]));
  const int x2 = int(ToNumber(parts[2])), y2 = int(ToNumber(parts[3]));
  return QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
}

// Blank text is refused before it is evaluated, so a missing argument ends in the same error as
// one that is no number.
bool NumberOf(const QString& text, double& value) {
  if (Trim(text).isEmpty()) return false;
  return ParseNumeric(Trim(EvalValue(text)), value);
}

// Applies an operation to the part of the drawing the object shows.
void OnDrawing(const DrawSurface& s, const std::function<void(QImage&)>& op) {
  // The operation works on a copy, and Source mode then overwrites the old pixels instead of
  // blending with them. The painter is ended before the refresh, so it no longer holds the image
  // when the repaint is asked for.
  QImage shown = s.Drawing();
  op(shown);
  QPainter p(s.Image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, shown);
  p.end();
  s.Refresh();
}

// False means that no name matched and the image is untouched.
bool RegionEffect(const QString& name, QImage& image, const QRect& region) {
  using namespace EffectEngine;
  if (name == u"白黒") Grey(image, region);
  else if (name == u"セピア") Sepia(image, region);
  else if (name == u"エンボス") Emboss(image, region);
  else if (name == u"ソラリゼーション") Solarize(image, region);
  else if (name == u"鮮明化") Sharpen(image, region);
  else if (name.startsWith(u"ぼか")) Blur(image, region);
  else return false;
  return true;
}

// を names the base, と the picture laid over it and へ the target. Both inputs are read before the
// target is painted, so the target may be one of them.
void Composite(StatementRecord& rec, KivObject* base, const QString& to, int level) {
  KivObject* over = PictureObjectNamed(to, false);
  KivObject* target = PictureObjectNamed(rec.HeArg, false);
  if (!over || !target) return;  // 104 was shown: nothing to compose
  const QImage b = SurfaceOrFail(base).Drawing(), o = SurfaceOrFail(over).Drawing();
  OnDrawing(SurfaceOrFail(target), [&](QImage& img) { EffectEngine::Blend(img, b, o, level); });
}

// An empty or unknown word gives 0, top to bottom.
int GradientDirection(const QString& word) {
  const QString w = Trim(word);
  if (w == u"横") return 1;
  if (w == u"斜め左上") return 2;
  return 0;
}

}  // namespace

void CmdPictureEffect(StatementRecord& rec) {
  const QString name = EffectName(rec.Verb);
  // Each string goes in holding its particle and is read afterwards as that particle's argument,
  // empty when the statement has none.
  QString made = QStringLiteral("まで"), kara = QStringLiteral("から"), de = QStringLiteral("で"), to = QStringLiteral("と");
  BindParticlesVar(rec, {&made, &kara, &de, &to});
  KivObject* obj = PictureObjectNamed(rec.WoArg, false);
  if (!obj) return;
  const DrawSurface s = SurfaceOrFail(obj);
  double n = 0;
  bool badNumber = false;
  if (name == u"モザイク" || name == u"コントラスト") {
    const QRect region = EffectRegion(kara, made);
    if (!NumberOf(de, n)) badNumber = true;
    else if (name == u"モザイク") OnDrawing(s, [&](QImage& img) { EffectEngine::Mosaic(img, int(RoundHalfEven(n)), region); });
    else OnDrawing(s, [&](QImage& img) { EffectEngine::Contrast(img, int(RoundHalfEven(n)), region); });
  } else if (name == u"回転") {
    // The angle keeps its fraction, unlike the block size, contrast and blend levels, which are
    // rounded to whole numbers.
    if (!NumberOf(de, n)) badNumber = true;
    else OnDrawing(s, [&](QImage& img) { EffectEngine::Rotate(img, float(n), ColorOfNumber(obj->property("BackColor").toInt())); });
  } else if (name == u"合成") {
    if (!NumberOf(de, n)) badNumber = true;
    else Composite(rec, obj, to, int(RoundHalfEven(n)));
  } else if (name == u"グラデーション") {
    // で gives the colour the gradient starts with and から the one it ends with.
    const QColor first = ColorOfNumber(ParseColor(de)), second = ColorOfNumber(ParseColor(kara));
    const int direction = GradientDirection(rec.HeArg);
    OnDrawing(s, [&](QImage& img) { EffectEngine::Gradient(img, first, second, direction); });
  } else if (name == u"ネガポジ" || name == u"色反転") {
    // the drawing becomes the picture, then takes its complement colours
    PictureFromDrawing(obj);
    // The surface is looked up again because s was taken before PictureFromDrawing changed the
    // object.
    OnDrawing(SurfaceOrFail(obj), [](QImage& img) { EffectEngine::Invert(img, QRect()); });
  } else if (name != u"ストライプイン" && name != u"ストライプアウト") {
    const QRect region = EffectRegion(kara, made);
    OnDrawing(s, [&](QImage& img) { RegionEffect(name, img, region); });
  }
  // Raised after the branches; the drawing has not been touched when the number was bad.
  if (badNumber) RaiseError(36, IconInformation);
}

namespace {

// One frame every 10 ms, the queue pumped between frames; a stop ends it.
void RunFrames(const DrawSurface& dst, int frames, const std::function<void(QImage&, int)>& frame) {
  // The stop flag is tested before each frame, so a stopped transition leaves the destination as
  // the last finished frame painted it. Messages are pumped after painting, which is what lets the
  // flag change during the run.
  QElapsedTimer clock;
  clock.start();
  for (int i = 1; i <= frames && !KIV().StopFlag; ++i) {
    OnDrawing(dst, [&](QImage& img) { frame(img, i); });
    PumpMessages();
    // Due times count from the start of the run, not from the previous frame, so one slow frame
    // does not push back the rest: frame 3 is due at 30 ms whatever frames 1 and 2 took.
    const qint64 due = qint64(i) * 10;
    if (clock.elapsed() < due) QThread::msleep(ulong(due - clock.elapsed()));
  }
}

// Start and Source have the same size, so the frame functions can use one set of coordinates for
// both.
struct Transition {
  DrawSurface Destination;
  QImage Start;   // what the destination showed
  QImage Source;  // the source's drawing at the destination's size
};

bool PrepareTransition(StatementRecord& rec, bool sourceQuiet, Transition& t) {
  KivObject* dst = PictureObjectNamed(rec.HeArg, true);
  KivObject* src = PictureObjectNamed(rec.WoArg, sourceQuiet);
  if (!src || !SurfaceOfObject(dst, t.Destination)) return false;
  t.Start = t.Destination.Drawing();
  // The white canvas has the destination's size: a smaller source gets a white margin at the right
  // and bottom, a larger one is cropped.
  t.Source = QImage(t.Start.size(), QImage::Format_RGB32);
  t.Source.fill(Qt::white);
  QPainter p(&t.Source);
  p.drawImage(0, 0, SurfaceOrFail(src).Drawing());
  return true;
}

void Fade(StatementRecord& rec, bool in) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  if (de.isEmpty()) {
    RaiseError(40, IconInformation, QStringLiteral("速度"));
    return;
  }
  Transition t;
  if (!PrepareTransition(rec, false, t)) return;
  const int speed = int(RoundHalfEven(EvalNumber(de)));
  // Speed is the percentage gained per frame, rounded up to whole frames: speed 30 gives 129 / 30
  // = 4 frames at levels 25, 50, 75 and 100. Zero or a negative speed shows the end state in one
  // frame.
  const int frames = speed > 0 ? (100 + speed - 1) / speed : 1;
  // in: from what was there to the source; out: from the source to black
  QImage from = in ? t.Start : t.Source, to = in ? t.Source : t.Start;
  if (!in) to.fill(Qt::black);
  RunFrames(t.Destination, frames, [&](QImage& img, int i) {
    EffectEngine::Blend(img, from, to, i >= frames ? 100 : i * 100 / frames);
  });
}

void SplitSteps(StatementRecord& rec, qint32& a, qint32& b) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  // Without で both numbers keep the values the caller set.
  if (!de.isEmpty()) SplitArgs(de, true, {a, b});
}

// a: pixels per frame (10 when not given)
void Slide(StatementRecord& rec, bool in) {
  qint32 a = 0, b = 0;
  SplitSteps(rec, a, b);
  Transition t;
  if (!PrepareTransition(rec, false, t)) return;
  const int w = t.Start.width(), step = a > 0 ? a : 10;
  // Rounded up so the last frame covers the full width: 95 pixels at 10 per frame take 10 frames,
  // and the last offset, 100, is cut to 95.
  const int frames = std::max(1, (w + step - 1) / step);
  RunFrames(t.Destination, frames, [&](QImage& img, int i) {
    const int offset = std::min(w, i * step);
    QPainter p(&img);
    // Sliding in, the source enters from the left edge over the old picture; sliding out, the old
    // picture leaves to the right and uncovers the source beneath.
    if (in) {
      p.drawImage(0, 0, t.Start);
      p.drawImage(offset - w, 0, t.Source);
    } else {
      p.drawImage(0, 0, t.Source);
      p.drawImage(offset, 0, t.Start);
    }
  });
}

// Pixels or rows of the source, in a shuffled order, a twentieth per frame.
void Scatter(StatementRecord& rec, bool rows) {
  qint32 a = 0, b = 0;
  SplitSteps(rec, a, b);
  Transition t;
  if (!PrepareTransition(rec, true, t)) return;
  const int w = t.Start.width(), h = t.Start.height();
  // Each entry is a row, or a pixel numbered y · w + x. Shuffling the full list means each one is
  // copied exactly once.
  QVector<int> order(rows ? h : w * h);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
  // Both divisions round up: 50 rows give 3 per frame and so 17 frames, not 20.
  const int perFrame = std::max<int>(1, (order.size() + 19) / 20);
  const int frames = std::max<int>(1, (order.size() + perFrame - 1) / perFrame);
  RunFrames(t.Destination, frames, [&](QImage& img, int i) {
    const int end = std::min<int>(order.size(), i * perFrame);
    // A frame copies only its own slice of the order; the earlier slices are still there because
    // the image passed in is the destination's current drawing.
    for (int k = (i - 1) * perFrame; k < end; ++k) {
      if (rows) {
        // Copies the raw bytes of a row, which relies on the drawing having the same width and
        // 32-bit pixels as Source.
        std::copy_n(t.Source.constScanLine(order[k]), t.Source.bytesPerLine(), img.scanLine(order[k]));
      } else {
        const int x = order[k] % w, y = order[k] / w;
        img.setPixel(x, y, t.Source.pixel(x, y));
      }
    }
  });
}

}  // namespace

void CmdFadeIn(StatementRecord& rec) { Fade(rec, true); }
void CmdFadeOut(StatementRecord& rec) { Fade(rec, false); }
void CmdSlideIn(StatementRecord& rec) { Slide(rec, true); }
void CmdSlideOut(StatementRecord& rec) { Slide(rec, false); }
// The flag picks single pixels (false) or whole rows (true).
void CmdRandomDot(StatementRecord& rec) { Scatter(rec, false); }
void CmdRandomLine(StatementRecord& rec) { Scatter(rec, true); }

}  // namespace kiv
