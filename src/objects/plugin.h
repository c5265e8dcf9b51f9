// The wrapper facade of a plug-in (KIVObj): the name the program gave it and
// the plug-in behind it. Library plug-ins are named in WindowList, control
// plug-ins in their window's CollObj.
#pragma once
#include <QPointer>

#include "window/kivobject.h"

namespace kiv {

class KivPluginObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name)
  Q_PROPERTY(QString KIVObName READ KIVObName WRITE SetKIVObName)
 public:
  KivPluginObject(QObject* owner, KivWindow* window);
  QString Name() const { return QStringLiteral("KIVPlugin"); }
  QString KIVObName() const { return obName_; }
  void SetKIVObName(const QString& n) { obName_ = n; }
  // Creates the plug-in of the class text and its host panel; false when it
  // cannot be made (message 606 names its library).
  bool MakeControlObj(const QString& classText);
  // The plug-in object inside the wrapper; none until plug-ins load.
  QPointer<QObject> InnerObject;
  // Tells the plug-in its panel has changed: SetKIVObject without arguments,
  // by name; a plug-in that does not take that call gets nothing.
  void NotifyPanelChanged();

 private:
  QString obName_;
};

// The plug-in object a name means (GetPluginObj); none until plug-ins load.
KivObject* GetPluginObj(const QString& name);

}  // namespace kiv
