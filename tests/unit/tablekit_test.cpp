// The busy pointer of the long table functions: shown while they run, gone
// however they end.
#include "functions/tablekit.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/functions.h"

using namespace kiv;

namespace {

bool EnsureGuiApplication() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "unit_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
  }
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool WaitPointerShown() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c && c->shape() == Qt::WaitCursor;
}

// A function for the expression of 配列処理: records whether the busy pointer is up.
QStringList g_seen;
void FnRecordPointer(QString& result, QString&) {
  g_seen << (WaitPointerShown() ? QStringLiteral("busy") : QStringLiteral("plain"));
  result = QStringLiteral("0");
}

QString Call(const char* name, const QString& args) {
  bool notFound = false;
  QString r = CallFunction(QString::fromUtf8(name), notFound, args);
  EXPECT_FALSE(notFound) << name;
  return r;
}

}  // namespace

TEST(BusyPointer, ShownForItsScopeAndRestoredByAFailure) {
  if (!EnsureGuiApplication()) GTEST_SKIP() << "no GUI application here";
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    BusyPointer busy;
    EXPECT_TRUE(WaitPointerShown());
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(SkipFailure([] {
    BusyPointer busy;
    Fail();
  }));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyPointer, LongTableFunctionsShowItOnlyWhileTheyRun) {
  if (!EnsureGuiApplication()) GTEST_SKIP() << "no GUI application here";
  KIV().ErrorMode = 2;  // 無視
  RegisterFunction(KIV().FunctionTable, FnRecordPointer, QStringLiteral("ポインタ記録"), 0);
  g_seen.clear();
  EXPECT_EQ(Call("配列処理", QStringLiteral("「1,2」,「」,ポインタ記録（）")), QStringLiteral("0,0"));
  EXPECT_EQ(g_seen, (QStringList{QStringLiteral("busy"), QStringLiteral("busy")}));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // A row too short for the column ends the call with a failure.
  EXPECT_EQ(Call("配列処理", QStringLiteral("「1,2\r\n3」,「2列目」,ポインタ記録（）")), QString());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Call("配列検索", QStringLiteral("「a,b」,「b」,すべて")), QStringLiteral("1"));
  EXPECT_EQ(Call("列検索", QStringLiteral("「a,b」,「b」,2")), QStringLiteral("a,b"));
  EXPECT_EQ(Call("配列検索", QStringLiteral("「a,b」,「b」,-1")), QString());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The row form fails with message 9 before any element runs.
  EXPECT_EQ(Call("配列処理", QStringLiteral("「1」,「3行目」,ポインタ記録（）")), QString());
  EXPECT_EQ(KIV().LastErrorNumber, 9);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
