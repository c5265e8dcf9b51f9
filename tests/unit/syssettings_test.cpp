// The system settings whose state no function reads back: the heading and the
// turtle's picture, the window's back colour, the canvas's pen width and font,
// the music values and the JPEG options.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "engine/colors.h"
#include "engine/engine.h"
#include "media/mediastate.h"
#include "media/pictures.h"
#include "media/turtlestate.h"
#include "platform/dialogs.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

// Runs single setting lines through the engine and reads the results where they land: the turtle,
// media and picture file state, the current window's facade and the application's cursor. SetUp
// first runs a program that makes a window, since several settings act on the current one. The
// engine and these states are shared by all the tests, so a value set in one can still be there in
// the next unless it is set again.
class SystemSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_ANSWERS", "");
    ReloadAnswers();
    KIVEngine& e = KIV();
    e.Run(QStringLiteral("ウィンドウ１を作る"), 0, QString(), false);
    // In this mode a refused line leaves its number in LastErrorNumber and the following lines
    // still run, which the JPEG test needs. The number is cleared so that 0 means no error since
    // SetUp.
    e.ErrorMode = 2;
    e.LastErrorNumber = 0;
  }
  void TearDown() override {
    KIVEngine& e = KIV();
    // The engine outlives the test, so mode 2 would otherwise carry over into the next one.
    e.ErrorMode = 0;
    e.EngineState = 1;
  }
  static void Set(const QString& line) { KIV().RunComnd(line); }
  // Gives a null image when there is no sprite or its widget is no QLabel. Two null images compare
  // equal, so check isNull() before comparing pictures.
  static QImage SpriteImage() {
    auto* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
    auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr;
    return label ? label->pixmap().toImage() : QImage();
  }
};

}  // namespace

TEST_F(SystemSettings, HeadingCountsFromUpClockwiseAndOnlyNegativesAreBroughtIn) {
  // The stored heading is 90 minus the value, plus 360 when that is negative: 120 gives -30, so
  // 330. -300 gives 390, which is not reduced to 30, and text that is no number counts as 0.
  const std::pair<const char*, double> cases[] = {
      // 90 − 90.5 rounds to 0 (halves to even), which comes out as 360
      {"120", 330}, {"0", 90}, {"-300", 390}, {"45", 45}, {"90.5", 360}, {"「abc」", 90}};
  for (const auto& [value, heading] : cases) {
    Set(QStringLiteral("向きは　") + QString::fromUtf8(value));
    EXPECT_FLOAT_EQ(float(Turtle().Heading), float(heading)) << value;
  }
}

TEST_F(SystemSettings, TheSpriteFollowsTheHeading) {
  // TurtleFrame takes the stored heading, not the program's: 0 here is stored as 90, and the 90
  // below as 0.
  Set(QStringLiteral("向きは　0"));
  const QImage up = SpriteImage();
  ASSERT_FALSE(up.isNull());
  EXPECT_EQ(up, TurtleFrame(90).toImage());
  Set(QStringLiteral("向きは　90"));
  EXPECT_EQ(SpriteImage(), TurtleFrame(0).toImage());
  EXPECT_NE(SpriteImage(), up);
  // frames are 15° apart: 7° more shows the same frame
  EXPECT_EQ(TurtleFrame(7).toImage(), TurtleFrame(0).toImage());
  // A stored heading can be 360, as 90.5 shows above, so that frame must exist too.
  EXPECT_EQ(TurtleFrame(360).toImage(), TurtleFrame(0).toImage());
}

TEST_F(SystemSettings, WindowBackColourPenWidthAndFont) {
  KivWindow* w = KIV().CurrentWindow;
  ASSERT_NE(w, nullptr);
  Set(QStringLiteral("背景は　青"));
  EXPECT_EQ(w->Facade()->property("BackColor").toInt(), ParseColor(QStringLiteral("青")));
  Set(QStringLiteral("太さ＝3"));
  EXPECT_EQ(w->Facade()->property("DrawWidth").toDouble(), 3.0);
  Set(QStringLiteral("文字サイズは　20"));
  Set(QStringLiteral("書体は　「Noto Sans」"));
  const QFont font = w->Facade()->property("Font").value<QFont>();
  // The size was set before the typeface, so this also shows that changing the typeface keeps the
  // size.
  EXPECT_EQ(font.pointSizeF(), 20.0);
  EXPECT_EQ(font.family(), QStringLiteral("Noto Sans"));
}

TEST_F(SystemSettings, MusicValuesAreSixteenBitAndKeptWhenOutOfRange) {
  Set(QStringLiteral("音色は　10.5"));
  EXPECT_EQ(Media().MusicInstrument, 10);  // halves to even
  // Above 32767, so the old value stays; wrapped to sixteen bits it would have become -25536.
  Set(QStringLiteral("音色は　40000"));
  EXPECT_EQ(Media().MusicInstrument, 10);
  Set(QStringLiteral("テンポは　11.5"));
  EXPECT_EQ(Media().MusicTempo, 12);
  Set(QStringLiteral("テンポは　-40000"));
  EXPECT_EQ(Media().MusicTempo, 12);
}

TEST_F(SystemSettings, JpegQualityOutOfRangeIsKeptAndReported) {
  Set(QStringLiteral("JPEG圧縮率は　50"));
  EXPECT_EQ(PictureFiles().JpegQuality, 50);
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  Set(QStringLiteral("JPEG圧縮率は　150"));
  // Unlike the music values, a quality out of range is stored, and error 8 is reported as well.
  EXPECT_EQ(PictureFiles().JpegQuality, 150);
  EXPECT_EQ(KIV().LastErrorNumber, 8);
  Set(QStringLiteral("JPEG圧縮率は　70"));
  // The error number stays until it is cleared, so the 8 from above would fail the last check.
  KIV().LastErrorNumber = 0;
  Set(QStringLiteral("JPEG圧縮率は　「高」"));
  EXPECT_EQ(PictureFiles().JpegQuality, 70);
  EXPECT_EQ(KIV().LastErrorNumber, 0);
  // The text comes right after a false, so its true cannot be left over from the value before.
  const std::pair<const char*, bool> progressive[] = {{"1", true}, {"2", false}, {"「高」", true}, {"0", false}};
  for (const auto& [value, on] : progressive) {
    Set(QStringLiteral("JPEGプログレッシブは　") + QString::fromUtf8(value));
    EXPECT_EQ(PictureFiles().JpegProgressive, on) << value;
  }
}

TEST_F(SystemSettings, ShapeTakesAPictureAndTheThreeWordsGiveTheTurtleBack) {
  QTemporaryDir dir;
  // The sides differ so that a quarter turn would show, as 10 by 20.
  QImage square(20, 10, QImage::Format_ARGB32);
  square.fill(Qt::blue);
  ASSERT_TRUE(square.save(dir.filePath("sq.png")));
  Set(QStringLiteral("向きは　0"));
  Set(QStringLiteral("形は　「") + dir.filePath("sq.png") + QStringLiteral("」"));
  EXPECT_FALSE(Turtle().FollowsHeading);
  EXPECT_EQ(SpriteImage().size(), QSize(20, 10));
  Set(QStringLiteral("向きは　90"));
  EXPECT_EQ(SpriteImage().size(), QSize(20, 10)) << "shown unturned";
  // in brackets 「かめ」 is no word but a picture text
  Set(QStringLiteral("形は　「かめ」"));
  EXPECT_FALSE(Turtle().FollowsHeading);
  for (const char* word : {"かめ", "亀", "カメ"}) {
    // Cleared for each word, or the second and third would pass on what the first one set.
    Turtle().FollowsHeading = false;
    Set(QStringLiteral("形は　") + QString::fromUtf8(word));
    EXPECT_TRUE(Turtle().FollowsHeading) << word;
    // The heading is still the 90 set above, which is stored as 0.
    EXPECT_EQ(SpriteImage(), TurtleFrame(0).toImage());
  }
}

TEST_F(SystemSettings, TheApplicationPointerLastsUntilTheEndOfTheRun) {
  Set(QStringLiteral("マウスカーソルは　砂時計"));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Set(QStringLiteral("マウスカーソルは　「/no/such/hand.cur」"));
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << "a file that cannot be loaded changes nothing";
  Set(QStringLiteral("マウスカーソルは　テキスト選択"));
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
  KIV().EndOfRun();
  // Qt keeps override cursors on a stack, so null means that none of the pointers set above is
  // left.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
