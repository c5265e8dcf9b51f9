#include "objects/plugin.h"

#include <QCoreApplication>

#include "engine/errors.h"
#include "window/collection.h"
#include "objects/handler.h"
#include "objects/objecthooks.h"
#include "objects/lookup.h"
#include "objects/pluginload.h"
#include "window/objectstate.h"
#include "objects/handler.h"
#include "window/collection.h"
#include "window/hostpanel.h"
#include "window/names.h"
#include "window/objectstate.h"

namespace kiv {

KivPluginObject::KivPluginObject(QObject* owner, KivWindow* window) : KivObject(owner, QString(), -1, window) {}
KivPluginObject::~KivPluginObject() = default;

void KivPluginObject::SetPlugin(std::unique_ptr<IKivPlugin> plugin) { plugin_ = std::move(plugin); }

// The panel is a new element of the window's Picture2 family; the wrapper
// becomes its child, so the common settings (幅, 位置 …) act on the panel.
bool KivPluginObject::MakeControlObj(const QString& classText) {
  KivWindow* window = Window();
  if (!window) return false;
  const QString tag = window->WindowName + QStringLiteral("の") + obName_;
  std::unique_ptr<IKivPlugin> plugin = CreatePlugin(classText);
  if (!plugin) return false;
  KivObject* panel = window->Load(QStringLiteral("Picture2"), int(window->Elements(QStringLiteral("Picture2")).size()));
  if (!panel || !panel->Widget()) return false;
  panel->SetTag(tag);
  panel->Widget()->setVisible(true);
  setParent(panel->Widget());
  QWidget* given = panel->Widget();
  const KivAnswer taken = plugin->setKIVObject(given);
  // a widget of the plug-in's own fills the panel, which stays the canvas's child
  if (given && given != panel->Widget()) {
    given->setParent(panel->Widget());
    given->setGeometry(panel->Widget()->rect());
    given->show();
  }
  const KivAnswer named = plugin->setData(QStringLiteral("オブジェクト名"), tag);
  if (taken.kind == KivAnswer::NotSupported || named.kind == KivAnswer::NotSupported) {
    RaiseError(608, IconStop);
    return false;
  }
  SetPlugin(std::move(plugin));
  panel_ = panel;
  if (auto* host = qobject_cast<KivHostPanel*>(panel->Widget())) host->SetWrapper(this);
  QCoreApplication::processEvents();
  JoinPanel(window, plugin_.get());
  return true;
}

bool KivPluginObject::JoinPanel(KivWindow* window, IKivPlugin* plugin) {
  hook_ = static_cast<IKivWindowHook*>(plugin->queryInterface(KivWindowHook_iid));
  if (!hook_) return false;
  window->CollWinProc.append(this);
  HookFormProc(window);
  return true;
}

bool KivPluginObject::WindowEvent(KivWindow* window, QEvent* event) {
  return hook_ && hook_->windowEvent(window, event);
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
// The panel's own common settings; without them no word is one.
int PanelCommonSetting(int mode, KivObject* panel, SettingRequest& req, SettingReply& reply) {
  auto common = ObjectHooks().CommonSetting;
  return common ? common(mode, panel, req, reply) : -1;
}

}  // namespace

// A word the plug-in does not take goes to the common settings of its panel;
// after a setting the panel took, the plug-in hears of it.
QVariant KivPluginObject::SetData(const QString& word, const QString& value, double number, const QString& plain) {
  if (!plugin_) return true;
  const KivAnswer a = plugin_->setData(word, value);
  ShowFailure(a);
  if (a.kind == KivAnswer::Done) return false;
  if (!panel_) return true;
  SettingRequest req{word, plain, value, number};
  SettingReply reply;
  if (PanelCommonSetting(SettingWrite, panel_, req, reply) != -1) FailNoSetting();
  plugin_->setKIVObject();
  return false;
}

QVariant KivPluginObject::GetData(const QString& word) {
  if (!plugin_) return QString();
  const KivAnswer a = plugin_->getData(word);
  ShowFailure(a);
  if (a.kind == KivAnswer::Done) return a.text;
  if (!panel_) return QStringLiteral("True");
  SettingRequest req;
  req.Name = word;
  SettingReply reply;
  if (PanelCommonSetting(SettingRead, panel_, req, reply) != -1) FailNoSetting();
  return reply.Text;
}

bool KivPluginObject::RunCmd(const QString& verb, const QString& arguments) {
  if (!plugin_) return true;
  const KivAnswer a = plugin_->runCmd(verb, arguments);
  ShowFailure(a);
  if (panel_) plugin_->setKIVObject();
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
  const QString* pluginClass = PluginClassOf(name);
  if (!pluginClass) return nullptr;
  std::unique_ptr<IKivPlugin> plugin = CreatePlugin(*pluginClass);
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
  NoteSettingHandler(wrapper);
  return wrapper;
}

KivPluginObject* PluginObjectNamed(const QString& name) {
  ObjectState& s = Objects();
  if (auto* known = qobject_cast<KivPluginObject*>(s.WindowList.Object(ObjectNameKey(name)))) return known;
  return qobject_cast<KivPluginObject*>(GetPluginObj(name));
}

void ReleasePluginWrappers() {
  QObject* app = QCoreApplication::instance();
  if (!app) return;
  for (KivPluginObject* w : app->findChildren<KivPluginObject*>(Qt::FindDirectChildrenOnly)) w->deleteLater();
}

}  // namespace kiv
