// 「タスクトレイ」's アイコン and 説明: kept in the icon record, read back from
// it, and handed at once to a shown icon.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "engine/core.h"
#include "settings/devicesettings.h"
#include "window/tray.h"

using namespace kiv;

namespace {

// Calls the setting procedure directly with a hand-made request, so no program has to run. The
// value fills both value fields of the request.
void Write(const QString& word, const QString& value) {
  SettingRequest req{word, value, value, 0};
  SettingReply reply;
  TraySetting(SettingWrite, req, reply);
}

QString Read(const QString& word) {
  SettingRequest req{word, {}, {}, 0};
  SettingReply reply;
  TraySetting(SettingRead, req, reply);
  return reply.Text;
}

}  // namespace

TEST(TraySetting, IconAndTipReachAShownIcon) {
  EnsureApplication();
  QTemporaryDir dir;
  const QString ico = dir.filePath(QStringLiteral("t.ico"));
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  // Without Qt's ICO writer the save fails, and the checks below would have no file to load.
  ASSERT_TRUE(picture.save(ico, "ICO"));
  QSystemTrayIcon shown;
  TrayIconRecord& record = TrayIcon();
  // The record now points at a local object, so it has to be reset before the test ends. The
  // checks up to that reset are EXPECTs, which do not leave early.
  record.Shown = &shown;
  // The text is the quoted path, a comma and the icon's index in the file; reading gives back
  // neither quotes nor index.
  Write(QStringLiteral("アイコン"), u'"' + ico + QStringLiteral("\",0"));
  EXPECT_EQ(Read(QStringLiteral("アイコン")), ico) << "the path alone";
  EXPECT_FALSE(shown.icon().isNull());
  // Four characters repeated 40 times make a tip of 160.
  Write(QStringLiteral("説明"), QStringLiteral("長い説明").repeated(40));
  EXPECT_EQ(shown.toolTip(), QStringLiteral("長い説明").repeated(40)) << "kept whole";
  EXPECT_EQ(Read(QStringLiteral("説明")), shown.toolTip());
  Write(QStringLiteral("アイコン"), ico + QStringLiteral(",5"));
  EXPECT_TRUE(shown.icon().isNull()) << "a file without that icon shows none";
  EXPECT_EQ(Read(QStringLiteral("アイコン")), ico);
  record = TrayIconRecord();
  // A word the tray does not know throws EngineFailure 438, so reaching ADD_FAILURE means it was
  // accepted.
  SettingRequest other{QStringLiteral("表示"), {}, {}, 0};
  SettingReply reply;
  try {
    TraySetting(SettingRead, other, reply);
    ADD_FAILURE() << "表示 is no word of the tray";
  } catch (const EngineFailure& f) {
    EXPECT_EQ(f.number, 438);
  }
}
