/*
 * Reads and writes the seven geometry words for a control whose members hold twips while the
 * program counts in pixels. CommonSetting calls ContainerScaledSetting before its own table; a
 * word outside the seven is handed back with -1. Reads divide by 15 and writes multiply by 15, so
 * 100 pixels are stored as 1500 twips and read back as 100.
 */
#include "settings/container.h"

#include "engine/core.h"
#include "engine/textkit.h"
#include "settings/placement.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// 15 twips to the pixel at 96 pixels to the inch
constexpr double kTwipsPerPixel = 15.0;

double Pixels(KivObject* obj, const char* member) { return ReadMember(obj, member).toDouble() / kTwipsPerPixel; }
QString PixelText(KivObject* obj, const char* member) { return SingleText(Pixels(obj, member)); }
void SetPixels(KivObject* obj, const char* member, double px) { WriteMember(obj, member, px * kTwipsPerPixel); }

// Pairs and fours are joined by commas: Left 150 and Top 300 twips read as 10,20.
QString ReadGeometry(KivObject* obj, const QString& word) {
  if (word == QStringLiteral("位置")) return PixelText(obj, "Left") + u',' + PixelText(obj, "Top");
  if (word == QStringLiteral("大きさ")) return PixelText(obj, "Width") + u',' + PixelText(obj, "Height");
  if (word == QStringLiteral("位置と大きさ"))
    return PixelText(obj, "Left") + u',' + PixelText(obj, "Top") + u',' + PixelText(obj, "Width") + u',' +
           PixelText(obj, "Height");
  if (word == QStringLiteral("縦")) return PixelText(obj, "Top");
  if (word == QStringLiteral("横")) return PixelText(obj, "Left");
  if (word == QStringLiteral("幅")) return PixelText(obj, "Width");
  // What is left is 高さ, because IsGeometryWord has already turned other words away. A new word
  // there needs a branch here and in WriteGeometry.
  return PixelText(obj, "Height");
}

// The same numbers as on the window itself; 中央 is the window's centre, in its pixels.
void WriteGeometry(KivObject* obj, const SettingRequest& req) {
  const QString& word = req.Name;
  if (word == QStringLiteral("位置")) {
    std::array<qint16, 4> n = PlacementNumbers(req);
    if (IsCentreWord(req.RawText) || IsCentreWord(req.ValueText)) {
      // CentreOffset is used without the unit conversion that 位置 has in the common table. Both
      // values are checked before the first SetPixels, so an overflow moves nothing.
      if (!ToInt16(CentreOffset(obj, true), n[0]) || !ToInt16(CentreOffset(obj, false), n[1])) FailOverflow();
    }
    SetPixels(obj, "Left", n[0]);
    SetPixels(obj, "Top", n[1]);
  } else if (word == QStringLiteral("大きさ")) {
    // For 大きさ the first two numbers are width and height; for 位置と大きさ those are n[2] and n[3].
    const std::array<qint16, 4> n = PlacementNumbers(req);
    SetPixels(obj, "Width", n[0]);
    SetPixels(obj, "Height", n[1]);
  } else if (word == QStringLiteral("位置と大きさ")) {
    const std::array<qint16, 4> n = PlacementNumbers(req);
    SetPixels(obj, "Left", n[0]);
    SetPixels(obj, "Top", n[1]);
    SetPixels(obj, "Width", n[2]);
    SetPixels(obj, "Height", n[3]);
  } else if (word == QStringLiteral("縦") || word == QStringLiteral("横")) {
    const bool across = word == QStringLiteral("横");
    // The number stays a double, so a fraction survives: 12.5 pixels are stored as 187.5 twips.
    const double n = IsCentreWord(req.ValueText) ? CentreOffset(obj, across) : req.Number;
    SetPixels(obj, across ? "Left" : "Top", n);
  } else {
    SetPixels(obj, word == QStringLiteral("幅") ? "Width" : "Height", req.Number);
  }
}

bool IsGeometryWord(const QString& w) {
  // Compares whole words, so 位置 does not also catch 位置と大きさ.
  for (const char16_t* g : {u"位置", u"大きさ", u"位置と大きさ", u"縦", u"横", u"幅", u"高さ"})
    if (w == QStringView(g)) return true;
  return false;
}

}  // namespace

// A failing step ends the word here; the caller counts it answered all the same.
int ContainerScaledSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (!IsGeometryWord(req.Name)) return -1;
  // Any mode but SettingWrite is taken as a read.
  if (mode == SettingWrite) WriteGeometry(obj, req);
  else reply.Text = ReadGeometry(obj, req.Name);
  return 0;
}

}  // namespace kiv
