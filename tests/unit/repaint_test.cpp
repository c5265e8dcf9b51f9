// What a drawing step repaints: only the pixels it changed (the figure and
// the turtle's old and new places), never the rest of the canvas or the
// controls on it; and the screen, made of such small repaints, shows the
// same picture as a whole repaint.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>

#include "engine/engine.h"
#include "media/mediastate.h"
#include "media/turtlestate.h"
#include "objects/lookup.h"
#include "window/canvas.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

// Collects the union of the repainted regions and the number of paint events of the widget it
// watches. The filter returns false, so the event still reaches the widget and recording does not
// alter the screen.
class PaintRecorder : public QObject {
 public:
  QRegion painted;
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      painted += static_cast<QPaintEvent*>(e)->region();
      ++paints;
    }
    return false;
  }
  void Clear() {
    painted = QRegion();
    paints = 0;
  }
};

// Handling one event can post further ones, such as a repaint after a move, so a single round may
// leave work behind.
void PumpUntilIdle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The button sits in the lower right corner, away from the turtle's start at 200,150 and from the
// measured figures, so any paint on it means that a repaint reached too far.
class Repaint : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    KIVEngine& e = KIV();
    e.Run(QStringLiteral("ウィンドウ１を作る"), 0, QString(), false);
    e.ErrorMode = 2;
    window = e.CurrentWindow;
    ASSERT_NE(window, nullptr);
    Do("ウィンドウ１の中の大きさは　400,300");
    Do("ボタン１を作る");
    Do("ボタン１の位置は　330,260");
    Do("出て");
    Do("位置は　200,150");
    window->show();
    PumpUntilIdle();
    canvas = window->Canvas();
    button = FindObjectNamed(QStringLiteral("ボタン１"))->Widget();
    // The filters go in after the window has been shown and its events handled, so the first full
    // paint is not recorded.
    canvas->installEventFilter(&onCanvas);
    button->installEventFilter(&onButton);
  }
  void TearDown() override {
    KIV().ErrorMode = 0;
    KIV().EngineState = 1;
  }
  static void Do(const char* line) { KIV().RunComnd(QString::fromUtf8(line)); }
  static KivObject* FindObjectNamed(QString name) {
    qsizetype posOfNo = -1;
    return FindObject(name, true, false, posOfNo);
  }
  QWidget* Sprite() const { return qobject_cast<KivObject*>(Turtle().Sprite.data())->Widget(); }

  KivWindow* window = nullptr;
  KivCanvas* canvas = nullptr;
  QWidget* button = nullptr;
  PaintRecorder onCanvas, onButton;
};

TEST_F(Repaint, ATurtleStepRepaintsItsLineAndTheTurtlesTwoPlacesOnly) {
  // Upright, sideways and slanted lines, a backward move and a step of a single unit.
  struct Step {
    const char* turn;
    const char* move;
  } steps[] = {{"右へ　0", "前へ　40"}, {"右へ　90", "前へ　25"}, {"右へ　135", "後ろへ　30"}, {"右へ　7", "前へ　1"}};
  for (const Step& s : steps) {
    Do(s.turn);
    // The turn may repaint the sprite itself. Its events are used up before the recorders are
    // cleared, so only the move is measured.
    PumpUntilIdle();
    // Read before the move, since the old place has to be repainted too for the turtle to vanish
    // from it.
    const QRect spriteBefore = Sprite()->geometry();
    const QPoint penBefore(qRound(canvas->CurrentX()), qRound(canvas->CurrentY()));
    onCanvas.Clear();
    onButton.Clear();
    Do(s.move);
    PumpUntilIdle();
    const QPoint penAfter(qRound(canvas->CurrentX()), qRound(canvas->CurrentY()));
    // the line's box widened by the pen, and the sprite where it was and is
    const QRegion allowed = QRegion(QRect(penBefore, penAfter).normalized().adjusted(-4, -4, 4, 4)) + spriteBefore +
                            Sprite()->geometry();
    // A canvas that painted nothing would pass the region check below, so a paint is demanded
    // first.
    EXPECT_GT(onCanvas.paints, 0) << s.move;
    EXPECT_TRUE((onCanvas.painted - allowed).isEmpty()) << s.move << " painted " << onCanvas.painted.boundingRect().width()
                                                        << "x" << onCanvas.painted.boundingRect().height();
    EXPECT_EQ(onButton.paints, 0) << s.move;
  }
}

TEST_F(Repaint, EachFigureRepaintsItsOwnBoxAndTheScreenShowsTheWholeDrawing) {
  // Lines and rectangles include both ends: from 10 to 60 is 51 wide, from 100 to 140 is 41. The
  // circle's second pair is its size, hence 30 by 30.
  struct Figure {
    const char* line;
    QRect box;  // where the figure lies, before the pen's margin
  } figures[] = {{"10,20から60,70で線", QRect(10, 20, 51, 51)},
                 {"10,150から30,30で円", QRect(10, 150, 30, 30)},
                 {"100,200から140,220へ四角形", QRect(100, 200, 41, 21)},
                 {"120,40へ点", QRect(120, 40, 1, 1)},
                 {"太さは　5", QRect()},
                 {"150,10から170,90で線", QRect(150, 10, 21, 81)}};
  for (const Figure& f : figures) {
    const QRect spriteBefore = Sprite()->geometry();
    onCanvas.Clear();
    onButton.Clear();
    Do(f.line);
    PumpUntilIdle();
    // The row with the null box only changes the pen for the line after it; the margin of 8 has to
    // hold that thicker pen as well.
    if (f.box.isNull()) continue;
    // a point moves the turtle there first
    const QRegion allowed = QRegion(f.box.adjusted(-8, -8, 8, 8)) + spriteBefore + Sprite()->geometry();
    EXPECT_GT(onCanvas.paints, 0) << f.line;
    EXPECT_TRUE((onCanvas.painted - allowed).isEmpty())
        << f.line << " painted " << onCanvas.painted.boundingRect().width() << "x"
        << onCanvas.painted.boundingRect().height();
    EXPECT_EQ(onButton.paints, 0) << f.line;
  }
  Do("太さは　1");
  Do("「文字」を250,30へ書け");
  Do("60,230へスタンプ");
  // Thirty turns of 25 make 750 degrees, so the turtle circles more than twice over its own track,
  // where a forgotten repaint would leave traces of it.
  for (int i = 0; i < 30; ++i) {
    Do("前へ　6");
    Do("右へ　25");
  }
  PumpUntilIdle();
  // what the screen holds, made of the small repaints, against a whole fresh rendering
  const QRect area(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
  const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  const QImage whole = canvas->grab().toImage();
  ASSERT_EQ(shown.size(), whole.size());
  // Both are brought to one format first, because images of different formats can compare unequal
  // with the same picture.
  EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == whole.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Repaint, ATurnWithinTheSameFrameLeavesTheTurtleUnpaintedAndAFrameIsMadeOnce) {
  PaintRecorder onSprite;
  Sprite()->installEventFilter(&onSprite);
  // Fixes the starting direction. The turns then lead from 0 to 3 and to -2, close enough to keep
  // the same frame.
  Do("向きは　0");
  PumpUntilIdle();
  onSprite.Clear();
  Do("右へ　3");
  Do("左へ　5");
  PumpUntilIdle();
  EXPECT_EQ(onSprite.paints, 0);
  Do("右へ　90");
  PumpUntilIdle();
  EXPECT_GT(onSprite.paints, 0);
  // the built-in turtle, turned, is kept once made
  EXPECT_EQ(TurtleFrame(45).cacheKey(), TurtleFrame(50).cacheKey());
  EXPECT_NE(TurtleFrame(45).cacheKey(), TurtleFrame(60).cacheKey());
}

}  // namespace
