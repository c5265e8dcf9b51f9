// Shapes: the common words first, then 形 and the line words.
#include "engine/colors.h"
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"

namespace kiv {

namespace {

// The sixth word repeats the fifth: the rounded square is reached by its number only.
const QStringList& ShapeWords() {
  // A word's position is the number of the Shape member, 0 to 5, so the order must stay. The list
  // is built once, at the first call.
  static const QStringList words = {QStringLiteral("長方形"),       QStringLiteral("正方形"),
                                    QStringLiteral("楕円"),         QStringLiteral("円"),
                                    QStringLiteral("丸めの長方形"), QStringLiteral("丸めの長方形")};
  return words;
}

// Two different failures: a number that does not fit 16 bits is an overflow, while one that fits
// but lies outside low to high, both ends allowed, is refused. For 線の種類, 70000 overflows and 7 is
// refused.
qint16 Whole16(double n, int low, int high) {
  qint16 v = 0;
  if (!ToInt16(n, v)) FailOverflow();
  if (v < low || v > high) Fail(QStringLiteral("the shape refused the value"));
  return v;
}

QString ReadNumber(KivObject* o, const char* member) { return MemberText(ReadMember(o, member)); }

// 線の色 parses the evaluated value.
const SettingRows kShapeRows = {
    {u"形", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(ReadMember(o, "Shape").toInt(), ShapeWords()); },
     [](KivObject* o, const SettingRequest& r) {
       // 円 is found at index 3 and stored as 3. The range check keeps an index outside 0 to 5 from
       // reaching the member.
       WriteMember(o, "Shape", int(Whole16(IndexInList(r.ValueText, ShapeWords()), 0, 5)));
     }},
    {u"線の太さ", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadNumber(o, "BorderWidth"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "BorderWidth", int(Whole16(r.Number, 1, 8192))); }},
    {u"線の色", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ColorToHex(ReadMember(o, "BorderColor").toInt()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "BorderColor", ParseColor(r.ValueText)); }},
    {u"線の種類", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadNumber(o, "BorderStyle"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "BorderStyle", int(Whole16(r.Number, 0, 6))); }},
};

}  // namespace

// The common words get the first chance, so a word they take does not reach the table above. The
// result is handed on to the caller as it is.
int ShapeSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kShapeRows, mode, obj, req, reply);
}

}  // namespace kiv
