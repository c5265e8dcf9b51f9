// A plug-in control: the plug-in's own GetData / SetData first; a word it does
// not take goes to the common words, else 438. The wrapper's members are
// called by name, so any facade that has them (a host's object) takes part.
#include <QMetaMethod>

#include "engine/core.h"
#include "settings/common.h"
#include "settings/devicesettings.h"
#include "window/kivobject.h"

namespace kiv {

namespace {

// A wrapper without the member is 438, as a missing member is everywhere.
QVariant CallMember(KivObject* obj, const char* signature, const char* name, QGenericArgument a = {},
                    QGenericArgument b = {}, QGenericArgument c = {}, QGenericArgument d = {}) {
  if (!obj) FailGone();
  if (obj->metaObject()->indexOfMethod(signature) < 0) FailNoSetting();
  QVariant answer;
  if (!QMetaObject::invokeMethod(obj, name, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer), a, b, c, d))
    FailNoSetting();
  return answer;
}

// The common words on the object, for a word the plug-in did not take.
void CommonOrFail(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (CommonSetting(mode, obj, req, reply) != -1) FailNoSetting();
}

}  // namespace

int PluginControlSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (mode != SettingWrite) {
    reply.Text = CallMember(obj, "GetData(QString)", "GetData", Q_ARG(QString, req.Name)).toString();
    if (reply.Text == QLatin1String("True")) {
      reply.Text.clear();
      CommonOrFail(mode, obj, req, reply);
    }
    return 0;
  }
  const QVariant answer = CallMember(obj, "SetData(QString,QString,double,QString)", "SetData",
                                     Q_ARG(QString, req.Name), Q_ARG(QString, req.ValueText),
                                     Q_ARG(double, req.Number), Q_ARG(QString, req.RawText));
  // a null answer is false: the plug-in took the word
  if (answer.isValid() && answer.toBool()) CommonOrFail(mode, obj, req, reply);
  return 0;
}

}  // namespace kiv
