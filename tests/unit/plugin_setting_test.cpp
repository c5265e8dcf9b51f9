// A plug-in control's setting words: the plug-in's GetData / SetData first,
// the common words on the object for what it does not take.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QWidget>

#include "engine/core.h"
#include "settings/devicesettings.h"
#include "window/kivobject.h"

using namespace kiv;

namespace {

// Takes 色 itself and leaves 位置 and 幅 (and anything else) to the common words.
class SmallPlugin : public KivControlObject {
  Q_OBJECT
 public:
  using KivControlObject::KivControlObject;
  // Only 色 gets a real answer. The text "True" for any other word hands the reading on to the
  // common words.
  Q_INVOKABLE QVariant GetData(const QString& word) {
    return word == QStringLiteral("色") ? QVariant(colour) : QVariant(QStringLiteral("True"));
  }
  // Each call is recorded before it is answered. False means the plug-in has dealt with the word,
  // true passes it on to the common words, and a null QVariant counts as false.
  Q_INVOKABLE QVariant SetData(const QString& word, const QString& value, double number, const QString& raw) {
    written << word + u'=' + value + u'/' + QString::number(number) + u'/' + raw;
    if (word == QStringLiteral("色") || word == QStringLiteral("位置")) {
      colour = value;
      return false;
    }
    return word == QStringLiteral("名札") ? QVariant() : QVariant(true);
  }
  QString colour = QStringLiteral("青");
  QStringList written;
};

// Turns an EngineFailure into its number and gives 0 when nothing is thrown; other exceptions pass
// through to the test framework.
int FailureOf(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  try {
    PluginControlSetting(mode, obj, req, reply);
    return 0;
  } catch (const EngineFailure& f) {
    return f.number;
  }
}

}  // namespace

TEST(PluginControlSetting, ThePluginFirstThenTheCommonWords) {
  EnsureApplication();
  QWidget panel;
  panel.setGeometry(10, 20, 30, 40);
  auto* plugin = new SmallPlugin(&panel, QStringLiteral("Picture2"), 1, nullptr);
  SettingReply reply;
  SettingRequest req{QStringLiteral("色"), {}, {}, 0};
  EXPECT_EQ(FailureOf(SettingRead, plugin, req, reply), 0);
  EXPECT_EQ(reply.Text, QStringLiteral("青"));
  req.Name = QStringLiteral("位置");
  EXPECT_EQ(FailureOf(SettingRead, plugin, req, reply), 0);
  EXPECT_EQ(reply.Text, QStringLiteral("10,20")) << "True: the host panel's own place";

  // The request carries the evaluated text, its number and the expression as written. SetData must
  // get all three, so （1＋2） is recorded as "位置=3/3/（1＋2）".
  req = {QStringLiteral("位置"), QStringLiteral("（1＋2）"), QStringLiteral("3"), 3};
  EXPECT_EQ(FailureOf(SettingWrite, plugin, req, reply), 0);
  EXPECT_EQ(panel.pos(), QPoint(10, 20)) << "false: the plug-in kept the word";
  EXPECT_EQ(plugin->written.last(), QStringLiteral("位置=3/3/（1＋2）"));
  // SetData answers true for 幅, so the common word runs and changes the host panel's width from 30
  // to 50.
  req = {QStringLiteral("幅"), QStringLiteral("50"), QStringLiteral("50"), 50};
  EXPECT_EQ(FailureOf(SettingWrite, plugin, req, reply), 0);
  EXPECT_EQ(panel.width(), 50);
  req.Name = QStringLiteral("名札");
  EXPECT_EQ(FailureOf(SettingWrite, plugin, req, reply), 0) << "a null answer is false";
  // The plug-in passes 重さ on and the common words do not know it either, so both directions end in
  // 438.
  req.Name = QStringLiteral("重さ");
  EXPECT_EQ(FailureOf(SettingWrite, plugin, req, reply), 438);
  EXPECT_EQ(FailureOf(SettingRead, plugin, req, reply), 438);
}

TEST(PluginControlSetting, AnObjectWithoutTheMembersIs438) {
  EnsureApplication();
  QWidget panel;
  auto* plain = new KivControlObject(&panel, QStringLiteral("Picture2"), 1, nullptr);
  SettingReply reply;
  // 位置 is a common word that works for SmallPlugin. The 438 here therefore comes from the missing
  // GetData and SetData, with no fallback to the common words.
  SettingRequest req{QStringLiteral("位置"), {}, {}, 0};
  EXPECT_EQ(FailureOf(SettingRead, plain, req, reply), 438);
  EXPECT_EQ(FailureOf(SettingWrite, plain, req, reply), 438);
}

#include "plugin_setting_test.moc"
