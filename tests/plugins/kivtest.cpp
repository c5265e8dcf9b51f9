// The test plug-in library KivTest: a library-type Counter with a count, a
// command and a function; Bare, which does not take the engine; and the
// control-type Graph.
#include "objects/kivplugin.h"

namespace {

// how many Counters were made, for a test to read back
int g_created = 0;

// Names and values travel as strings. A name the class does not know is answered with notTaken,
// which is distinct from failed, the answer for a known command that goes wrong.
class Counter : public IKivPlugin {
 public:
  // The count is shared by all Counters of the loaded library and never goes down, so 作成数 tells
  // how many were made, not how many are alive.
  Counter() { ++g_created; }
  KivAnswer setKIVClass(IKivEngine* engine) override {
    engine_ = engine;
    return KivAnswer::done();
  }
  KivAnswer setData(const QString& name, const QString& value) override {
    if (name == QStringLiteral("件数")) {
      // Text that is no number becomes 0, as toInt gives it.
      count_ = value.toInt();
      return KivAnswer::done();
    }
    if (name == QStringLiteral("オブジェクト名")) {
      objectName_ = value;
      return KivAnswer::done();
    }
    return KivAnswer::notTaken();
  }
  KivAnswer getData(const QString& name) override {
    if (name == QStringLiteral("件数")) return KivAnswer::done(QString::number(count_));
    // The object's name is set as オブジェクト名 but read back as 名前.
    if (name == QStringLiteral("名前")) return KivAnswer::done(objectName_);
    if (name == QStringLiteral("作成数")) return KivAnswer::done(QString::number(g_created));
    // Calls back into the engine to show that the pointer from setKIVClass works; before that call
    // the answer is an empty string.
    if (name == QStringLiteral("式")) return KivAnswer::done(engine_ ? engine_->GetFunc(QStringLiteral("1+2")) : QString());
    return KivAnswer::notTaken();
  }
  KivAnswer runCmd(const QString& verb, const QString& arguments) override {
    if (verb == QStringLiteral("増やせ")) {
      // No argument adds 1, "5" adds 5, and text that is no number adds 0.
      count_ += arguments.isEmpty() ? 1 : arguments.toInt();
      return KivAnswer::done();
    }
    // Fails each time and leaves the count alone, giving tests a plug-in error with a known
    // message.
    if (verb == QStringLiteral("壊せ")) return KivAnswer::failed(QStringLiteral("壊せません"));
    return KivAnswer::notTaken();
  }
  KivAnswer runFunc(const QString& name, const QString& arguments) override {
    // "21" gives "42"; nothing is stored.
    if (name == QStringLiteral("倍")) return KivAnswer::done(QString::number(arguments.toInt() * 2));
    return KivAnswer::notTaken();
  }
  // A fixed number to recognise, not the handle of a real window.
  qint64 hWnd() override { return 4242; }

 private:
  IKivEngine* engine_ = nullptr;
  int count_ = 0;
  QString objectName_;
};

// Overrides getData alone and keeps no state, so everything else falls to the interface's own
// defaults.
class Bare : public IKivPlugin {
 public:
  KivAnswer getData(const QString& name) override {
    return name == QStringLiteral("件数") ? KivAnswer::done(QStringLiteral("7")) : KivAnswer::notTaken();
  }
};

// A control-type Graph: it draws in a widget of its own inside the panel and
// counts the presses its window hook sees.
class Graph : public IKivPlugin, public IKivWindowHook {
 public:
  KivAnswer setKIVClass(IKivEngine*) override { return KivAnswer::done(); }
  KivAnswer setKIVObject(QWidget*& panel) override {
    // The panel becomes the Qt parent and deletes the widget with itself, so this class must not
    // delete it as well. The panel pointer, though passed by reference, is left as it was.
    widget_ = new QWidget(panel);
    return KivAnswer::done();
  }
  KivAnswer setKIVObject() override { return KivAnswer::done(); }
  KivAnswer setData(const QString& name, const QString& value) override {
    if (name == QStringLiteral("オブジェクト名")) {
      objectName_ = value;
      return KivAnswer::done();
    }
    return KivAnswer::notTaken();
  }
  KivAnswer getData(const QString& name) override {
    if (name == QStringLiteral("件数")) return KivAnswer::done(QString::number(presses_));
    if (name == QStringLiteral("名前")) return KivAnswer::done(objectName_);
    return KivAnswer::notTaken();
  }
  void* queryInterface(const char* iid) override {
    // The cast is needed: with two base classes the hook part has its own address, and a void*
    // made from plain this would not point to it.
    return qstrcmp(iid, KivWindowHook_iid) == 0 ? static_cast<IKivWindowHook*>(this) : nullptr;
  }
  bool windowEvent(QObject*, QEvent* event) override {
    // Qt reports the second press of a double click as MouseButtonDblClick, so a double click
    // counts once.
    if (event->type() == QEvent::MouseButtonPress) ++presses_;
    return false;
  }

 private:
  QWidget* widget_ = nullptr;
  int presses_ = 0;
  QString objectName_;
};

}  // namespace

class KivTestLibrary : public QObject, public IKivPluginLibrary {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID KivPluginLibrary_iid)
  Q_INTERFACES(IKivPluginLibrary)
 public:
  // Keep these names in step with create, which has a branch for each of them.
  QStringList classes() const override {
    return {QStringLiteral("KivTest.Counter"), QStringLiteral("KivTest.Bare"), QStringLiteral("KivTest.Graph")};
  }
  // Case is ignored, so "kivtest.counter" gives a Counter. The library keeps no pointer to what it
  // makes, and an unknown name gives null.
  IKivPlugin* create(const QString& className) override {
    if (className.compare(QStringLiteral("KivTest.Counter"), Qt::CaseInsensitive) == 0) return new Counter;
    if (className.compare(QStringLiteral("KivTest.Bare"), Qt::CaseInsensitive) == 0) return new Bare;
    if (className.compare(QStringLiteral("KivTest.Graph"), Qt::CaseInsensitive) == 0) return new Graph;
    return nullptr;
  }
};

#include "kivtest.moc"
