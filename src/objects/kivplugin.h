// The interface a Kivaro plug-in library is written against. It includes only
// Qt headers, so a plug-in includes this file alone.
//
// A library exports one IKivPluginLibrary (Q_PLUGIN_METADATA with
// KivPluginLibrary_iid); the engine asks it for the classes it makes. Every
// member of IKivPlugin answers "not supported" until the plug-in overrides it.
#pragma once
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

// The version of this interface; it is part of the library identifier, so a
// library built against another version is not ours.
#define KIV_PLUGIN_ABI_VERSION 1
#define KivPluginLibrary_iid "org.kivaro.IKivPluginLibrary/1"
// The identifier a plug-in that wants its window's events answers to.
#define KivWindowHook_iid "{B20EB997-CA2D-4B2C-8BA0-C3BD0F6692DB}"

// What the engine offers a plug-in.
class IKivEngine {
 public:
  virtual ~IKivEngine() = default;
  virtual void Run(const QString& program) = 0;
  virtual void RunFile(const QString& path) = 0;
  virtual void RunComnd(const QString& statement) = 0;
  // any expression of the language, evaluated where the program is now
  virtual QString GetFunc(const QString& expression) = 0;
  virtual QString GetSetInfo(const QString& kind, const QString& content) = 0;
  virtual QString GetObjName(QObject* object) = 0;
  // shows the plug-in's error as the engine's numbered message
  virtual bool ErrMessage(const QString& message, int number, int icon, const QString& program) = 0;
  virtual int GetStatus() = 0;
  virtual void DoStop() = 0;
  virtual void DoPause() = 0;
};

// The answer of a member: done (with its text), not taken (the engine goes on
// with its own words), a failure with its text, or not supported (a member
// the plug-in lacks).
struct KivAnswer {
  enum Kind { Done, NotTaken, Failed, NotSupported };
  Kind kind = NotSupported;
  QString text;
  static KivAnswer done(const QString& t = QString()) { return {Done, t}; }
  static KivAnswer notTaken() { return {NotTaken, QString()}; }
  static KivAnswer failed(const QString& why) { return {Failed, why}; }
};

class IKivPlugin {
 public:
  virtual ~IKivPlugin() = default;
  // the engine, once after creation
  virtual KivAnswer setKIVClass(IKivEngine* engine) { (void)engine; return {}; }
  // a control-type plug-in gets its panel and may leave its own widget there
  virtual KivAnswer setKIVObject(QWidget*& panel) { (void)panel; return {}; }
  // asked once to learn the kind (supported: a control), and after a setting
  // its panel took
  virtual KivAnswer setKIVObject() { return {}; }
  virtual KivAnswer setData(const QString& name, const QString& value) { (void)name; (void)value; return {}; }
  virtual KivAnswer getData(const QString& name) { (void)name; return {}; }
  virtual KivAnswer runCmd(const QString& verb, const QString& arguments) { (void)verb; (void)arguments; return {}; }
  virtual KivAnswer runFunc(const QString& name, const QString& arguments) { (void)name; (void)arguments; return {}; }
  // the plug-in's own number for its object, 0 when it has none
  virtual qint64 hWnd() { return 0; }
  // another interface of the plug-in by identifier (KivWindowHook_iid), or none
  virtual void* queryInterface(const char* iid) { (void)iid; return nullptr; }
};

// Gets each event of its window, in the order the hooks joined, until one takes it.
class IKivWindowHook {
 public:
  virtual ~IKivWindowHook() = default;
  virtual bool windowEvent(QObject* window, QEvent* event) = 0;
};

class IKivPluginLibrary {
 public:
  virtual ~IKivPluginLibrary() = default;
  virtual int abiVersion() const { return KIV_PLUGIN_ABI_VERSION; }
  // the class names it makes, as "Lib.Class"
  virtual QStringList classes() const = 0;
  // a new object of the class, owned by the caller; none for a class it lacks
  virtual IKivPlugin* create(const QString& className) = 0;
};

Q_DECLARE_INTERFACE(IKivPluginLibrary, KivPluginLibrary_iid)
