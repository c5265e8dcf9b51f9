// Program objects through the engine object as a host sees them, and the
// window template underneath: names, lookup, creation, the fresh start of a
// run, the facade's members, the property bag and the window's event hooks.
#include <gtest/gtest.h>

#include "headless_fixture.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "engine/engine.h"
#include "window/families.h"
#include "media/mediastate.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "window/names.h"
#include "window/objectstate.h"
#include "platform/dialogs.h"
#include "window/canvas.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

// Fixture for tests that run a short program and then question the objects it left behind. The
// engine is one shared object, so what a program made stays in place after Run returns, and Info
// and direct engine calls work on that state until the next Run replaces it.
class ObjectRun : public HeadlessEngineTest {
 protected:
  // Runs the lines, then records messages instead of showing them.
  static void Run(const QStringList& lines) {
    KIVEngine& e = KIV();
    e.Run(lines.join(QStringLiteral("\r\n")), 0, QString(), false);
    // Set only after the program has run, so errors inside the program are handled in whatever
    // mode held then. Clearing the number and text afterwards means that a later check sees only
    // errors raised by the test's own calls.
    e.ErrorMode = 2;
    e.LastErrorNumber = 0;
    e.LastErrorText.clear();
  }
  static KivObject* Info(const QString& name) {
    // A lookup that finds nothing gives a null QObject pointer, and qobject_cast passes null
    // through. Callers can therefore test the result directly and read the reason from
    // LastErrorNumber.
    return qobject_cast<KivObject*>(KIV().GetSetInfo(QStringLiteral("オブジェクト"), name).value<QObject*>());
  }
};

}  // namespace

TEST_F(ObjectRun, ServiceSwitchFindsAndNamesObjects) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン１を作る"), QStringLiteral("ボタン２を作る")});
  // The program wrote the digit full-width and the query writes it half-width. Both reach the same
  // button, and GetObjName answers with the full-width form.
  KivObject* button = Info(QStringLiteral("ウィンドウ２のボタン1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(e.GetObjName(button), QStringLiteral("ボタン１"));
  EXPECT_EQ(e.GetObjName(button->Widget()), QStringLiteral("ボタン１")) << "a widget names its facade";
  EXPECT_TRUE(qobject_cast<QPushButton*>(button->Widget()));
  EXPECT_EQ(button->ControlName(), QStringLiteral("Command1"));
  EXPECT_EQ(button->Index(), 1);
  // ボタン２ was created last, yet それ means ボタン１, because the lookup above came later than the
  // creation.
  EXPECT_EQ(e.GetObjName(Info(QStringLiteral("それ"))), QStringLiteral("ボタン１")) << "a lookup makes its object それ";
  EXPECT_EQ(e.LastErrorNumber, 0);

  struct Miss {
    const char16_t* name;
    int number;
    const char16_t* text;
  };
  // A miss is told apart by its kind: an unknown button or drive gives 104, a bad printer number
  // 303 and an empty name 105. The button's message shows the digit half-width though the query
  // had it full-width, while the drive's message keeps the letter as typed.
  const Miss misses[] = {
      {u"ボタン９", 104, u"「ボタン9」と言うオブジェクトは見つかりません。"},
      {u"プリンタ９", 303, u"プリンタ番号が正しくありません。"},
      {u"ドライブＱ", 104, u"「ドライブＱ」と言うオブジェクトは見つかりません。"},
      {u"", 105, u"オブジェクトを指定してください。"},
  };
  for (const Miss& m : misses) {
    // Reset before each row, so a miss that records nothing shows up as 0 instead of passing on
    // the number left by the row before.
    e.LastErrorNumber = 0;
    EXPECT_EQ(Info(QString::fromUtf16(m.name)), nullptr) << QString::fromUtf16(m.name).toStdString();
    EXPECT_EQ(e.LastErrorNumber, m.number) << QString::fromUtf16(m.name).toStdString();
    EXPECT_EQ(e.LastErrorText, QString::fromUtf16(m.text));
  }
  // the printer and the drive are objects without a control
  KivObject* printer = Info(QStringLiteral("プリンタ１"));
  ASSERT_NE(printer, nullptr);
  EXPECT_FALSE(printer->property("DeviceName").toString().isEmpty());
  KivObject* drive = Info(QStringLiteral("ドライブ「c」"));
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->property("RootFolder").toString(), QStringLiteral("/"));
  EXPECT_TRUE(drive->property("IsReady").toBool());
  EXPECT_EQ(e.GetObjName(drive), QString());
}

TEST_F(ObjectRun, NamesOfNewObjects) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("エラーは　無視"), QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン７を作る"),
       QStringLiteral("ボタンを作る")});
  // the index comes from the window's counter, not from the number in the name
  KivObject* that = Info(QStringLiteral("それ"));
  ASSERT_NE(that, nullptr);
  // ボタン７ was the first button on the window and took index 1, so the unnumbered ボタン takes index 2
  // and is named after it. The 7 is only part of a name and does not move the counter.
  EXPECT_EQ(e.GetObjName(that), QStringLiteral("ボタン２"));
  EXPECT_EQ(e.GetObjName(Info(QStringLiteral("ボタン７"))), QStringLiteral("ボタン７"));
  EXPECT_EQ(Info(QStringLiteral("ボタン７"))->Index(), 1);

  // 123 is refused as a name, but the button has been made by then. With errors ignored the
  // program goes on, and the button is shown under its kind and index, ボタン１.
  Run({QStringLiteral("エラーは　無視"), QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタンを123として作る")});
  that = Info(QStringLiteral("それ"));
  ASSERT_NE(that, nullptr) << "the button exists, unnamed";
  EXPECT_EQ(e.GetObjName(that), QStringLiteral("ボタン１"));
  EXPECT_EQ(ObjectCountOfKind(that), QStringLiteral("1"));
  EXPECT_TRUE(that->property("Visible").toBool()) << "作る shows it";
  EXPECT_EQ(e.GetObjName(Info(QStringLiteral("ウィンドウ２"))), QStringLiteral("ウィンドウ２"));
  EXPECT_EQ(e.GetObjName(Info(QStringLiteral("ウィンドウ０"))), QString());
  EXPECT_EQ(e.GetObjName(Info(QStringLiteral("選択ウィンドウ"))), QStringLiteral("選択ウィンドウ"));
}

TEST_F(ObjectRun, EachRunStartsAfresh) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン１を作る")});
  // QPointer turns null when its object is destroyed, so the test can see what the next run freed
  // without touching dead memory. A raw pointer kept across Run could not be checked this way.
  QPointer<KivObject> window = Info(QStringLiteral("ウィンドウ２"));
  QPointer<KivObject> button = Info(QStringLiteral("ウィンドウ２のボタン１"));
  QPointer<KivWindow> firstMain = Objects().MainWindow;
  ASSERT_TRUE(window && button && firstMain);
  // The main window counts too: it and ウィンドウ２ make 2. After the second run only the new main
  // window is left, which gives 1.
  EXPECT_EQ(Objects().WindowCount, 2);

  Run({QStringLiteral("Ａは　1")});
  EXPECT_FALSE(window) << "the old windows are freed";
  EXPECT_FALSE(button);
  // The main window is replaced as well, not reused, so a pointer taken from Objects().MainWindow
  // must be fetched again after a run.
  EXPECT_FALSE(firstMain);
  ASSERT_TRUE(Objects().MainWindow);
  EXPECT_TRUE(Objects().MainWindow->isHidden());
  EXPECT_EQ(e.CurrentWindow.data(), Objects().MainWindow.data());
  EXPECT_EQ(Objects().WindowCount, 1);
  EXPECT_EQ(Info(QStringLiteral("ウィンドウ２")), nullptr);
  EXPECT_EQ(e.LastErrorNumber, 104);
  EXPECT_EQ(Info(QStringLiteral("ウィンドウ２のボタン１")), nullptr);
  // the built-in plug-in names are there again
  EXPECT_TRUE(Objects().PluginTable.Find(ObjectNameKey(QStringLiteral("ＦＴＰ"))));
  EXPECT_TRUE(Objects().PluginTable.Find(ObjectNameKey(QStringLiteral("ftp")))) << "width and case fold";
}

TEST_F(ObjectRun, ClosedWindowLeavesTheMainWindowCurrent) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ウィンドウ３を作る"), QStringLiteral("ウィンドウ３を消す")});
  KivWindow* main = Objects().MainWindow;
  // Read before any lookup, because finding a window by name makes it current and would hide which
  // window the deletion had chosen. Window 2 still exists here, but the main window is the one
  // that takes over.
  EXPECT_EQ(e.CurrentWindow.data(), main) << "never a dead window";
  EXPECT_EQ(EventState().TurtleCanvas.data(), main->Canvas());
  EXPECT_EQ(Objects().WindowCount, 2);
  EXPECT_EQ(Info(QStringLiteral("ウィンドウ３")), nullptr);
  EXPECT_NE(Info(QStringLiteral("ウィンドウ２")), nullptr);
  EXPECT_EQ(e.CurrentWindow->Facade(), Info(QStringLiteral("ウィンドウ２"))) << "a window found becomes current";
}

TEST_F(ObjectRun, HostedWindowMakesObjectsOnFirstMention) {
  KIVEngine& e = KIV();
  KivWindow host;
  // With a host window set, the run uses it as the current window, and a lookup may create the
  // control it names. ボタン３ does not exist yet, so the lookup makes it on the host with index 1,
  // the first free one, despite the 3.
  e.SetObj(&host);
  Run({QStringLiteral("Ａは　1")});
  EXPECT_EQ(e.CurrentWindow.data(), &host) << "the host's window stays current";
  KivObject* made = Info(QStringLiteral("ボタン３"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Window(), &host);
  EXPECT_EQ(made->Index(), 1);
  EXPECT_EQ(Info(QStringLiteral("ボタン０")), host.Element(QStringLiteral("Command1"), 0));
  // Detaches the host so that the next run goes without it. Both windows here are stack objects,
  // so an engine that freed either one would destroy memory it does not own.
  e.SetObj(nullptr);
  // a window the engine did not make is never freed by a later run
  KivWindow other;
  QPointer<KivWindow> guard(&other);
  Run({QStringLiteral("Ａは　1")});
  EXPECT_TRUE(guard);
}

// 選択ウィンドウ, プリンタ and ドライブＣ belong to the run that named them:
// the next run's fresh start frees them, also under a host's window, where
// no window of the run is closed.
TEST_F(ObjectRun, ObjectsWithoutAControlGoWithTheirRun) {
  KIVEngine& e = KIV();
  KivWindow host;
  e.SetObj(&host);
  Run({QStringLiteral("Ａは　1")});
  QList<QPointer<KivObject>> made;
  for (const char16_t* name : {u"選択ウィンドウ", u"プリンタ", u"ドライブＣ"}) {
    made << Info(QString::fromUtf16(name));
    EXPECT_TRUE(made.last()) << QString::fromUtf16(name).toStdString();
  }
  // The host is still set during this run, so the three objects have to go by the fresh start
  // itself and not as a side effect of a window closing.
  Run({QStringLiteral("Ａは　2")});
  e.SetObj(nullptr);
  for (const QPointer<KivObject>& o : made) EXPECT_FALSE(o);
}

// While a window is being destroyed its controls go with it, and a control
// asked for its window then gets none: the window is no longer a KivWindow.
TEST_F(ObjectRun, ControlsOfAWindowBeingDestroyedHaveNoWindow) {
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン１を作る")});
  QPointer<KivObject> button = Info(QStringLiteral("ウィンドウ２のボタン１"));
  ASSERT_TRUE(button && button->Window());
  // Watches the button's widget and, for events that arrive after the flag is set, asks the button
  // for its window. Events from before the deletion are left out because the window is still whole
  // then and would rightly be returned.
  struct Asker : QObject {
    QPointer<KivObject> button;
    bool destroying = false;
    int asked = 0;
    int answered = 0;
    bool eventFilter(QObject*, QEvent*) override {
      if (destroying && button) {
        ++asked;
        if (button->Window()) ++answered;
      }
      // Returning false lets the event go on to the widget, so watching does not change how the
      // widget is torn down.
      return false;
    }
  } asker;
  asker.button = button;
  button->Widget()->installEventFilter(&asker);
  KivWindow* window = button->Window();
  asker.destroying = true;
  delete window;
  EXPECT_FALSE(button);
  // Without this check the zero below would also hold if no event had arrived and the question had
  // not been asked.
  EXPECT_GT(asker.asked, 0) << "the control's widget gets events while it goes";
  EXPECT_EQ(asker.answered, 0);
}

TEST_F(ObjectRun, NumberZeroObjects) {
  Run({QStringLiteral("ウィンドウ２を作る")});
  KivWindow* w = KIV().CurrentWindow;
  ASSERT_TRUE(w);
  EXPECT_EQ(w->GetNullObj(QStringLiteral("ボタン0")), w->Element(QStringLiteral("Command1"), 0));
  EXPECT_EQ(w->GetNullObj(QStringLiteral("形0")), w->Element(QStringLiteral("Shape1"), 0));
  EXPECT_EQ(w->GetNullObj(QStringLiteral("ボタン10")), nullptr) << "the word less its last character is ボタン1";
  EXPECT_EQ(w->GetNullObj(QStringLiteral("タイマー0")), nullptr);
  EXPECT_EQ(w->GetNullObj(QStringLiteral("カメ0")), nullptr);
  // This kind comes from an installed class, so its element 0 is made on the first request and
  // kept. The second request has to return the same pointer, not another control.
  KivObject* list = w->GetNullObj(QStringLiteral("リストビュー0"));
  ASSERT_TRUE(list) << "an installed class";
  EXPECT_EQ(w->GetNullObj(QStringLiteral("リストビュー0")), list) << "made once";
  // a run-time class made once on the asking window, also on the main window
  static int made = 0;
  RegisterControlClass(QStringLiteral("MSComctlLib.Slider"),
                       [](KivWindow* win, QWidget* parent, const QString& name, int index) -> KivObject* {
                         ++made;
                         return new KivControlObject(new QWidget(parent), name, index, win);
                       });
  KivWindow* main = Objects().MainWindow;
  KivObject* slider = main->GetNullObj(QStringLiteral("スライダ0"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->Window(), main);
  EXPECT_EQ(slider->ControlName(), QStringLiteral("ExSD0"));
  // The full-width zero leads to the same slider as the half-width one, so the factory is not
  // called again and the count stays at 1.
  EXPECT_EQ(main->GetNullObj(QStringLiteral("スライダ０")), slider);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(ObjectDisplayName(slider), QStringLiteral("スライダ０"));
  // The class table outlives this test, so the counting factory is replaced by null here to keep
  // later tests from calling it.
  RegisterControlClass(QStringLiteral("MSComctlLib.Slider"), nullptr);
}

TEST(ObjectNames, RegistrationAndChecks) {
  EnsureApplication();
  KivWindow w;
  // Needed before names are registered, since RegisterObjectName stores them in the window's
  // CollObj.
  w.MakeRegistries();
  KivObject* first = w.Load(QStringLiteral("Command1"), 1);
  KivObject* second = w.Load(QStringLiteral("Command1"), 2);
  ASSERT_TRUE(first && second);
  QString name = QStringLiteral("ok1");
  // The name is passed by reference and comes back in its stored form: ok1 becomes ｏｋ１, widened
  // but with its case kept. The lookup key folds both width and case, which is why ＯＫ1 finds the
  // same entry.
  RegisterObjectName(&w, first, name);
  EXPECT_EQ(name, QStringLiteral("ｏｋ１"));
  EXPECT_EQ(w.CollObj->Object(ObjectNameKey(QStringLiteral("ＯＫ1"))), first);
  QString again = QStringLiteral("ＯＫ１");
  RegisterObjectName(&w, second, again);
  EXPECT_EQ(w.CollObj->Object(ObjectNameKey(QStringLiteral("ok1"))), second) << "the newer object takes the name";
  EXPECT_EQ(ObjectDisplayName(first), QStringLiteral("ｏｋ１")) << "the first keeps its own";
  QString absent = QStringLiteral("ない");
  RegisterObjectName(&w, nullptr, absent);
  // Both buttons were registered under one folded key, so the second replaced the first, and the
  // null object added nothing. That leaves a single key.
  EXPECT_EQ(w.CollObj->Keys().size(), 1);
  // half-width katakana match their full-width form
  QString kana = QStringLiteral("ﾎﾞﾀﾝ");
  RegisterObjectName(&w, first, kana);
  EXPECT_EQ(w.CollObj->Object(ObjectNameKey(QStringLiteral("ボタン"))), first);

  KIVEngine& e = KIV();
  e.ErrorMode = 2;
  // True means the name is refused. 私の箱 is refused with 2 as the second argument and accepted with
  // 0; 123 is refused at 0 unless the third argument allows it.
  EXPECT_TRUE(CheckObjectName(QStringLiteral("私の箱"), 2, false, QStringLiteral("オブジェクト名")));
  EXPECT_EQ(e.LastErrorText, QStringLiteral("オブジェクト名には、指定できない文字が含まれています。\r\n私の箱"));
  EXPECT_FALSE(CheckObjectName(QStringLiteral("私の箱"), 0, false, QString()));
  EXPECT_TRUE(CheckObjectName(QStringLiteral("123"), 0, false, QString()));
  EXPECT_FALSE(CheckObjectName(QStringLiteral("123"), 0, true, QString()));
  // The engine is shared with other tests and this one has no fixture to reset it, so the mode is
  // put back by hand.
  e.ErrorMode = 0;

  QString word, digits;
  SplitObjNumber(QStringLiteral("エクセル２"), word, digits);
  EXPECT_EQ(word, QStringLiteral("エクセル"));
  EXPECT_EQ(digits, QStringLiteral("２"));
  // digits still holds ２ from the call before, so the empty result also shows that the output is
  // cleared. A word made of digits alone has no kind to split off and throws.
  SplitObjNumber(QStringLiteral("メール"), word, digits);
  EXPECT_EQ(digits, QString());
  EXPECT_THROW(SplitObjNumber(QStringLiteral("12"), word, digits), EngineFailure);
}

TEST(WindowTemplate, FamiliesAndFacades) {
  EnsureApplication();
  KivWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kivaro"));
  EXPECT_EQ(w.Canvas()->size(), QSize(312, 213));
  // Element 0 is the pattern of its family: Load copies its settings into new elements. It stays
  // hidden, and clones start hidden with TabIndex 0 whatever was set on it.
  KivObject* zero = w.Element(QStringLiteral("Command1"), 0);
  ASSERT_NE(zero, nullptr);
  EXPECT_FALSE(zero->property("Visible").toBool()) << "element 0 is hidden";
  EXPECT_EQ(zero->property("Caption").toString(), QStringLiteral("ボタン"));
  EXPECT_EQ(zero->property("Width").toInt(), 65);
  // a setting on element 0 reaches later clones, but not Visible, Index or TabIndex
  zero->setProperty("Caption", QStringLiteral("押す"));
  zero->setProperty("TabIndex", 7);
  zero->setProperty("Visible", true);
  KivObject* one = w.Load(QStringLiteral("Command1"), 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->property("Caption").toString(), QStringLiteral("押す"));
  EXPECT_EQ(one->property("TabIndex").toInt(), 0);
  EXPECT_FALSE(one->property("Visible").toBool());
  EXPECT_EQ(one->Index(), 1);
  EXPECT_EQ(w.Load(QStringLiteral("Command1"), 1), nullptr) << "a loaded index is refused";
  EXPECT_NE(one->Id(), zero->Id());
  // Visible is the object's own flag, not whether it can be seen
  one->setProperty("Visible", true);
  EXPECT_TRUE(one->property("Visible").toBool());
  // Qt reports a widget as visible only when its ancestors are shown too, and this window has not
  // been shown. The facade's property must therefore keep its own flag.
  EXPECT_FALSE(one->Widget()->isVisible());
  // members a kind lacks
  EXPECT_LT(w.Element(QStringLiteral("Line1"), 0)->metaObject()->indexOfProperty("Left"), 0);
  EXPECT_LT(w.Element(QStringLiteral("Shape1"), 0)->metaObject()->indexOfProperty("FontName"), 0);
  EXPECT_GE(w.Element(QStringLiteral("Text1"), 0)->metaObject()->indexOfProperty("FontName"), 0);
  EXPECT_EQ(w.Element(QStringLiteral("HScroll1"), 0)->property("Max").toInt(), 100);
  // a new object gets the window's font
  QFont big = w.font();
  big.setPointSize(21);
  w.Facade()->setProperty("Font", big);
  w.MakeRegistries();
  QString name = QStringLiteral("テキスト１"), result;
  KivObject* text = w.NewObj(name, QString(), result);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(result, QStringLiteral("テキスト１"));
  EXPECT_EQ(text->property("FontSize").toDouble(), 21);
  // Half the canvas width: 312 / 2 = 156. New objects are placed at the drawing position, which
  // starts in the middle.
  EXPECT_EQ(text->property("Left").toInt(), 156);
  // the turtle sits in the middle and the drawing position is its centre
  QWidget* turtle = w.Element(QStringLiteral("MainIcon"), 0)->Widget();
  // A 32 × 32 picture centred on 312 × 213 starts at (312 - 32) / 2 = 140 and (213 - 32) / 2 = 90,
  // rounded down. Adding half its size gives the drawing position 156, 106.
  EXPECT_EQ(turtle->geometry(), QRect(140, 90, 32, 32));
  EXPECT_EQ(w.CurrentX(), 156);
  EXPECT_EQ(w.CurrentY(), 106);
  EXPECT_EQ(w.Canvas()->Point(5, 5), 0xFFFFFF) << "a white canvas";
}

TEST(WindowTemplate, TimerOfIntervalZeroNeverFires) {
  EnsureApplication();
  KivWindow w;
  KivObject* timer = w.Load(QStringLiteral("Timer1"), 1);
  ASSERT_NE(timer, nullptr);
  // A timer has no widget; its facade is a child of the QTimer it drives, so the test reaches the
  // QTimer through parent().
  QTimer* t = qobject_cast<QTimer*>(timer->parent());
  ASSERT_NE(t, nullptr);
  timer->setProperty("Enabled", true);
  // A started QTimer with interval 0 would fire on every pass of the event loop, so the facade
  // holds it back. Setting the interval to 50 then starts it, because Enabled was already true.
  EXPECT_FALSE(t->isActive());
  timer->setProperty("Interval", 50);
  EXPECT_TRUE(t->isActive());
  timer->setProperty("Enabled", false);
  EXPECT_FALSE(t->isActive());
}

namespace {
// Counts and optionally takes QEvent::User alone. Other events that reach the window meanwhile are
// declined, so they neither disturb the counts nor get withheld from the window.
class RecordingHook : public QObject, public IWindowEventHook {
 public:
  explicit RecordingHook(bool takes) : takes_(takes) {}
  bool WindowEvent(KivWindow*, QEvent* e) override {
    if (e->type() == QEvent::User) ++seen;
    return takes_ && e->type() == QEvent::User;
  }
  int seen = 0;

 private:
  bool takes_;
};
}  // namespace

TEST(WindowTemplate, PropertyBagAndWindowHooks) {
  EnsureApplication();
  KivWindow w;
  EXPECT_FALSE(w.Prop(QStringLiteral("ボタン")).isValid()) << "a missing key reads empty";
  w.SetProp(QStringLiteral("Kind"), 1);
  // Keys ignore case, so this overwrites the 1 stored under Kind instead of adding a second entry.
  w.SetProp(QStringLiteral("KIND"), 3);
  EXPECT_EQ(w.Prop(QStringLiteral("kind")).toInt(), 3);

  RecordingHook first(false), second(true), third(true);
  w.CollWinProc << &first << &second << &third;
  QEvent user(QEvent::User);
  QCoreApplication::sendEvent(&w, &user);
  EXPECT_EQ(first.seen, 0) << "not hooked: no hook is offered anything";
  // Hooks in the list are offered events only after this call. The walk follows list order: first
  // sees the event and declines, second takes it, and third is not asked.
  HookFormProc(&w);
  QCoreApplication::sendEvent(&w, &user);
  EXPECT_EQ(first.seen, 1);
  EXPECT_EQ(second.seen, 1);
  EXPECT_EQ(third.seen, 0) << "the first hook that takes it ends the walk";

  w.MinSizeX = 200;
  // The size limits are applied as an event passes through the hooked window, hence the event sent
  // after each assignment. It works although the second hook takes that event.
  QCoreApplication::sendEvent(&w, &user);
  EXPECT_EQ(w.minimumSize(), QSize(0, 0)) << "a pair applies only when both are set";
  w.MinSizeY = 100;
  QCoreApplication::sendEvent(&w, &user);
  EXPECT_EQ(w.minimumSize(), QSize(200, 100));
}

TEST_F(ObjectRun, TurtleAndTimerRows) {
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("カメ２を作る"), QStringLiteral("タイマー１を作る")});
  KivWindow* w = KIV().CurrentWindow;
  ASSERT_TRUE(w);
  // Must be checked before カメ1 is looked up below, because that lookup moves the sprite to element
  // 1. Making カメ２ adds element 1 but leaves the sprite where it was.
  EXPECT_EQ(Turtle().Sprite.data(), w->Element(QStringLiteral("MainIcon"), 0)) << "the sprite stays on element 0";
  ASSERT_NE(w->Element(QStringLiteral("MainIcon"), 1), nullptr) << "a second turtle picture";
  KivObject* timer = Info(QStringLiteral("タイマー１"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->ControlName(), QStringLiteral("Timer1"));
  EXPECT_TRUE(timer->property("Enabled").toBool());
  EXPECT_FALSE(qobject_cast<QTimer*>(timer->parent())->isActive()) << "interval 0: it waits for an interval";
  EXPECT_EQ(KIV().GetObjName(timer), QStringLiteral("タイマー１"));
  // カメ１ names the window's turtle pictures by number
  EXPECT_EQ(Info(QStringLiteral("カメ1")), w->Element(QStringLiteral("MainIcon"), 1));
  EXPECT_EQ(Turtle().Sprite.data(), w->Element(QStringLiteral("MainIcon"), 1));
}

TEST_F(ObjectRun, MakingARegisteredNameAgainOnlyMovesIt) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン１を作る")});
  KivObject* button = Info(QStringLiteral("ボタン１"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->property("Left").toInt(), 156) << "placed at the drawing position";
  button->setProperty("Left", 5);
  // RunComnd works on the objects already there, without the fresh start of Run, so button stays
  // valid. The repeated creation puts it back from 5 to 156 and uses up no index, which is why
  // ボタン２ gets 2 below.
  e.RunComnd(QStringLiteral("ボタン１を作る"));
  EXPECT_EQ(button->property("Left").toInt(), 156);
  KivWindow* w = button->Window();
  EXPECT_EQ(w->Element(QStringLiteral("Command1"), 2), nullptr) << "no control is orphaned";
  e.RunComnd(QStringLiteral("ボタン２を作る"));
  EXPECT_EQ(Info(QStringLiteral("ボタン２"))->Index(), 2);
  // The count covers indices 1 and 2; the hidden element 0 is not included.
  EXPECT_EQ(ObjectCountOfKind(button), QStringLiteral("2"));
  // counted on the button's own window, whichever window is current
  e.RunComnd(QStringLiteral("ウィンドウ３を作る"));
  EXPECT_NE(e.CurrentWindow.data(), w);
  EXPECT_EQ(ObjectCountOfKind(button), QStringLiteral("2"));
  EXPECT_TRUE(IsTextObj(w->Load(QStringLiteral("Combo1"), 1)));
  EXPECT_TRUE(IsTextObj(w->Load(QStringLiteral("Text2"), 1)));
  EXPECT_FALSE(IsTextObj(button));
}

TEST_F(ObjectRun, DeletedObjectsAreFreedAtTheNextPump) {
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン１を作る"), QStringLiteral("ボタン２を作る"),
       QStringLiteral("ボタン２を消す")});
  // Fetched by control name and index, since the name ボタン２ no longer leads to it. The name goes at
  // once, while the object may last until 休憩 lets pending events run.
  QPointer<KivObject> gone = qobject_cast<KivObject*>(KIV().CurrentWindow->Element(QStringLiteral("Command1"), 2));
  EXPECT_EQ(Info(QStringLiteral("ボタン２")), nullptr);
  KIV().RunComnd(QStringLiteral("休憩"));
  EXPECT_FALSE(gone);
  EXPECT_NE(Info(QStringLiteral("ボタン１")), nullptr);
}

// With no run going, a window the program closes just goes: no stop is left
// behind for the next run.
TEST_F(ObjectRun, ClosingTheLastWindowWhileIdleStopsNothing) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("ウィンドウ２を作る")});
  // Precondition of the test: the run is over, so the close command below comes while the engine
  // is idle.
  ASSERT_EQ(e.EngineState, 1);
  ASSERT_NE(Info(QStringLiteral("ウィンドウ２")), nullptr);
  e.RunComnd(QStringLiteral("ウィンドウ２を閉じる"));
  EXPECT_EQ(Info(QStringLiteral("ウィンドウ２")), nullptr);
  EXPECT_FALSE(e.StopFlag);
}

TEST_F(ObjectRun, HintsForThatAndThis) {
  KIVEngine& e = KIV();
  Run({QStringLiteral("エラーは　無視"), QStringLiteral("ウィンドウ２を作る"), QStringLiteral("シェイプ１を作る")});
  // the failed creation left the object mark but no object
  EXPECT_EQ(Info(QStringLiteral("それ")), nullptr);
  EXPECT_EQ(e.LastErrorNumber, 90);
  EXPECT_EQ(e.LastErrorText, QStringLiteral("「その」が何を表すか分かりません。\r\n「使う」命令を使ってください。"));
  e.LastErrorNumber = 0;
  EXPECT_EQ(Info(QStringLiteral("この幅")), nullptr);
  EXPECT_EQ(e.LastErrorNumber, 90);
  EXPECT_TRUE(e.LastErrorText.startsWith(QStringLiteral("「この」が何を表すか分かりません。")));
  e.LastErrorNumber = 0;
  // The number was set back to 0 just before, so the check below proves that ObjectExists answers
  // no without recording an error, unlike a lookup through Info.
  EXPECT_FALSE(ObjectExists(QStringLiteral("これ"))) << "quiet";
  EXPECT_EQ(e.LastErrorNumber, 0);
  // a window named before 「の」 and a setting word: the window, now current
  e.RunComnd(QStringLiteral("ウィンドウ３を作る"));
  // Window 3 has just been made, so finding window 2 here visibly changes the current window. The
  // setting word 幅 is not looked up as an object; the window before の is returned, and その幅 then
  // refers back to it.
  KivObject* two = Info(QStringLiteral("ウィンドウ２の幅"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(e.CurrentWindow.data(), two->AsWindow());
  EXPECT_EQ(Info(QStringLiteral("その幅")), two);
}
