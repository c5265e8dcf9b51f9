#include "settings/common.h"

#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "objects/names.h"
#include "objects/state.h"
#include "window/anchors.h"
#include "window/canvas.h"
#include "engine/errors.h"

namespace kiv {

namespace {

QString Pair(KivObject* obj, const char* a, const char* b) {
  return MemberText(ReadMember(obj, a)) + u',' + MemberText(ReadMember(obj, b));
}

// Half the room left beside the object in the current window's client area.
double CentreOf(KivObject* obj, bool across) {
  KivWindow* w = CurrentWindowOrMain();
  if (!w) Fail(QStringLiteral("no window"));
  const int room = across ? w->Canvas()->width() : w->Canvas()->height();
  return (room - ReadMember(obj, across ? "Width" : "Height").toDouble()) / 2;
}

void MoveTo(KivObject* obj, qint16 x, qint16 y) {
  WriteMember(obj, "Left", int(x));
  WriteMember(obj, "Top", int(y));
}

void WritePosition(KivObject* obj, const SettingRequest& req) {
  qint16 x = 0, y = 0;
  if (Trim(req.RawText) == QStringLiteral("中央")) {
    if (!ToInt16(CentreOf(obj, true), x) || !ToInt16(CentreOf(obj, false), y)) FailOverflow();
  } else {
    SplitArgsOf(req.RawText, req.ValueText, {x, y});
  }
  MoveTo(obj, x, y);
}

void WriteSize(KivObject* obj, const SettingRequest& req) {
  qint16 w = 0, h = 0;
  SplitArgsOf(req.RawText, req.ValueText, {w, h});
  WriteMember(obj, "Width", int(w));
  WriteMember(obj, "Height", int(h));
}

// 縦 and 横 take 中央 from the evaluated value; the number goes on unchanged.
void WriteEdge(KivObject* obj, const SettingRequest& req, bool across) {
  const double n = Trim(req.ValueText) == QStringLiteral("中央") ? CentreOf(obj, across) : req.Number;
  WriteMember(obj, across ? "Left" : "Top", n);
}

QString ReadText(KivObject* obj, const char* member) { return MemberText(ReadMember(obj, member)); }

// 内容 is the caption of a window, a label or a button, else the text.
const char* ContentMember(const KivObject* o) {
  const QString& n = o->ControlName();
  if (o->AsWindow() || n == QLatin1String("Label1") || n.startsWith(QLatin1String("Command"))) return "Caption";
  return "Text";
}

bool IsListOrTreeView(const KivObject* o) {
  return o->ControlName().startsWith(QLatin1String("ExLV")) || o->ControlName().startsWith(QLatin1String("ExTV"));
}

void WriteContent(KivObject* o, const SettingRequest& r) {
  const char* member = ContentMember(o);
  // a one-line text box holds less than 64 KB
  if (qstrcmp(member, "Text") == 0 && o->ControlName() == QLatin1String("Text1") && r.ValueText.size() >= 65536) {
    RaiseErrorText(QStringLiteral("64KB以上の内容は代入できません"), 90, 16);
    return;
  }
  WriteMember(o, member, r.ValueText);
}

const SettingRows kCommonRows = {
    {u"位置", ReadWrite, [](KivObject* o, const SettingRequest&) { return Pair(o, "Left", "Top"); }, WritePosition},
    {u"大きさ", ReadWrite, [](KivObject* o, const SettingRequest&) { return Pair(o, "Width", "Height"); },
     WriteSize},
    {u"縦", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadText(o, "Top"); },
     [](KivObject* o, const SettingRequest& r) { WriteEdge(o, r, false); }},
    {u"横", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadText(o, "Left"); },
     [](KivObject* o, const SettingRequest& r) { WriteEdge(o, r, true); }},
    {u"幅", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadText(o, "Width"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Width", r.Number); }},
    {u"高さ", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadText(o, "Height"); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Height", r.Number); }},
    {u"表示", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "Visible").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Visible", r.Number != 0); }},
    {u"相対位置", ReadWrite, [](KivObject* o, const SettingRequest&) { return AnchorText(o); },
     [](KivObject* o, const SettingRequest& r) { SetAnchor(o, r.RawText, r.ValueText); }},
    {u"内容", ReadWrite, [](KivObject* o, const SettingRequest&) { return ReadText(o, ContentMember(o)); },
     WriteContent},
    {u"有効", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoolText(ReadMember(o, "Enabled").toBool()); },
     [](KivObject* o, const SettingRequest& r) { WriteMember(o, "Enabled", r.Number != 0); }},
    {u"オブジェクト名", ReadOnly, [](KivObject* o, const SettingRequest&) { return ObjectDisplayName(o); }, nullptr},
};

}  // namespace

// A step that fails is skipped and the word counts as answered; a member the
// object lacks (438) or a control that has gone (340) still reaches the dispatch.
int CommonSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  // a window has no anchor; list and tree views answer 内容 themselves
  if (obj && obj->AsWindow() && req.Name == QStringLiteral("相対位置")) {
    reply.WrongDirection = 0;
    return 0;
  }
  if (obj && IsListOrTreeView(obj) && req.Name == QStringLiteral("内容")) return 0;
  try {
    return RunSettingRows(kCommonRows, mode, obj, req, reply) ? -1 : 0;
  } catch (const EngineFailure& f) {
    if (f.number == 438 || f.number == 340) throw;
    return -1;
  }
}

}  // namespace kiv
