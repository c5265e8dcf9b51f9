/*
 * Answers the setting words shared by windows and controls, by looking the word up in one table of
 * readers and writers. CommonSetting is the way in: it first sets aside words that belong to the
 * type's own handler, then offers geometry words of a control in a twip-scaled container to
 * ContainerScaledSetting, and last runs kCommonRows. The rows reach the object through named
 * members, with places and sizes converted to and from the container's unit on the way. Failures
 * inside a row end in CommonSetting, which turns them into "answered" unless the object has gone.
 */
#include "settings/common.h"

#include <optional>

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/buttonstyle.h"
#include "settings/commonlook.h"
#include "settings/container.h"
#include "settings/placement.h"
#include "window/anchors.h"
#include "window/kivwindow.h"
#include "window/names.h"
#include "window/objectstate.h"
#include "window/scale.h"

namespace kiv {

namespace {

QString ReadText(KivObject* obj, const char* member) { return MemberText(ReadMember(obj, member)); }

// Places and sizes in the container's unit (座標 of a window or picture box).
QString ReadPlace(KivObject* obj, const char* member) {
  return SingleText(ToContainerUnits(obj, ReadMember(obj, member).toDouble()));
}

// The inverse of ReadPlace: the number given is in the container's unit and is converted before it
// is stored.
void WritePlace(KivObject* obj, const char* member, double units) {
  WriteMember(obj, member, FromContainerUnits(obj, units));
}

// Left, top, width and height, a side not given keeping its place: a control
// takes them in one move, so it is resized once and its procedure runs once.
void WritePlaces(KivObject* obj, const std::array<std::optional<double>, 4>& units) {
  // The order is shared by the units array, this list and the arguments of Move; all three must
  // change together.
  static const char* const members[4] = {"Left", "Top", "Width", "Height"};
  auto* control = qobject_cast<KivControlObject*>(obj);
  // Anything that is not a control, such as a window, gets its given sides written one by one.
  if (!control) {
    for (int i = 0; i < 4; ++i)
      if (units[i]) WritePlace(obj, members[i], *units[i]);
    return;
  }
  double v[4];
  // A given side is converted from container units; a missing one is read straight from the
  // member, already in the unit Move takes, and must not be converted again.
  for (int i = 0; i < 4; ++i) v[i] = units[i] ? FromContainerUnits(obj, *units[i]) : ReadMember(obj, members[i]).toDouble();
  control->Move(v[0], v[1], v[2], v[3]);
}

// Gives the places in the order named, parted by commas: Left 10 and Top 20 in container units
// read as 10,20.
QString Joined(KivObject* obj, std::initializer_list<const char*> members) {
  QStringList parts;
  for (const char* m : members) parts << ReadPlace(obj, m);
  return parts.join(u',');
}

// Converted here so that a centred place and a typed number can go through the same write.
double CentreInUnits(KivObject* obj, bool across) { return ToContainerUnits(obj, CentreOffset(obj, across)); }

bool IsCombo(const KivObject* o) { return o->ControlName().startsWith(QLatin1String("Combo")); }

void WritePosition(KivObject* obj, const SettingRequest& req) {
  std::array<qint16, 4> n = PlacementNumbers(req);
  // 中央 may stand in the raw or the evaluated text, and replaces both numbers. The range check
  // comes before WritePlaces, so a centre beyond 16 bits fails with the object unmoved.
  if (IsCentreWord(req.RawText) || IsCentreWord(req.ValueText))
    if (!ToInt16(CentreInUnits(obj, true), n[0]) || !ToInt16(CentreInUnits(obj, false), n[1])) FailOverflow();
  WritePlaces(obj, {double(n[0]), double(n[1]), std::nullopt, std::nullopt});
}

// With two numbers given, n[0] and n[1] are the width and height here, not the place.
void WriteSize(KivObject* obj, const SettingRequest& req) {
  const std::array<qint16, 4> n = PlacementNumbers(req);
  WritePlaces(obj, {std::nullopt, std::nullopt, double(n[0]), double(n[1])});
}

// A combo box's height is its own: only its place and width are taken.
void WritePlacement(KivObject* obj, const SettingRequest& req) {
  const std::array<qint16, 4> n = PlacementNumbers(req);
  std::optional<double> height;
  // Left empty for a combo box, so WritePlaces passes its present height to Move and the fourth
  // number is ignored.
  if (!IsCombo(obj)) height = n[3];
  WritePlaces(obj, {double(n[0]), double(n[1]), double(n[2]), height});
}

// 縦 and 横 take 中央 from the evaluated value; the number goes on unchanged.
void WriteEdge(KivObject* obj, const SettingRequest& req, bool across) {
  // No 16-bit narrowing happens on this path, unlike 位置: a fraction in the number reaches the
  // conversion intact.
  const double n = IsCentreWord(req.ValueText) ? CentreInUnits(obj, across) : req.Number;
  WritePlace(obj, across ? "Left" : "Top", n);
}

// 内容 is the caption of a window, a label or a button, else the text.
const char* ContentMember(const KivObject* o) {
  // Label1 must match exactly, while Command matches as a prefix. Reader and writer of 内容 both ask
  // here, so they agree on the member.
  const QString& n = o->ControlName();
  if (o->AsWindow() || n == QLatin1String("Label1") || n.startsWith(QLatin1String("Command"))) return "Caption";
  return "Text";
}

bool IsListOrTreeView(const KivObject* o) {
  return o->ControlName().startsWith(QLatin1String("ExLV")) || o->ControlName().startsWith(QLatin1String("ExTV"));
}

bool TakesNoDock(const KivObject* o) {
  return o->ControlName().startsWith(QLatin1String("ExTB")) || o->ControlName().startsWith(QLatin1String("ExTS"));
}

// The position in this list is the Align value itself: なし is 0, 上側 1, 下側 2, 左側 3, 右側 4. Reordering
// the words would change what 配置 stores and reads.
const QStringList& DockWords() {
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("上側"), QStringLiteral("下側"),
                                    QStringLiteral("左側"), QStringLiteral("右側")};
  return words;
}

// 背景 turns a button graphical: only that face shows a colour of its own.
void WriteBackColour(KivObject* o, const SettingRequest& r) {
  // The colour goes first, so text that fails to parse leaves the button's style alone. The single
  // space then counts as a non-empty picture, which makes SwapButtonStyle choose style 1.
  WriteColour(o, "BackColor", r.RawText);
  SwapButtonStyle(o, QStringLiteral(" "));
}

void WriteMaskColour(KivObject* o, const SettingRequest& r) {
  WriteColour(o, "MaskColor", r.RawText);
  // Switched on after the colour is stored; if that step fails, the flag keeps its old value.
  WriteMember(o, "UseMaskColor", true);
}

QString ObjectNumber(KivObject* o) {
  QString word, digits;
  SplitObjNumber(ObjectDisplayName(o), word, digits);
  return digits;
}

using R = const SettingRequest&;
using O = KivObject*;

// The part is pasted into both lambdas as a constant, so they need no capture.
#define KIV_FONT_ROW(word, part)                                             \
  {                                                                          \
    word, ReadWrite, [](O o, R) { return ReadFontPart(o, part); },         \
        [](O o, R r) { WriteFontPart(o, part, r); }                          \
  }
#define KIV_SWITCH_ROW(word, member)                                                \
  {                                                                                 \
    word, ReadWrite, [](O o, R) { return BoolText(ReadMember(o, member).toBool()); }, \
        [](O o, R r) { WriteMember(o, member, r.Number != 0); }                     \
  }
// The value argument is an expression pasted into the writer, where r is in scope: r.ValueText for
// text members, r.Number for numeric ones.
#define KIV_MEMBER_ROW(word, member, value)                                \
  {                                                                        \
    word, ReadWrite, [](O o, R) { return ReadText(o, member); },           \
        [](O o, R r) { WriteMember(o, member, value); }                    \
  }
// Writes from RawText, the text before evaluation, as 背景 and 透明色 do.
#define KIV_COLOUR_ROW(word, member)                                              \
  {                                                                               \
    word, ReadWrite, [](O o, R) { return ReadColour(o, member); },                \
        [](O o, R r) { WriteColour(o, member, r.RawText); }                       \
  }

// A direction that a word lacks has nullptr in its place, and the access value must say the same.
// イメージ, ＤＣハンドル and コンテキストハンドル are three words for one reader.
const SettingRows kCommonRows = {
    {u"位置", ReadWrite, [](O o, R) { return Joined(o, {"Left", "Top"}); }, WritePosition},
    {u"大きさ", ReadWrite, [](O o, R) { return Joined(o, {"Width", "Height"}); }, WriteSize},
    {u"縦", ReadWrite, [](O o, R) { return ReadPlace(o, "Top"); }, [](O o, R r) { WriteEdge(o, r, false); }},
    {u"横", ReadWrite, [](O o, R) { return ReadPlace(o, "Left"); }, [](O o, R r) { WriteEdge(o, r, true); }},
    {u"幅", ReadWrite, [](O o, R) { return ReadPlace(o, "Width"); }, [](O o, R r) { WritePlace(o, "Width", r.Number); }},
    {u"高さ", ReadWrite, [](O o, R) { return ReadPlace(o, "Height"); },
     [](O o, R r) { WritePlace(o, "Height", r.Number); }},
    KIV_MEMBER_ROW(u"名前", "Caption", r.ValueText),
    {u"位置と大きさ", ReadWrite, [](O o, R) { return Joined(o, {"Left", "Top", "Width", "Height"}); }, WritePlacement},
    {u"相対位置", ReadWrite, [](O o, R) { return AnchorText(o); }, [](O o, R r) { SetAnchor(o, r.RawText, r.ValueText); }},
    {u"内容", ReadWrite, [](O o, R) { return ReadText(o, ContentMember(o)); },
     [](O o, R r) { WriteMember(o, ContentMember(o), r.ValueText); }},
    KIV_SWITCH_ROW(u"表示", "Visible"),
    KIV_SWITCH_ROW(u"有効", "Enabled"),
    KIV_COLOUR_ROW(u"色", "ForeColor"),
    {u"背景", ReadWrite, [](O o, R) { return ReadColour(o, "BackColor"); }, WriteBackColour},
    {u"透明色", ReadWrite, [](O o, R) { return ReadColour(o, "MaskColor"); }, WriteMaskColour},
    KIV_COLOUR_ROW(u"塗りつぶし色", "FillColor"),
    {u"絵", ReadWrite, [](O o, R) { return ReadPicture(o); }, [](O o, R r) { WritePicture(o, r.ValueText); }},
    {u"イメージ", ReadOnly, [](O o, R) { return DrawingHandleText(o); }, nullptr},
    KIV_MEMBER_ROW(u"タブインデックス", "TabIndex", r.Number),
    KIV_SWITCH_ROW(u"タブ移動", "TabStop"),
    KIV_FONT_ROW(u"フォント名", FontPart::Name),
    KIV_FONT_ROW(u"フォントサイズ", FontPart::Size),
    KIV_MEMBER_ROW(u"文字セット", "Charset", r.Number),
    KIV_FONT_ROW(u"太字", FontPart::Bold),
    KIV_FONT_ROW(u"斜体", FontPart::Italic),
    KIV_FONT_ROW(u"下線", FontPart::Underline),
    KIV_FONT_ROW(u"取り消し線", FontPart::Strikeout),
    {u"マウスカーソル", ReadWrite, [](O o, R) { return ReadPointer(o); }, [](O o, R r) { WritePointer(o, r.ValueText); }},
    KIV_MEMBER_ROW(u"ヒント", "ToolTipText", r.ValueText),
    {u"ハンドル", ReadOnly, [](O o, R) { return HandleText(o); }, nullptr},
    {u"ＤＣハンドル", ReadOnly, [](O o, R) { return DrawingHandleText(o); }, nullptr},
    {u"コンテキストハンドル", ReadOnly, [](O o, R) { return DrawingHandleText(o); }, nullptr},
    {u"オブジェクト名", ReadOnly, [](O o, R) { return ObjectDisplayName(o); }, nullptr},
    {u"オブジェクト数", ReadOnly, [](O o, R) { return ObjectCountOfKind(o); }, nullptr},
    {u"オブジェクト番号", ReadOnly, [](O o, R) { return ObjectNumber(o); }, nullptr},
    KIV_MEMBER_ROW(u"ドラッグ＆ドロップ", "OLEDropMode", r.Number),
    {u"配置", ReadWrite, [](O o, R) { return ItemOfList(ReadMember(o, "Align").toInt(), DockWords()); },
     [](O o, R r) { WriteMember(o, "Align", IndexInList(r.ValueText, DockWords())); }},
    {u"表示場所", ReadWrite, [](O o, R) { return ReadContainer(o); }, [](O o, R r) { WriteContainer(o, r.RawText); }},
    {u"階層", WriteOnly, nullptr,
     [](O o, R r) {
       // ZOrder is called by name, so invokeMethod returns false for an object without it. Any
       // number but 0 is passed as 1.
       if (!QMetaObject::invokeMethod(o, "ZOrder", Q_ARG(int, r.Number != 0 ? 1 : 0))) FailNoSetting();
     }},
    KIV_MEMBER_ROW(u"情報", "Tag", r.ValueText),
};

#undef KIV_FONT_ROW
#undef KIV_SWITCH_ROW
#undef KIV_MEMBER_ROW
#undef KIV_COLOUR_ROW

// The words this object's type leaves to its own handler.
bool LeftToOwnHandler(const KivObject* obj, const QString& word) {
  // A true answer makes CommonSetting return 0 before the table is searched, although both words
  // have rows there.
  if (word == QStringLiteral("内容")) return IsListOrTreeView(obj);
  if (word == QStringLiteral("配置")) return TakesNoDock(obj);
  return false;
}

// An object that is not a control fails the cast and counts as unscaled.
bool InScaledContainer(const KivObject* obj) {
  auto* c = qobject_cast<const KivControlObject*>(obj);
  return c && c->InTwips();
}

}  // namespace

// Every step is guarded: a member the object lacks or a value it refuses
// skips that step and the word still counts as answered. A control that has
// gone (340) still reaches the dispatch.
int CommonSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  // Stands outside the try block, so the failure goes straight to the dispatch.
  if (!obj) FailGone();
  // a window has no anchor: its handler reports that it has no such setting
  if (obj->AsWindow() && req.Name == QStringLiteral("相対位置")) {
    // The 0 returned means "not a common word", which keeps the 相対位置 row from being run for a
    // window.
    reply.WrongDirection = 0;
    return 0;
  }
  if (LeftToOwnHandler(obj, req.Name)) return 0;
  try {
    // The two results have opposite senses: ContainerScaledSetting gives 0 when it handled the
    // word, and that becomes -1 here. Its own -1 means no geometry word, and the table is tried
    // next.
    if (!obj->AsWindow() && InScaledContainer(obj) && ContainerScaledSetting(mode, obj, req, reply) == 0) return -1;
    return RunSettingRows(kCommonRows, mode, obj, req, reply) ? -1 : 0;
  } catch (const EngineFailure& f) {
    // A refused value or missing member is reported as answered, so the type handler does not go
    // on to 438. Only 340 passes through.
    if (f.number == 340) throw;
    return -1;
  }
}

}  // namespace kiv
