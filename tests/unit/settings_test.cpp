// The setting handlers' rows and the window routines behind 種類, 透明度 and
// 表示: frames, opacity, fixed sizes, the modal show and the handler cache.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "engine/engine.h"
#include "objects/creation.h"
#include "objects/handler.h"
#include "objects/objects.h"
#include "objects/windows.h"
#include "settings/dispatch.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"

using namespace kiv;

namespace {

// Checks how setting words reach their handler functions, and the window routines that carry
// settings out. The first test uses two tiny handlers, one answering with a fixed text and one
// throwing the number it was given. The later tests work on real windows and read the outcome from
// Qt's window state, the facade's properties and the window's own property store. The cache test
// runs a short program first, then removes its objects one after another and watches the shared
// object state.
QString Answer(KivObject*, const SettingRequest&) { return QStringLiteral("answer"); }
// The throw carries the number out of a handler that returns nothing, so reaching the line after
// the call means the handler did not run.
void Take(KivObject*, const SettingRequest& req) { throw req.Number; }

}  // namespace

TEST(SettingRows, WordsMatchWholeAndDirectionsAreKept) {
  // After the direction come the read and the write handler. A one-way row has nullptr for the
  // other, so the direction must be checked before the call.
  const SettingRows rows = {
      {u"幅", ReadWrite, Answer, Take},
      {u"名前", ReadOnly, Answer, nullptr},
      {u"階層", WriteOnly, nullptr, Take},
  };
  SettingRequest req;
  SettingReply reply;
  // Begins with a known word but is not that word, so no row may take it.
  req.Name = QStringLiteral("幅の");
  EXPECT_FALSE(RunSettingRows(rows, SettingRead, nullptr, req, reply));
  req.Name = QStringLiteral("幅");
  EXPECT_TRUE(RunSettingRows(rows, SettingRead, nullptr, req, reply));
  EXPECT_EQ(reply.Text, QStringLiteral("answer"));
  req.Number = 16777217;
  try {
    RunSettingRows(rows, SettingWrite, nullptr, req, reply);
    ADD_FAILURE() << "the write did not run";
  } catch (double n) {
    EXPECT_EQ(n, 16777217.0);  // a float would have made it 16777216
  }
  for (const auto& [word, mode] : {std::pair{u"名前", SettingWrite}, std::pair{u"階層", SettingRead}}) {
    // A new reply, because the earlier one still holds "answer". The call returns true even so,
    // since the word was found; the refusal shows only in WrongDirection.
    SettingReply wrong;
    req.Name = QString::fromUtf16(word);
    EXPECT_TRUE(RunSettingRows(rows, mode, nullptr, req, wrong));
    EXPECT_EQ(wrong.WrongDirection, -1) << req.Name.toStdString();
    EXPECT_TRUE(wrong.Text.isEmpty());
  }
}

TEST(SettingRows, MembersTheFacadeLacksAre438AndNeverCreated) {
  EnsureApplication();
  KivWindow w;
  KivObject* f = w.Facade();
  try {
    WriteMember(f, "Weight", 1);
    ADD_FAILURE() << "no failure";
  } catch (const EngineFailure& e) {
    EXPECT_EQ(e.number, 438);
  }
  // QObject::setProperty() with an undeclared name would quietly add a dynamic property, which
  // would be valid here.
  EXPECT_FALSE(f->property("Weight").isValid());
  try {
    ReadMember(nullptr, "Width");
    ADD_FAILURE() << "no failure";
  } catch (const EngineFailure& e) {
    EXPECT_EQ(e.number, 340);
  }
  EXPECT_EQ(MemberText(ReadMember(f, "Visible")), QStringLiteral("0"));
}

TEST(WindowRoutines, KindsChangeTheFrameAndKeepTheClientSize) {
  EnsureApplication();
  KivWindow w;
  w.resize(300, 200);
  w.show();
  // Set before the kinds change to see what each does with it: kind 2 keeps the half opacity, kind
  // 4 goes back to 1.0.
  SetWindowOpacity(&w, 50);
  SetWindowKind(&w, 2);
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  // Qt hides a widget when its window flags change, so the routine has to show it again.
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(300, 200));
  EXPECT_NEAR(w.windowOpacity(), 128 / 255.0, 0.002);
  SetWindowKind(&w, 4);
  EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);  // the tool kinds drop the layering
  // the program still resizes a fixed window; the user cannot
  w.Facade()->setProperty("Width", PixelsToTwips(w.frameGeometry().width() - w.width() + 250));
  // Width includes the frame, so the frame's share was added to 250 before the conversion to
  // twips. Limits left at the old size would have held the window there, so both must move along.
  EXPECT_EQ(w.width(), 250);
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  SetWindowKind(&w, 9);
  EXPECT_FALSE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_NE(w.minimumSize(), w.maximumSize());
  EXPECT_EQ(w.Prop(QStringLiteral("種類")).toInt(), 9);
}

TEST(WindowRoutines, OpacityHalvesToEvenAndStaysInRange) {
  EnsureApplication();
  KivWindow w;
  // The alpha is 255 × (100 − percent) / 100: 50 gives 127.5, so 128, and 1 gives 252.45, so 252.
  // 150 and -50 are held at the ends, 0 and 255.
  const std::pair<int, int> cases[] = {{0, 255}, {50, 128}, {100, 0}, {150, 0}, {-50, 255}, {1, 252}};
  for (auto [percent, alpha] : cases) {
    SetWindowOpacity(&w, percent);
    // One alpha step is about 0.0039, so this tolerance fails an alpha that is off by one.
    EXPECT_NEAR(w.windowOpacity(), alpha / 255.0, 0.002) << percent;
  }
}

TEST(WindowRoutines, ModalShowReturnsWhenTheWindowHides) {
  EnsureApplication();
  KivWindow w;
  // Has to be queued first: the modal show below does not return until the window hides, and the
  // timer fires while it waits.
  QTimer::singleShot(30, &w, [&w] { w.hide(); });
  ShowWindowObj(&w, true, true);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.windowModality(), Qt::NonModal);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(SettingDispatch, HandlerCacheFollowsTheObjects) {
  EnsureApplication();
  KIVEngine& e = KIV();
  e.Run(QStringLiteral("ウィンドウ２を作る\r\nボタン１を作る\r\nボタン１の幅は　90\r\nウィンドウ３を作る"), 0, QString(),
        false);
  ObjectState& s = Objects();
  auto* w2 = qobject_cast<KivObject*>(s.WindowList.Object(ObjectNameKey(QStringLiteral("ウィンドウ２"))));
  auto* w3 = qobject_cast<KivObject*>(s.WindowList.Object(ObjectNameKey(QStringLiteral("ウィンドウ３"))));
  ASSERT_TRUE(w2 && w3);
  KivObject* button = qobject_cast<KivObject*>(
      w2->AsWindow()->CollObj->Object(ObjectNameKey(QStringLiteral("ボタン１"))));
  ASSERT_NE(button, nullptr);
  auto cached = [&](KivObject* o) { return s.HandlerCache.Find(KivCollection::IdKey(o->Id())) != nullptr; };
  EXPECT_TRUE(cached(w2));
  EXPECT_TRUE(cached(button));
  const int count = s.WindowCount;
  w3->AsWindow()->close();
  EXPECT_FALSE(cached(w3));
  EXPECT_EQ(s.WindowCount, count - 1);
  EXPECT_FALSE(w3->AsWindow()->Prop(QStringLiteral("種類")).isValid());
  DeleteObj(button);
  // The entries of ウィンドウ３ and the button are gone, so the one left is that of ウィンドウ２.
  EXPECT_EQ(s.HandlerCache.Keys().size(), 1);
  InitObjects();
  EXPECT_TRUE(Objects().HandlerCache.Keys().isEmpty());
}

TEST(WindowRoutines, InitialStateAppliesWhenShown) {
  EnsureApplication();
  KivWindow w;
  w.resize(200, 100);
  w.SetProp(QStringLiteral("初期状態"), 1.0);
  const int outer = w.frameGeometry().width();  // centred before it is shown
  ShowWindowObj(&w, false, false);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // On a screen 800 wide, an outer width of 200 would give x = 300.
  EXPECT_EQ(w.frameGeometry().x(), (screen.width() - outer) / 2);
  // Rounded with halves to even, 2.5 would become 2 and maximize the window.
  w.SetProp(QStringLiteral("初期状態"), 2.5);  // no state of its own
  ShowWindowObj(&w, false, false);
  EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
  w.SetProp(QStringLiteral("初期状態"), 2.0);
  ShowWindowObj(&w, false, false);
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}
