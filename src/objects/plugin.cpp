#include "objects/plugin.h"

#include <QCoreApplication>

#include "engine/errors.h"
#include "objects/collection.h"
#include "objects/dispatch.h"
#include "objects/names.h"
#include "objects/pluginload.h"
#include "objects/state.h"
#include "settings/handler.h"

namespace kiv {

KivPluginObject::KivPluginObject(QObject* owner, KivWindow* window) : KivObject(owner, QString(), -1, window) {}
KivPluginObject::~KivPluginObject() = default;

void KivPluginObject::SetPlugin(std::unique_ptr<IKivPlugin> plugin) { plugin_ = std::move(plugin); }

bool KivPluginObject::MakeControlObj(const QString& classText) {
  std::unique_ptr<IKivPlugin> plugin = CreatePlugin(classText);
  if (!plugin) return false;
  // a control-type class needs its window's panel: not made here
  RaiseError(608, IconStop);
  return false;
}

void KivPluginObject::NotifyPanelChanged() {
  if (plugin_) {
    plugin_->setKIVObject();
    return;
  }
  QObject* inner = InnerObject.data();
  // asked first, so a plug-in without the call leaves no warning behind
  if (!inner || inner->metaObject()->indexOfMethod("SetKIVObject()") < 0) return;
  QMetaObject::invokeMethod(inner, "SetKIVObject", Qt::DirectConnection);
}

namespace {
// A failure the plug-in reports is its own text, shown with number 90.
void ShowFailure(const KivAnswer& a) {
  if (a.kind == KivAnswer::Failed) RaiseErrorText(a.text, 90, IconExclamation);
}
}  // namespace

QVariant KivPluginObject::SetData(const QString& word, const QString& value, double, const QString&) {
  if (!plugin_) return true;
  const KivAnswer a = plugin_->setData(word, value);
  ShowFailure(a);
  return a.kind != KivAnswer::Done;
}

QVariant KivPluginObject::GetData(const QString& word) {
  if (!plugin_) return QString();
  const KivAnswer a = plugin_->getData(word);
  ShowFailure(a);
  if (a.kind == KivAnswer::Done) return a.text;
  return QStringLiteral("True");
}

bool KivPluginObject::RunCmd(const QString& verb, const QString& arguments) {
  if (!plugin_) return true;
  const KivAnswer a = plugin_->runCmd(verb, arguments);
  ShowFailure(a);
  return a.kind != KivAnswer::Done;
}

QString KivPluginObject::RunFunc(const QString& name, const QString& arguments) {
  if (!plugin_) FailNoSetting();
  const KivAnswer a = plugin_->runFunc(name, arguments);
  ShowFailure(a);
  if (a.kind != KivAnswer::Done || a.text == QLatin1String("True")) FailNoSetting();
  return a.text;
}

qint64 KivPluginObject::hWnd() const { return plugin_ ? plugin_->hWnd() : 0; }

KivObject* GetPluginObj(const QString& name) {
  ObjectState& s = Objects();
  const KivCollection::Entry* row = s.PluginTable.Find(ObjectNameKey(name));
  if (!row || row->text.isEmpty()) return nullptr;
  std::unique_ptr<IKivPlugin> plugin = CreatePlugin(row->text);
  // the kind: a control-type plug-in takes setKIVObject and needs a number
  if (plugin && plugin->setKIVObject().kind != KivAnswer::NotSupported) {
    RaiseError(104, IconInformation, name);
    return nullptr;
  }
  // owned by the application, not by a window: the wrapper has no widget of its own
  auto* wrapper = new KivPluginObject(QCoreApplication::instance(), nullptr);
  wrapper->SetKIVObName(name);
  if (plugin) plugin->setData(QStringLiteral("オブジェクト名"), name);
  wrapper->SetPlugin(std::move(plugin));
  RegisterWindow(wrapper, name);
  SettingHandlerOf(wrapper);
  return wrapper;
}

KivPluginObject* PluginObjectNamed(const QString& name) {
  ObjectState& s = Objects();
  if (auto* known = qobject_cast<KivPluginObject*>(s.WindowList.Object(ObjectNameKey(name)))) return known;
  const KivCollection::Entry* row = s.PluginTable.Find(ObjectNameKey(name));
  if (!row || row->text.isEmpty()) return nullptr;
  return qobject_cast<KivPluginObject*>(GetPluginObj(name));
}

}  // namespace kiv
