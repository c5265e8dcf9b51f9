// Window events a test script cannot reach yet: the deferred drop of a rich
// text, the notification-area icon's clicks, the host panel's notice to its
// plug-in, and anchored objects inside picture boxes and frames.
#include <gtest/gtest.h>

#include "headless_fixture.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include "engine/commands.h"
#include "engine/engine.h"
#include "objects/plugin.h"
#include "platform/dialogs.h"
#include "window/anchors.h"
#include "window/canvas.h"
#include "window/controls.h"
#include "window/hostpanel.h"
#include "window/kivwindow.h"
#include "window/names.h"
#include "window/objectstate.h"
#include "window/tray.h"

using namespace kiv;

namespace {

class WindowEvents : public HeadlessEngineTest {
 protected:
  // Runs the program up to its 待機, does `during` there as a user would, then
  // stops the run; gives what the run printed.
  static std::string RunWaiting(const QStringList& lines, const std::function<void()>& during) {
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done || !Objects().InIdleWait) return;
      done = true;
      during();
      KIV().DoStop();
    });
    poll.start(5);
    testing::internal::CaptureStdout();
    KIV().Run(lines.join(QStringLiteral("\r\n")), 0, QString(), false);
    return testing::internal::GetCapturedStdout();
  }
  static void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      PumpMessages();
      QThread::msleep(2);
    }
  }
  static KivObject* Info(const QString& name) {
    return qobject_cast<KivObject*>(KIV().GetSetInfo(QStringLiteral("オブジェクト"), name).value<QObject*>());
  }
};

}  // namespace

// The drop notification only posts; the tick runs the procedure once, for the
// last control and files, and a procedure that pumps does not run again.
TEST_F(WindowEvents, RichTextDropRunsAfterTheNotificationOnce) {
  QPointer<KivWindow> window;
  QPointer<KivObject> second;
  const std::string out = RunWaiting(
      {QStringLiteral("ウィンドウ１を作る"), QStringLiteral("ボタン１を作る"), QStringLiteral("ボタン２を作る"),
       QStringLiteral("ウィンドウ１を表示"), QStringLiteral("待機"),
       QStringLiteral("手順は　ウィンドウ１の拡張テキストにドラッグ＆ドロップ"),
       QStringLiteral("  「［このオブジェクト名］:［ドロップされたファイル］」を表示"), QStringLiteral("  0.05を待て"),
       QStringLiteral("終わり")},
      [&] {
        KivObject* first = Info(QStringLiteral("ボタン１"));
        second = Info(QStringLiteral("ボタン２"));
        ASSERT_TRUE(first && second);
        window = first->Window();
        window->PostRichDrop(first, QStringLiteral("/tmp/a.txt"));
        window->PostRichDrop(second, QStringLiteral("/tmp/b.txt,/tmp/c.txt"));
        PrintLine(QStringLiteral("posted"));
        Pump(200);
        PrintLine(QStringLiteral("pumped"));
        EXPECT_EQ(window->DDRich, second) << "the tick leaves DDRich set";
      });
  EXPECT_EQ(out, "posted\nKivaro\tボタン２:/tmp/b.txt,/tmp/c.txt\npumped\n");
}

// A click, double click and right click on the icon reach its window as the
// moves (514, 0), (515, 0) and (517, 0) followed by that click; a real move
// to (514, 0) is only a move, and without an icon nothing happens.
TEST_F(WindowEvents, TrayIconClicksComeFromItsActivation) {
  const TrayIconRecord kept = TrayIcon();
  const std::string out = RunWaiting(
      {QStringLiteral("ウィンドウ１を作る"), QStringLiteral("ウィンドウ１を表示"), QStringLiteral("ウィンドウ２を作る"),
       QStringLiteral("ウィンドウ２を表示"), QStringLiteral("待機"),
       QStringLiteral("手順は　ウィンドウ１でマウスが動く"),
       QStringLiteral("  「動く［マウスの横］,［マウスの縦］」を表示"), QStringLiteral("終わり"),
       QStringLiteral("手順は　ウィンドウ１をクリック"), QStringLiteral("  「クリック」を表示"), QStringLiteral("終わり"),
       QStringLiteral("手順は　ウィンドウ１をダブルクリック"), QStringLiteral("  「ダブルクリック」を表示"),
       QStringLiteral("終わり"), QStringLiteral("手順は　ウィンドウ１を右クリック"),
       QStringLiteral("  「右クリック［押したボタン］」を表示"), QStringLiteral("終わり"),
       QStringLiteral("手順は　ウィンドウ１でマウスのボタンを上げる"), QStringLiteral("  「上げる」を表示"),
       QStringLiteral("終わり")},
      [&] {
        auto* w = qobject_cast<KivWindow*>(KIV().CurrentWindow.data());
        ASSERT_TRUE(w);
        KivWindow* first = Info(QStringLiteral("ウィンドウ１"))->AsWindow();
        ASSERT_NE(first, w) << "ウィンドウ２ is current";
        TrayIcon().shown = true;
        TrayIcon().Window = first;
        TrayIconActivated(QSystemTrayIcon::Trigger);
        TrayIconActivated(QSystemTrayIcon::DoubleClick);
        TrayIconActivated(QSystemTrayIcon::Context);
        TrayIconActivated(QSystemTrayIcon::MiddleClick);
        QMouseEvent move(QEvent::MouseMove, QPointF(514, 0), QPointF(514, 0), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(first->Canvas(), &move);
        TrayIcon().shown = false;
        TrayIconActivated(QSystemTrayIcon::Trigger);
        Pump(20);
        EXPECT_EQ(KIV().CurrentWindow, first) << "the icon brings its window to the front";
      });
  TrayIcon() = kept;
  EXPECT_EQ(out,
            "Kivaro\t動く514,0\nKivaro\tクリック\n"
            "Kivaro\t動く515,0\nKivaro\tダブルクリック\n"
            "Kivaro\t動く517,0\nKivaro\t右クリック2\nKivaro\t上げる\n"
            "Kivaro\t動く520,0\n"
            "Kivaro\t動く514,0\n");
}

namespace {
class RecordingPlugin : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE void SetKIVObject() { ++notices; }
  int notices = 0;
};
class PluginWithoutNotice : public QObject {
  Q_OBJECT
};
}  // namespace

// The panel tells its own wrapper, on a window without a name too (its Tag
// names nothing), and leaves それ and ResultValue as they were.
TEST_F(WindowEvents, HostPanelNotifiesItsPluginQuietly) {
  KivWindow w;
  w.MakeRegistries();
  KivObject* panel = w.Load(QStringLiteral("Picture2"), 1);
  ASSERT_NE(panel, nullptr);
  auto* host = qobject_cast<KivHostPanel*>(panel->Widget());
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(panel->Tag().isEmpty()) << "an empty Tag: no object to look up";
  auto* wrapper = new KivPluginObject(&w, &w);
  RecordingPlugin plugin;
  wrapper->InnerObject = &plugin;
  host->SetWrapper(wrapper);
  KIV().ResultValue = QStringLiteral("前の値");
  Objects().ThatObject = nullptr;
  host->show();
  w.show();
  PumpMessages();
  const int shown = plugin.notices;
  panel->setProperty("Width", 120);
  PumpMessages();
  EXPECT_EQ(plugin.notices, shown + 1);
  EXPECT_EQ(KIV().ResultValue.Text(), QStringLiteral("前の値"));
  EXPECT_EQ(Objects().ThatObject, nullptr);
  // a plug-in without the call, and a wrapper gone, get nothing
  PluginWithoutNotice other;
  wrapper->InnerObject = &other;
  panel->setProperty("Width", 130);
  PumpMessages();
  delete wrapper;
  panel->setProperty("Width", 140);
  PumpMessages();
  EXPECT_EQ(plugin.notices, shown + 1);
}

// Closing a window takes the plug-ins of its host panels off the window list.
TEST_F(WindowEvents, ClosingAWindowUnlistsItsPanelsPlugins) {
  bool listed = false, unlisted = false;
  RunWaiting({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ウィンドウ２を表示"), QStringLiteral("待機")}, [&] {
    QPointer<KivWindow> w = Info(QStringLiteral("ウィンドウ２"))->AsWindow();
    KivObject* panel = w->Load(QStringLiteral("Picture2"), 1);
    ASSERT_NE(panel, nullptr);
    panel->SetTag(QStringLiteral("ウィンドウ２のプラグ１"));
    QObject plugin;
    KivCollection& list = Objects().WindowList;
    list.PutObject(ObjectNameKey(panel->Tag()), panel->Tag(), &plugin);
    listed = list.Find(ObjectNameKey(QStringLiteral("ウィンドウ２のプラグ１"))) != nullptr;
    CloseByProgram(w);
    unlisted = !list.Find(ObjectNameKey(QStringLiteral("ウィンドウ２のプラグ１")));
    EXPECT_FALSE(list.Find(ObjectNameKey(QStringLiteral("ウィンドウ２")))) << "the window itself too";
  });
  EXPECT_TRUE(listed);
  EXPECT_TRUE(unlisted);
}

// A picture box lays out what is anchored in it before its procedure runs,
// the window's resize lays those out too, and a frame's objects stay put.
TEST_F(WindowEvents, AnchorsInPictureBoxesAndFrames) {
  const std::string out = RunWaiting(
      {QStringLiteral("ウィンドウ１を作る"), QStringLiteral("ピクチャー１を作る"), QStringLiteral("フレーム１を作る"),
       QStringLiteral("ボタン１を作る"), QStringLiteral("ボタン２を作る"), QStringLiteral("ウィンドウ１を表示"),
       QStringLiteral("待機"), QStringLiteral("手順は　ウィンドウ１のピクチャー１の大きさが変わる"),
       QStringLiteral("  「大きさが変わる［ボタン１の幅］」を表示"), QStringLiteral("終わり")},
      [&] {
        KivObject* box = Info(QStringLiteral("ピクチャー１"));
        KivObject* frame = Info(QStringLiteral("フレーム１"));
        KivObject* inBox = Info(QStringLiteral("ボタン１"));
        KivObject* inFrame = Info(QStringLiteral("ボタン２"));
        ASSERT_TRUE(box && frame && inBox && inFrame);
        KivWindow* w = box->Window();
        box->Widget()->setGeometry(0, 0, 200, 100);
        frame->Widget()->setGeometry(0, 120, 200, 80);
        Pump(20);
        for (auto [obj, container] : {std::pair{inBox, box}, std::pair{inFrame, frame}}) {
          obj->Widget()->setParent(container->Widget());
          obj->Widget()->setGeometry(5, 5, 50, 20);
          obj->Widget()->show();
        }
        SetAnchor(inBox, QStringLiteral("10,10,10,"), QStringLiteral("10,10,10,"));
        SetAnchor(inFrame, QStringLiteral("10,10,10,"), QStringLiteral("10,10,10,"));
        EXPECT_EQ(inBox->Widget()->geometry(), QRect(10, 10, 180, 20)) << "placed at once, the window shown";
        EXPECT_EQ(inFrame->Widget()->geometry(), QRect(5, 5, 50, 20));
        box->Widget()->resize(300, 100);
        Pump(20);
        EXPECT_EQ(inBox->Widget()->geometry(), QRect(10, 10, 280, 20));
        inBox->Widget()->setGeometry(0, 0, 40, 20);
        w->resize(w->width() + 30, w->height() + 30);
        Pump(50);
        EXPECT_EQ(inBox->Widget()->geometry(), QRect(10, 10, 280, 20));
        EXPECT_EQ(inFrame->Widget()->geometry(), QRect(5, 5, 50, 20));
      });
  EXPECT_EQ(out, "Kivaro\t大きさが変わる65\nKivaro\t大きさが変わる280\n");
}

#include "window_events_test.moc"
