/*
 * Answers the drawing words by finding the attribute record of the addressed object and reading or
 * changing it in place. DrawingSetting tries the rows shared by windows and picture boxes, then,
 * for a window, the rows only windows have. The row functions fetch the record through
 * AttributesOf at each access, which fails for a null object or one without drawing attributes.
 * Style words are tied to their stored numbers by list position, units by a table of pairs. The
 * drawing lock is kept outside the record.
 */
#include "settings/drawingsettings.h"

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/drawing.h"
#include "window/canvas.h"
#include "window/drawattrs.h"
#include "window/kivwindow.h"
#include "window/scale.h"

namespace kiv {

namespace {

// The window's canvas or the picture box itself.
DrawingAttributes& AttributesOf(KivObject* obj) {
  if (!obj) FailGone();
  KivWindow* w = obj->AsWindow();
  // A window keeps its attributes on its canvas, a picture box on its own widget. The result is a
  // reference into that record, so callers write straight through it.
  DrawingAttributes* a = DrawingAttributesOf(w ? w->Canvas() : obj->Widget());
  if (!a) FailNoSetting();
  return *a;
}

// The position is the stored number (標準 0, 破線 1, 二点破線 4), so reordering the words would change
// what existing values mean.
const QStringList& DrawStyleWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("破線"), QStringLiteral("点線"),
                                    QStringLiteral("一点破線"), QStringLiteral("二点破線")};
  return words;
}

// Positions count from 0, so 横線 is stored as 2 and the last word, 網かけ, as 7, the upper limit of
// the write.
const QStringList& FillStyleWords() {
  static const QStringList words = {QStringLiteral("標準"),     QStringLiteral("透明"),     QStringLiteral("横線"),
                                    QStringLiteral("縦線"),     QStringLiteral("右下斜線"), QStringLiteral("右上斜線"),
                                    QStringLiteral("交差"),     QStringLiteral("網かけ")};
  return words;
}

struct UnitWord {
  const char16_t* word;
  int scaleMode;
};

// a mapping, not positions in a list
const UnitWord kUnitWords[] = {
    {u"標準", ScalePixels}, {u"印刷用", ScalePoints}, {u"ミリメートル", ScaleMillimetres}, {u"センチメートル", ScaleCentimetres}};

// A value the target refuses leaves the attribute as it was.
int InRange(int value, int low, int high) {
  // Both ends are allowed: with 1 to 16 for 描画モード, 16 passes and 17 fails.
  if (value < low || value > high) Fail(QStringLiteral("the drawing target refused the value"));
  return value;
}

int WholeNumber(double n) {
  qint32 v = 0;
  if (!ToInt32(n, v)) FailOverflow();
  return v;
}

void WriteAutoRedraw(KivObject* o, const SettingRequest& r) {
  DrawingAttributes& a = AttributesOf(o);
  // Both attributes follow this one word. A window that wants them to differ must write オブジェクト再描画
  // after 再描画, since this write overwrites ClipControls.
  a.AutoRedraw = r.Number != 0;
  a.ClipControls = r.Number != 0;
}

void WriteUnit(KivObject* o, const SettingRequest& r) {
  // A word that is not in the table changes nothing and raises no failure.
  for (const UnitWord& u : kUnitWords)
    if (r.ValueText == QStringView(u.word)) AttributesOf(o).ScaleMode = u.scaleMode;
}

QString ReadUnit(KivObject* o, const SettingRequest&) {
  const int mode = AttributesOf(o).ScaleMode;
  for (const UnitWord& u : kUnitWords)
    if (u.scaleMode == mode) return QString::fromUtf16(u.word);
  // A scale mode that has no unit word reads as empty text.
  return QString();
}

// The lock is one for all windows; the addressed window's persistence follows it.
void WriteLock(KivObject* o, const SettingRequest& r) {
  const bool on = r.Number != 0;
  SetDrawingLocked(on);
  AttributesOf(o).AutoRedraw = on;
  // This row sits in the window table, so AsWindow() is not null here when the caller passes the
  // right target. repaint() paints before it returns, where update() would only queue the
  // painting.
  if (on) o->AsWindow()->Canvas()->repaint();
}

const SettingRows kSharedRows = {
    {u"再描画", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(AttributesOf(o).AutoRedraw); },
     WriteAutoRedraw},
    {u"描画モード", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return NumberText(AttributesOf(o).DrawMode); },
     [](KivObject* o, const SettingRequest& r) { AttributesOf(o).DrawMode = InRange(WholeNumber(r.Number), 1, 16); }},
    {u"描画スタイル", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(AttributesOf(o).DrawStyle, DrawStyleWords()); },
     [](KivObject* o, const SettingRequest& r) {
       AttributesOf(o).DrawStyle = InRange(IndexInList(r.ValueText, DrawStyleWords()), 0, 6);
     }},
    {u"塗りつぶしスタイル", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(AttributesOf(o).FillStyle, FillStyleWords()); },
     [](KivObject* o, const SettingRequest& r) {
       AttributesOf(o).FillStyle = InRange(IndexInList(r.ValueText, FillStyleWords()), 0, 7);
     }},
    {u"座標", ReadWrite, ReadUnit, WriteUnit},
};

const SettingRows kWindowOnlyRows = {
    {u"オブジェクト再描画", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return BoolText(AttributesOf(o).ClipControls); },
     [](KivObject* o, const SettingRequest& r) { AttributesOf(o).ClipControls = r.Number != 0; }},
    {u"描画ロック", ReadWrite, [](KivObject*, const SettingRequest&) { return BoolText(DrawingLocked()); }, WriteLock},
};

}  // namespace

// False means the word was not taken, and the caller may look further. For a picture box that
// includes 描画ロック and オブジェクト再描画, as the second table is then skipped.
bool DrawingSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply, DrawingTarget target) {
  if (RunSettingRows(kSharedRows, mode, obj, req, reply)) return true;
  return target == DrawingOnWindow && RunSettingRows(kWindowOnlyRows, mode, obj, req, reply);
}

}  // namespace kiv
