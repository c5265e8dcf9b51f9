// SetObjSetting and GetObjSetting: split 「ＡのＢ」, prepare the request, call
// the object's handler and turn a failure into its numbered message.
#include "settings/dispatch.h"

#include <QPointer>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "objects/lookup.h"
#include "objects/objects.h"
#include "objects/plugin.h"
#include "window/objectstate.h"
#include "settings/virtual.h"
#include "settings/common.h"
#include "settings/devicesettings.h"
#include "settings/menu.h"
#include "settings/virtual.h"
#include "settings/window.h"
#include "window/controls.h"
#include "window/controltypes.h"
#include "window/names.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// The member Name of the original objects: the plug-in wrapper's own, the
// template's for a window, else the control name of the family (empty for the
// dialog, printer and drive objects).
QString NameMember(const KivObject* obj) {
  if (obj->HasMember("Name")) return obj->property("Name").toString();
  if (obj->AsWindow()) return QStringLiteral("KIVWindow");
  return obj->ControlName();
}

struct KindRow {
  bool (*matches)(const KivObject* obj, const QString& name);
  SettingHandler handler;  // none: the walk ends without a handler
};

// The objects that are no control type, tested first and in this order; a
// control's handler is its type's (window/controltypes.h).
const KindRow kKindRows[] = {
    {[](const KivObject* o, const QString&) { return o->inherits("kiv::KivMenuEntryObject"); }, MenuObjectSetting},
    {[](const KivObject*, const QString& n) { return n.isEmpty(); }, nullptr},
    {[](const KivObject* o, const QString&) { return qobject_cast<const KivPluginObject*>(o) != nullptr; },
     PluginControlSetting},
    {[](const KivObject* o, const QString&) { return o->AsWindow() != nullptr; }, WindowSetting},
};
constexpr qsizetype kKindCount = qsizetype(std::size(kKindRows));

// The handler of a kept index: a kind row's, or past them a type row's.
SettingHandler HandlerAt(qsizetype i) {
  return i < kKindCount ? kKindRows[i].handler : ControlTypes()[size_t(i - kKindCount)].handler;
}

// The cache keeps the row's index under the object's id.
SettingHandler CachedHandler(KivObject* obj) {
  const KivCollection::Entry* e = Objects().HandlerCache.Find(KivCollection::IdKey(obj->Id()));
  if (!e) return SettingHandlerOf(obj);
  return HandlerAt(e->text.toInt());
}

// The one pending failure number of a step (0 when it completed).
template <class F> int PendingOf(F&& step) {
  try {
    step();
    return 0;
  } catch (const EngineFailure& f) {
    return f.number ? f.number : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// The property word of 105 (空き容量 → FreeSpace), else the word itself.
QByteArray PropertyWord(const QString& name) {
  QString word = GetResText(105, name);
  return (word.isEmpty() ? name : word).toUtf8();
}

// A list value comes as written (one enclosing （） dropped); a single value evaluated.
void PrepareValue(SettingRequest& req) {
  if (IsEnclosed(req.RawText, u'（', u'）')) {
    const QString inner = req.RawText.mid(1, req.RawText.size() - 2);
    if (NextSeparator(inner, 0, true) != 0) {
      StripPair(req.RawText, u'（', u'）');
      req.ValueText = req.RawText;
      return;
    }
  } else if (NextSeparator(req.RawText, 0, true) != 0) {
    req.ValueText = req.RawText;
    return;
  }
  req.ValueText = EvalValue(req.RawText);
  req.Number = ToNumber(req.ValueText);
}

// Objects without a Name: the dialog object, the printer, or a member by name.
int NamelessSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  ObjectState& s = Objects();
  if (obj == s.DialogObject) return PendingOf([&] { DialogSetting(mode, req, reply); });
  if (obj == s.PrinterObject) return PendingOf([&] { PrinterSetting(mode, req, reply); });
  const QByteArray member = PropertyWord(req.Name);
  if (mode == SettingWrite && IsReadOnlyMember(obj, member.constData())) {
    reply.WrongDirection = -1;
    return 0;
  }
  if (mode == SettingWrite) return PendingOf([&] { WriteMember(obj, member.constData(), req.ValueText); });
  return PendingOf([&] { reply.Text = MemberText(ReadMember(obj, member.constData())); });
}

// The hosted road of a named object without a handler.
int HostedSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return PendingOf([&] {
    if (CommonSetting(mode, obj, req, reply) != -1) PluginControlSetting(mode, obj, req, reply);
  });
}

// 102: 「ボタン１」に「重さ」と言う設定項目は、ありません。
void RaiseNoSetting(const QString& objName, const QString& word) {
  RaiseError(102, IconInformation, u'「' + objName + QStringLiteral("」に「") + word + u'」', word);
}

// A write to an object without a control. The media routines report a word
// they lack themselves; the tray's missing word names the tray, which exists.
void WriteVirtual(const QString& objText, SettingRequest& req) {
  SettingReply reply;
  switch (VirtualObjSetting(SettingWrite, objText, req, reply)) {
    case VirtualTook:
      if (reply.WrongDirection) RaiseError(110, IconInformation, req.Name);
      return;
    case VirtualReported:
      return;
    case VirtualNoSetting:
      RaiseNoSetting(objText, req.Name);
      return;
    case VirtualNone:
      RaiseError(104, IconInformation, objText);
      return;
  }
}

}  // namespace

SettingHandler SettingHandlerOf(KivObject* obj) {
  if (!obj) return nullptr;
  KivCollection& cache = Objects().HandlerCache;
  const QString key = KivCollection::IdKey(obj->Id());
  cache.Remove(key);
  const QString name = NameMember(obj);
  qsizetype index = -1;
  for (qsizetype i = 0; i < kKindCount && index < 0; ++i)
    if (kKindRows[i].matches(obj, name)) index = i;
  if (index < 0)
    if (const ControlType* type = ControlTypeOf(name)) index = kKindCount + (type - ControlTypes().data());
  if (index < 0 || !HandlerAt(index)) return nullptr;
  cache.PutText(key, QString(), QString::number(index));
  return HandlerAt(index);
}

void SetObjSetting(const QString& target, const QString& valueText) {
  KIVEngine& e = KIV();
  QString text = target, objText;
  SettingRequest req;
  SettingReply reply;
  QPointer<KivObject> obj = SplitObjSetting(text, objText, req.Name, false);
  if (objText.isEmpty()) {
    RaiseError(41, IconInformation, QStringLiteral("設定項目"), target);
    return;
  }
  req.RawText = valueText;
  if (!obj) {
    WriteVirtual(objText, req);
    return;
  }
  if (req.Name.isEmpty()) {
    RaiseError(41, IconInformation, QStringLiteral("設定項目"), target);
    return;
  }
  int pending = PendingOf([&] { PrepareValue(req); });
  // an object without a registered name (the drive) is shown as the program wrote it
  QString display = ObjectDisplayName(obj);
  if (display.isEmpty()) display = objText;
  if (SettingHandler handler = CachedHandler(obj)) {
    pending = PendingOf([&] { handler(SettingWrite, obj, req, reply); });
    if (reply.WrongDirection) RaiseError(110, IconInformation, req.Name);
  } else if (!NameMember(obj).isEmpty()) {
    if (e.HostedMode) pending = HostedSetting(SettingWrite, obj, req, reply);
  } else {
    pending = NamelessSetting(SettingWrite, obj, req, reply);
    if (reply.WrongDirection) RaiseError(110, IconInformation, req.Name);
  }
  if (pending == 438) RaiseNoSetting(display, req.Name);
}

namespace {

// A plug-in's function with an argument; 438 when the plug-in has none.
QString RunPluginFunction(KivObject* plugin, const QString& name, const QString& argument) {
  QString result;
  if (plugin->metaObject()->indexOfMethod("RunFunc(QString,QString)") < 0) FailNoSetting();
  if (!QMetaObject::invokeMethod(plugin, "RunFunc", Q_RETURN_ARG(QString, result), Q_ARG(QString, name),
                                 Q_ARG(QString, argument)))
    FailNoSetting();
  return result;
}

}  // namespace

QString GetObjSetting(QString& reference, QString& args, bool& notASetting, bool quiet) {
  KIVEngine& e = KIV();
  notASetting = false;
  // a name without 「の」 names no setting: the common case of EvalValue
  if (!reference.contains(u'の')) {
    notASetting = true;
    return QString();
  }
  QString objText;
  SettingRequest req;
  SettingReply reply;
  QPointer<KivObject> obj = SplitObjSetting(reference, objText, req.Name, true);
  if (req.Name.isEmpty()) {
    notASetting = true;
    return QString();
  }
  if (!obj) {
    // the quiet probe of 「ＡのＢは　Ｃ」 only asks; the routine runs with the write
    if (quiet && IsVirtualObject(objText)) return QString();
    if (VirtualObjSetting(SettingRead, objText, req, reply) == VirtualTook) return reply.Text;
    notASetting = true;
    return QString();
  }
  if (qobject_cast<KivPluginObject*>(obj.data()) && !args.isEmpty()) {
    QString text;
    const int failure = PendingOf([&] { text = RunPluginFunction(obj, req.Name, args); });
    if (failure != 438) return text;
    req.Name += u'（' + args + u'）';
  }
  QString result;
  int pending = 0;
  if (SettingHandler handler = CachedHandler(obj)) {
    // the probe of 「ＡのＢは　Ｃ」 only asks whether Ａ has settings: running
    // the read would show the messages of an item reference twice
    if (quiet) return QString();
    pending = PendingOf([&] { handler(SettingRead, obj, req, reply); });
    if (reply.WrongDirection) {
      if (!quiet) RaiseError(109, IconInformation, req.Name);
    } else {
      result = reply.Text;
    }
  } else if (NameMember(obj).isEmpty()) {
    notASetting = true;
    pending = NamelessSetting(SettingRead, obj, req, reply);
    if (reply.WrongDirection && !quiet) RaiseError(109, IconInformation, req.Name);
    result = reply.Text;
    // 選択ウィンドウ always names the dialog object: an unknown word is its 102
    if (!pending || obj == Objects().DialogObject) notASetting = false;
  } else if (e.HostedMode) {
    pending = HostedSetting(SettingRead, obj, req, reply);
    result = reply.Text;
  }
  KivWindow* current = e.CurrentWindow.data();
  if (!quiet && current && current->isVisible()) {
    if (pending == 340 || !obj) RaiseError(104, IconInformation, objText);
    else if (pending == 438) RaiseError(102, IconInformation, req.Name, req.Name);
  }
  return result;
}

}  // namespace kiv
