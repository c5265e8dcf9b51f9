// The wrapper facade of a plug-in (KIVObj): the name the program gave it and
// the plug-in behind it. Library plug-ins are named in WindowList, control
// plug-ins in their window's CollObj.
#pragma once
#include <QPointer>
#include <QVariant>
#include <memory>

#include "objects/kivplugin.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

namespace kiv {

class KivPluginObject : public KivObject, public IWindowEventHook {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name)
  Q_PROPERTY(QString KIVObName READ KIVObName WRITE SetKIVObName)
 public:
  KivPluginObject(QObject* owner, KivWindow* window);
  ~KivPluginObject() override;
  QString Name() const { return QStringLiteral("KIVPlugin"); }
  QString KIVObName() const { return obName_; }
  void SetKIVObName(const QString& n) { obName_ = n; }
  // Creates the plug-in of the class text and its host panel; false when it
  // cannot be made (the message is shown).
  bool MakeControlObj(const QString& classText);
  // A plug-in object reached by name (a host's stand-in); the plug-in made
  // from a library is Plugin().
  QPointer<QObject> InnerObject;
  IKivPlugin* Plugin() const { return plugin_.get(); }
  void SetPlugin(std::unique_ptr<IKivPlugin> plugin);
  // Tells the plug-in its panel has changed (setKIVObject without arguments);
  // a plug-in that does not take that call gets nothing.
  void NotifyPanelChanged();

  // True: the plug-in did not take the setting (nor did the panel's common settings).
  Q_INVOKABLE QVariant SetData(const QString& word, const QString& value, double number, const QString& plain);
  // "True" when the plug-in did not take the word.
  Q_INVOKABLE QVariant GetData(const QString& word);
  // True when the command was not handled.
  Q_INVOKABLE bool RunCmd(const QString& verb, const QString& arguments);
  // The function's answer; a function the plug-in lacks fails with 438.
  Q_INVOKABLE QString RunFunc(const QString& name, const QString& arguments);
  // The plug-in's own number for its object, 0 when none; never a native window id.
  Q_INVOKABLE qint64 hWnd() const;

  // A hooked plug-in gets its window's events, in CollWinProc order.
  bool WindowEvent(KivWindow* window, QEvent* event) override;

 private:
  bool JoinPanel(KivWindow* window, IKivPlugin* plugin);
  QString obName_;
  IKivWindowHook* hook_ = nullptr;
  QPointer<KivObject> panel_;  // ExtPic: the host panel of a control-type plug-in
  std::unique_ptr<IKivPlugin> plugin_;
};

// The plug-in object a name of PluginTable means (GetPluginObj): a library-type
// plug-in is made once and its wrapper registered in WindowList; none for a
// name without a row, or a control-type class named without a number (104).
KivObject* GetPluginObj(const QString& name);
// The wrapper of a plug-in name: the one registered, else made by GetPluginObj;
// none when the name is no plug-in.
KivPluginObject* PluginObjectNamed(const QString& name);

// The library-type wrappers a run made end with it (controls go with their windows).
void ReleasePluginWrappers();

}  // namespace kiv
