/*
 * Answers reads and writes on objects that have no control by finding the object text in a fixed
 * table. A row leads either to a setting routine, which gets the value already evaluated, or to
 * the host program, which is asked through an event. The routine's return value or thrown
 * EngineFailure is then turned into a VirtualAnswer.
 */
#include "settings/virtual.h"

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/host.h"
#include "engine/textkit.h"
#include "settings/devicesettings.h"
#include "settings/mediasettings.h"
#include "settings/menu.h"

namespace kiv {

namespace {

using VirtualRoutine = int (*)(int mode, SettingRequest& req, SettingReply& reply);

int MenuRoutine(int mode, SettingRequest& req, SettingReply& reply) {
  return MenuItemSetting(mode, req, reply, nullptr);
}

struct VirtualRow {
  const char16_t* text;
  VirtualRoutine routine;  // none: the host
  bool media;              // a refused word was reported by the routine
};

const VirtualRow kVirtualRows[] = {
    {u"メディア", MediaSetting, true},  {u"ＭＩＤＩ", MidiSetting, true},    {u"MIDI", MidiSetting, true},
    {u"ＣＤ", CdSetting, true},         {u"CD", CdSetting, true},            {u"ＭＰ３", Mp3Setting, true},
    {u"MP3", Mp3Setting, true},         {u"ビデオ", MciMediaSetting, true},  {u"動画", MciMediaSetting, true},
    {u"メニュー", MenuRoutine, false},  {u"タスクトレイ", TraySetting, false}, {u"呼び出し元", nullptr, false},
};

// The widths of a word are not folded, so each spelling needs its own row.
const VirtualRow* VirtualRowOf(const QString& objText) {
  for (const VirtualRow& row : kVirtualRows)
    if (objText == QStringView(row.text)) return &row;
  return nullptr;
}

QString AskHost(int mode, SettingRequest& req) {
  QString answer;
  // A mode other than writing asks with event 0, and the answer stays empty if nothing fills it.
  if (mode != SettingWrite) {
    RaiseHostEvent(0, req.Name, answer);
    return answer;
  }
  // Evaluated here because the host branch returns before VirtualObjSetting evaluates the value.
  QString value = EvalValue(req.RawText);
  const bool cancelled = RaiseHostEvent(1, req.Name, value, ToNumber(value), req.RawText);
  return cancelled ? QStringLiteral("False") : QStringLiteral("True");
}

}  // namespace

bool IsVirtualObject(const QString& objText) { return VirtualRowOf(objText) != nullptr; }

VirtualAnswer VirtualObjSetting(int mode, const QString& objText, SettingRequest& req, SettingReply& reply) {
  const VirtualRow* row = VirtualRowOf(objText);
  if (!row) return VirtualNone;
  if (!row->routine) {
    reply.Text = AskHost(mode, req);
    return VirtualTook;
  }
  // The evaluation stands inside the try, so an EngineFailure it raises becomes an answer too.
  try {
    req.ValueText = EvalValue(req.RawText);
    req.Number = ToNumber(req.ValueText);
    if (row->routine(mode, req, reply) == 0) {
      // a media word that can only be written, read
      if (row->media && mode != SettingWrite && reply.WrongDirection) {
        reply.Text.clear();
        RaiseError(109, IconInformation, req.Name);
      }
      return VirtualTook;
    }
    return row->media ? VirtualReported : VirtualNone;
  } catch (const EngineFailure& f) {
    return f.number == 438 ? VirtualNoSetting : VirtualNone;
  }
}

}  // namespace kiv
