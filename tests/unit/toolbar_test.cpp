// A toolbar filled as 追加 fills it: gaps, a caption used twice, button
// references by position, key and 選択, and the click that makes 選択.
#include <gtest/gtest.h>

#include "headless_fixture.h"

#include <QAction>
#include <QToolButton>

#include "engine/engine.h"
#include "objects/baradders.h"
#include "objects/objects.h"
#include "window/toolbar.h"

using namespace kiv;

namespace {

// Each test starts from a real program run, so the setting words go through the engine's own name
// lookup. Read and Write reach the toolbar by its name and `toolbar` points at the same object, so
// a test can change it by one route and check it by the other.
class ToolbarRun : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    KIVEngine& e = KIV();
    e.Run(QStringLiteral("ウィンドウ２を作る\r\nツールバー１を作る"), 0, QString(), false);
    e.ErrorMode = 2;
    // A name that is not found, or an object of another class, ends as null here, and the ASSERT
    // stops the test before AddToolbarButton gets the pointer.
    toolbar = qobject_cast<KivToolbarObject*>(
        KIV().GetSetInfo(QStringLiteral("オブジェクト"), QStringLiteral("ツールバー１")).value<QObject*>());
    ASSERT_NE(toolbar, nullptr);
    // 開く is button 1, the gap 2 and 保存 3. The setting words count from 1 but QToolBar's actions()
    // from 0, so 1番目 is actions().at(0).
    for (const char16_t* caption : {u"開く", u"-", u"保存"}) AddToolbarButton(toolbar, QString::fromUtf16(caption), {});
    Forget();
  }
  // A recorded error stays until it is cleared, so without this a number left by an earlier call
  // could pass for the result of the next.
  static void Forget() {
    KIV().LastErrorNumber = 0;
    KIV().LastErrorText.clear();
  }
  // The notASetting answer is dropped: the tests judge a failed read by its empty text and by the
  // error number.
  static QString Read(const QString& word) {
    QString ref = QStringLiteral("ツールバー１の") + word, args;
    bool notASetting = false;
    return GetObjSetting(ref, args, notASetting, false);
  }
  static void Write(const QString& word, const QString& value) { SetObjSetting(QStringLiteral("ツールバー１の") + word, value); }
  KivToolbarObject* toolbar = nullptr;
};

TEST_F(ToolbarRun, AddsGapsAndRefusesACaptionTwice) {
  EXPECT_EQ(Read(QStringLiteral("個数")), QStringLiteral("3"));
  EXPECT_EQ(Read(QStringLiteral("2番目のスタイル")), QStringLiteral("4")) << "「-」 is an empty gap";
  EXPECT_EQ(Read(QStringLiteral("2番目の名前")), QString());
  // The refused button leaves error 111 and the count at 3, while the second gap below brings it
  // to 4.
  AddToolbarButton(toolbar, QStringLiteral("開く"), {});
  EXPECT_EQ(KIV().LastErrorNumber, 111);
  EXPECT_TRUE(KIV().LastErrorText.startsWith(QStringLiteral("「開く」はすでに追加されています。")))
      << KIV().LastErrorText.toStdString();
  EXPECT_EQ(Read(QStringLiteral("個数")), QStringLiteral("3"));
  AddToolbarButton(toolbar, QStringLiteral("-"), {});
  EXPECT_EQ(Read(QStringLiteral("個数")), QStringLiteral("4")) << "gaps have no key: any number of them";
}

TEST_F(ToolbarRun, ClickAndInformationMakeTheSelection) {
  EXPECT_EQ(Read(QStringLiteral("選択の名前")), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 0) << "no button clicked yet: no message";
  // Writing 情報 selects just as a click does: after 3, 選択 means the third button, 保存.
  Write(QStringLiteral("情報"), QStringLiteral("3"));
  EXPECT_EQ(Read(QStringLiteral("選択の名前")), QStringLiteral("保存"));
  // trigger() fires the action as a click would, with no mouse event needed.
  toolbar->Bar()->actions().at(0)->trigger();
  EXPECT_EQ(Read(QStringLiteral("情報")), QStringLiteral("1")) << "the click leaves the position in Tag";
  EXPECT_EQ(Read(QStringLiteral("選択の名前")), QStringLiteral("開く"));
}

TEST_F(ToolbarRun, ButtonWordsAndMissingButtons) {
  Write(QStringLiteral("「開く」の有効"), QStringLiteral("0"));
  EXPECT_FALSE(toolbar->Bar()->actions().at(0)->isEnabled());
  // Set by caption and read by position: both references must reach the same button.
  EXPECT_EQ(Read(QStringLiteral("1番目の有効")), QStringLiteral("0"));
  // The style is written first because in Qt only a checkable action can be checked.
  Write(QStringLiteral("3番目のスタイル"), QStringLiteral("1"));
  Write(QStringLiteral("3番目のチェック"), QStringLiteral("1"));
  EXPECT_TRUE(toolbar->Bar()->actions().at(2)->isChecked());
  Write(QStringLiteral("1番目のメニュー"), QStringLiteral("x"));
  EXPECT_EQ(KIV().LastErrorNumber, 0) << "メニュー is taken and does nothing";

  struct Miss {
    const char16_t* word;
    int number;
    const char16_t* subject;
  };
  // The number in front of 番目 is worked out first, so （2＋3） is reported as 「5番目」. The setting word
  // is judged before the button: 「無い」の太さ is wrong in both and gets 102, not 108.
  const Miss misses[] = {
      {u"「無い」の有効", 108, u"「無い」と言う項目は、ありません。"},
      {u"（2＋3）番目の名前", 108, u"「5番目」と言う項目は、ありません。"},
      {u"1番目の太さ", 102, u"太さと言う設定項目は、ありません。"},
      {u"「無い」の太さ", 102, u"太さと言う設定項目は、ありません。"},
  };
  for (const Miss& m : misses) {
    Forget();
    EXPECT_EQ(Read(QString::fromUtf16(m.word)), QString());
    EXPECT_EQ(KIV().LastErrorNumber, m.number) << QString::fromUtf16(m.word).toStdString();
    EXPECT_EQ(KIV().LastErrorText, QString::fromUtf16(m.subject)) << QString::fromUtf16(m.word).toStdString();
  }
}

TEST_F(ToolbarRun, ABracketedCaptionMayHoldNo) {
  // の also parts an object from its setting, so only the brackets keep this caption in one piece.
  // It follows the three buttons of SetUp, hence number 4.
  AddToolbarButton(toolbar, QStringLiteral("東京の店"), {});
  EXPECT_EQ(Read(QStringLiteral("「東京の店」の番号")), QStringLiteral("4"));
  EXPECT_EQ(KIV().LastErrorNumber, 0);
}

TEST_F(ToolbarRun, DocksAtEachSide) {
  // Written as 配置 and read back as 場所, without the brackets. The bar turns vertical because it now
  // stands at a side.
  Write(QStringLiteral("配置"), QStringLiteral("「左側」"));
  EXPECT_EQ(Read(QStringLiteral("場所")), QStringLiteral("左側"));
  EXPECT_EQ(toolbar->Bar()->orientation(), Qt::Vertical);
  Write(QStringLiteral("文字配置"), QStringLiteral("「右側」"));
  EXPECT_EQ(toolbar->Bar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  // 赤 gives 255, so red is in the lowest byte of the colour number.
  Write(QStringLiteral("透明色"), QStringLiteral("赤"));
  EXPECT_EQ(Read(QStringLiteral("透明色")), QStringLiteral("255")) << "read as a decimal number";
  // The count follows from the buttons and cannot be written: the try gives error 110.
  Write(QStringLiteral("個数"), QStringLiteral("1"));
  EXPECT_EQ(KIV().LastErrorNumber, 110);
}

}  // namespace
