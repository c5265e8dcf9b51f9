// The system settings whose state no function reads back: the heading and its
// picture, the window's back colour, the canvas's pen width and font, the
// music values.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QLabel>

#include "engine/colors.h"
#include "engine/engine.h"
#include "media/media.h"
#include "media/turtlestate.h"
#include "platform/dialogs.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

class SystemSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_ANSWERS", "");
    ReloadAnswers();
    KIVEngine& e = KIV();
    e.Run(QStringLiteral("ウィンドウ１を作る"), 0, QString(), false);
    e.ErrorMode = 2;
    e.LastErrorNumber = 0;
  }
  void TearDown() override {
    KIVEngine& e = KIV();
    e.ErrorMode = 0;
    e.EngineState = 1;
  }
  static void Set(const QString& line) { KIV().RunComnd(line); }
  static QImage SpriteImage() {
    auto* sprite = qobject_cast<KivObject*>(Turtle().Sprite.data());
    auto* label = sprite ? qobject_cast<QLabel*>(sprite->Widget()) : nullptr;
    return label ? label->pixmap().toImage() : QImage();
  }
};

}  // namespace

TEST_F(SystemSettings, HeadingCountsFromUpClockwiseAndOnlyNegativesAreBroughtIn) {
  const std::pair<const char*, double> cases[] = {
      // 90 − 90.5 rounds to 0 (halves to even), which comes out as 360
      {"120", 330}, {"0", 90}, {"-300", 390}, {"45", 45}, {"90.5", 360}, {"「abc」", 90}};
  for (const auto& [value, heading] : cases) {
    Set(QStringLiteral("向きは　") + QString::fromUtf8(value));
    EXPECT_FLOAT_EQ(float(Turtle().Heading), float(heading)) << value;
  }
}

TEST_F(SystemSettings, TheSpriteFollowsTheHeading) {
  Set(QStringLiteral("向きは　0"));
  const QImage up = SpriteImage();
  ASSERT_FALSE(up.isNull());
  EXPECT_EQ(up, TurtleFrame(90).toImage());
  Set(QStringLiteral("向きは　90"));
  EXPECT_EQ(SpriteImage(), TurtleFrame(0).toImage());
  EXPECT_NE(SpriteImage(), up);
  // frames are 15° apart: 7° more shows the same frame
  EXPECT_EQ(TurtleFrame(7).toImage(), TurtleFrame(0).toImage());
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
  EXPECT_EQ(font.pointSizeF(), 20.0);
  EXPECT_EQ(font.family(), QStringLiteral("Noto Sans"));
}

TEST_F(SystemSettings, MusicValuesAreSixteenBitAndKeptWhenOutOfRange) {
  Set(QStringLiteral("音色は　10.5"));
  EXPECT_EQ(Media().MusicInstrument, 10);  // halves to even
  Set(QStringLiteral("音色は　40000"));
  EXPECT_EQ(Media().MusicInstrument, 10);
  Set(QStringLiteral("テンポは　11.5"));
  EXPECT_EQ(Media().MusicTempo, 12);
  Set(QStringLiteral("テンポは　-40000"));
  EXPECT_EQ(Media().MusicTempo, 12);
}
