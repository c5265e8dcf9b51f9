// What the common words leave on the widgets that no program can read back:
// the pointer shown, the focus chain of the tab order, a docked strip.
#include <gtest/gtest.h>

#include "headless_fixture.h"

#include "engine/engine.h"
#include "platform/dialogs.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

// Runs short scripts in the engine and looks at the Qt widgets they leave behind. A test hands its
// statement lines to Run, fetches each widget by its script name through WidgetOf, and checks
// cursor, focus or geometry on the QWidget itself. Both helpers use the one engine that KIV()
// returns, so Run has to come first.
class CommonWords : public HeadlessEngineTest {
 protected:
  static void Run(const QStringList& lines) {
    KIVEngine& e = KIV();
    e.Run(lines.join(QStringLiteral("\r\n")), 0, QString(), false);
    e.ErrorMode = 2;
  }
  static QWidget* WidgetOf(const QString& name) {
    // A variant that holds no QObject gives null here, and qobject_cast passes null on, so such a
    // lookup ends as nullptr.
    auto* o = qobject_cast<KivObject*>(KIV().GetSetInfo(QStringLiteral("オブジェクト"), name).value<QObject*>());
    return o ? o->Widget() : nullptr;
  }
};

}  // namespace

TEST_F(CommonWords, PointersAndTheFocusChain) {
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ボタン１を作る"), QStringLiteral("ボタン２を作る"),
       QStringLiteral("テキスト１を作る"), QStringLiteral("ボタン１のマウスカーソルは　4"),
       QStringLiteral("ボタン２のマウスカーソルは　十文字"), QStringLiteral("テキスト１のタブインデックスは　0"),
       QStringLiteral("ボタン２のタブ移動は　0")});
  QWidget* one = WidgetOf(QStringLiteral("ボタン１"));
  QWidget* two = WidgetOf(QStringLiteral("ボタン２"));
  QWidget* text = WidgetOf(QStringLiteral("テキスト１"));
  // Ends the test when a widget is missing, since the checks below dereference all three.
  ASSERT_TRUE(one && two && text);
  EXPECT_EQ(one->cursor().shape(), Qt::ArrowCursor) << "4 shows the arrow";
  EXPECT_EQ(two->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(text->nextInFocusChain(), one) << "the text box placed first leads the chain";
  EXPECT_EQ(two->focusPolicy(), Qt::ClickFocus) << "off the tab order, still taken by a click";
}

TEST_F(CommonWords, ADockedStripFollowsTheClientArea) {
  Run({QStringLiteral("ウィンドウ２を作る"), QStringLiteral("ピクチャー１を作る"), QStringLiteral("ピクチャー２を作る"),
       QStringLiteral("ピクチャー１の配置は　上側"), QStringLiteral("ピクチャー２の配置は　左側"),
       QStringLiteral("ウィンドウ２の中の大きさは　200,150")});
  QWidget* top = WidgetOf(QStringLiteral("ピクチャー１"));
  QWidget* left = WidgetOf(QStringLiteral("ピクチャー２"));
  ASSERT_TRUE(top && left);
  // The strip's own height is read back, not fixed: were it 40, the left strip would start at y 40
  // and be 150 - 40 = 110 high.
  EXPECT_EQ(top->geometry(), QRect(0, 0, 200, top->height()));
  EXPECT_EQ(left->geometry(), QRect(0, top->height(), left->width(), 150 - top->height()))
      << "the second docked takes the room the first left";
}
