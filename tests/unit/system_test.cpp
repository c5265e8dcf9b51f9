// The system and run-state queries where a program alone cannot set the
// scene: other Windows identities, the command line, a turtle canvas, our own
// windows, the clipboard and another running process.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "engine/engine.h"
#include "engine/functions.h"
#include "functions/system.h"
#include "window/eventstate.h"
#include "window/kivwindow.h"

using namespace kiv;

namespace {

// An unknown name fails the test, but not fatally, so the checks after it still run on whatever
// came back.
QString Call(const QString& name, const QString& args = QString()) {
  bool notFound = false;
  const QString result = CallFunction(name, notFound, args);
  EXPECT_FALSE(notFound) << name.toStdString();
  return result;
}

// A canvas that remembers how it was asked.
class FakeCanvas : public QWidget, public TurtleCanvasView {
 public:
  // Both coordinates lie on a half so that the rounding rule shows: halves to even gives 10 and 4,
  // where rounding up would give 11 and cutting off would give 3.
  FakeCanvas() { SetCurrent(10.5, 3.5); }
  bool sprite = true;
  bool spriteSeenWhileReading = true;
  QVector<QPair<int, int>> points;
  qint32 Point(int px, int py) override {
    points.push_back({px, py});
    // The visibility is noted at the moment of the reading, because the turtle is shown again
    // before the call returns and a later look could not tell.
    spriteSeenWhileReading = sprite;
    // The colour has red in its lowest byte, so 0x563412 is red 12, green 34, blue 56 and must be
    // reported as &h123456. Outside the 100 by 100 area the answer is -1.
    return px >= 0 && px < 100 && py >= 0 && py < 100 ? 0x563412 : -1;
  }
  QString DisplayName() const override { return QStringLiteral("ピクチャー１"); }
  bool SpriteVisible() const override { return sprite; }
  void SetSpriteVisible(bool v) override { sprite = v; }
};

}  // namespace

TEST(SystemQueries, WindowsKindByPlatformAndVersion) {
  struct Case {
    int platform, major, minor;
    const char* kind;
  };
  // Besides the exact versions, the table pins the fallbacks: an unlisted minor version of
  // platform 1 is still "Windows 9x", version 6.1 of platform 2 is just "Windows NT", and
  // platforms 0 and 3 have no name.
  const Case cases[] = {
      {1, 4, 0, "Windows 95"},  {1, 4, 10, "Windows 98"},   {1, 4, 90, "Windows Me"},
      {1, 4, 20, "Windows 9x"}, {2, 4, 0, "Windows NT4.0"}, {2, 5, 0, "Windows 2000"},
      {2, 5, 1, "Windows XP"},  {2, 5, 2, "Windows Server 2003"}, {2, 6, 1, "Windows NT"},
      {0, 5, 1, ""},            {3, 5, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowsKindName(c.platform, c.major, c.minor), QString::fromUtf8(c.kind))
        << c.platform << " " << c.major << "." << c.minor;
  // the reported identity is XP: 2005.1 for the tray icon record, the NT family for shutdown
  EXPECT_FLOAT_EQ(GetWinVersionNumber(), 2005.1f);
  EXPECT_EQ(GetPlatformId(), 2);
}

TEST(SystemQueries, HlsConversion) {
  // Hue, lightness and saturation run from 0 to 240, so a third of the circle is 80. The result
  // has blue in the high byte and red in the low one, which is why red is 0x0000FF.
  EXPECT_EQ(HlsToRgb(0, 120, 240), 0x0000FF);    // red
  EXPECT_EQ(HlsToRgb(80, 120, 240), 0x00FF00);   // green
  EXPECT_EQ(HlsToRgb(160, 120, 240), 0xFF0000);  // blue
  EXPECT_EQ(HlsToRgb(0, 120, 0), 0x7F7F7F);      // no saturation: a grey
  // Lightness 180/240 is 0.75; at full saturation the strongest part is 1 and the weakest 2 * 0.75
  // - 1 = 0.5. Hue 40 is 60 degrees, so red and green are full and blue is half, 0x80.
  EXPECT_EQ(HlsToRgb(40, 180, 240), 0x80FFFF);   // a light yellow
  EXPECT_EQ(HlsToRgb(-5, 500, 999), 0xFFFFFF);   // beyond the scale: clamped
}

TEST(SystemQueries, SelectedFilesOfTheCommandLine) {
  struct Case {
    const char* line;
    QStringList files;
  };
  // An empty line gives no files at all, while a pair of quotes with nothing between them gives
  // one file with an empty name.
  const Case cases[] = {
      {"", {}},
      {"a.txt", {"a.txt"}},
      {"\"my file.txt\" b.txt", {"my file.txt", "b.txt"}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineFiles(QString::fromUtf8(c.line)), c.files) << c.line;

  KIVEngine& e = KIV();
  // The engine is shared by the tests, so its command line is put back at the end.
  const QString kept = e.CommandLineText;
  e.CommandLineText = QStringLiteral("\"x,y.txt\" 12 z.txt");
  // The files come back as one comma list, so a comma within a name is escaped as {**}; otherwise
  // "x,y.txt" would read as two items.
  EXPECT_EQ(Call(QStringLiteral("選択されたファイル")), QStringLiteral("x{**}y.txt,12,z.txt"));
  EXPECT_EQ(Call(QStringLiteral("コマンドライン")), e.CommandLineText);
  e.CommandLineText = kept;
}

TEST(SystemQueries, RunStateWords) {
  KIVEngine& e = KIV();
  const int keptMode = e.RunMode;
  const QString keptResult = e.ResultValue;
  // The order matters: RunMode is the index into these names.
  const char* names[] = {"KIVA", "エディタ", "KIVファイル", "実行ファイル"};
  for (int mode = 0; mode < 4; ++mode) {
    e.RunMode = mode;
    EXPECT_EQ(Call(QStringLiteral("実行形式")), QString::fromUtf8(names[mode]));
  }
  e.RunMode = keptMode;
  // A result that is character 3 and nothing else stands for an object and reads as a fixed word.
  // With an x behind it, as below, it is ordinary text and comes back unchanged.
  e.ResultValue = QString(QChar(3));
  EXPECT_EQ(Call(QStringLiteral("それ")), QStringLiteral("オブジェクト"));
  e.ResultValue = QString(QChar(3)) + u'x';
  EXPECT_EQ(Call(QStringLiteral("応答")), e.ResultValue);
  e.ResultValue = keptResult;
  e.AlreadyRunningFlag = true;
  EXPECT_EQ(Call(QStringLiteral("起動中")), QStringLiteral("1"));
  e.AlreadyRunningFlag = false;
}

TEST(SystemQueries, AnotherProcessOfTheSameFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The copy has a path of its own, so a sleep started by somebody else on the machine cannot be
  // counted.
  const QString exe = dir.filePath(QStringLiteral("kivaro-sleeper"));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
  QFile(exe).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_FALSE(OtherProcessRuns(exe, QCoreApplication::applicationPid()));
  QProcess p;
  // Thirty seconds keep the process alive through the checks; it is killed long before that.
  p.start(exe, {QStringLiteral("30")});
  ASSERT_TRUE(p.waitForStarted());
  EXPECT_TRUE(OtherProcessRuns(exe, QCoreApplication::applicationPid()));
  EXPECT_FALSE(OtherProcessRuns(exe, p.processId())) << "the process itself does not count";
  p.kill();
  // The end must be awaited, since a killed process can still be listed for a moment and the last
  // check would then fail at random.
  p.waitForFinished();
  EXPECT_FALSE(OtherProcessRuns(exe, QCoreApplication::applicationPid()));
}

TEST(SystemQueries, TurtleCanvasReadings) {
  EnsureApplication();
  WindowEventState& s = EventState();
  const QPointer<QWidget> kept = s.TurtleCanvas;
  // Without a canvas the words answer with empty text instead of failing.
  s.TurtleCanvas = nullptr;
  EXPECT_EQ(Call(QStringLiteral("色")), QString()) << "no canvas";
  EXPECT_EQ(Call(QStringLiteral("場所")), QString());
  FakeCanvas canvas;
  s.TurtleCanvas = &canvas;
  EXPECT_EQ(Call(QStringLiteral("カメの横")), QStringLiteral("10.5"));
  EXPECT_EQ(Call(QStringLiteral("アイコンの縦")), QStringLiteral("3.5"));
  EXPECT_EQ(Call(QStringLiteral("場所")), QStringLiteral("ピクチャー１"));
  // the current position made whole (halves to even); the turtle hidden while reading
  EXPECT_EQ(Call(QStringLiteral("色")), QStringLiteral("&h123456"));
  EXPECT_FALSE(canvas.spriteSeenWhileReading);
  EXPECT_TRUE(canvas.sprite);
  // Column 200 is off the canvas, and its -1 is written as the 32 bits FFFFFFFF.
  EXPECT_EQ(Call(QStringLiteral("色"), QStringLiteral("200,5")), QStringLiteral("&hFFFFFFFF"));
  // The size is asserted because the next lines index into the list, and a missing reading has to
  // stop the test here.
  ASSERT_EQ(canvas.points.size(), 2);
  EXPECT_EQ(canvas.points[0], qMakePair(10, 4));
  EXPECT_EQ(canvas.points[1], qMakePair(200, 5));
  canvas.sprite = false;
  Call(QStringLiteral("色"), QStringLiteral("1,1"));
  EXPECT_FALSE(canvas.sprite) << "a hidden turtle stays hidden";
  // The canvas ends with this function, so the shared state must be pointed elsewhere first.
  s.TurtleCanvas = kept;
}

TEST(SystemQueries, OwnWindowsPointerAndClipboard) {
  EnsureApplication();
  KIVEngine& e = KIV();
  QWidget window;
  window.setWindowTitle(QStringLiteral("窓,一"));
  QWidget hidden;
  hidden.setWindowTitle(QStringLiteral("隠れた窓"));
  // Of the three windows one is never shown and one has no title, so just the third may appear in
  // the list.
  QWidget untitled;
  untitled.show();
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QCoreApplication::processEvents();
  // The list escapes the comma of the title; the single name below is returned as it stands.
  EXPECT_EQ(Call(QStringLiteral("起動中プログラム一覧")), QStringLiteral("窓{**}一"));
  EXPECT_EQ(Call(QStringLiteral("アクティブウィンドウの名前")), QStringLiteral("窓,一"));

  const QPointer<KivWindow> kept = e.CurrentWindow;
  KivWindow window2;
  e.CurrentWindow = &window2;
  EXPECT_EQ(Call(QStringLiteral("マウスカーソル")), QStringLiteral("0"));
  window2.setCursor(Qt::WaitCursor);
  EXPECT_EQ(Call(QStringLiteral("マウスカーソル")), QStringLiteral("11"));
  window2.setCursor(Qt::IBeamCursor);
  EXPECT_EQ(Call(QStringLiteral("マウスカーソル")), QStringLiteral("3"));
  // The property wins over the cursor shape: the I-beam is still set, yet the answer is 15 and not
  // 3.
  window2.setProperty("MousePointer", 15);
  EXPECT_EQ(Call(QStringLiteral("マウスカーソル")), QStringLiteral("15"));
  e.CurrentWindow = kept;

  QGuiApplication::clipboard()->setText(QStringLiteral("写し"));
  EXPECT_EQ(Call(QStringLiteral("貼り付け")), QStringLiteral("写し"));
}

TEST(SystemQueries, KeyStateFailsForAKeyItCannotName) {
  EnsureApplication();
  // The argument is evaluated to the two letters ab, which name no key. The failure shows as empty
  // text, distinct from the "0" of a key that is up.
  EXPECT_EQ(Call(QStringLiteral("キー状態"), QStringLiteral("「ab」")), QString());
  EXPECT_EQ(Call(QStringLiteral("キー状態"), QString()), QString());
  // headless, no key is down
  EXPECT_EQ(Call(QStringLiteral("キー状態"), QStringLiteral("「a」,シフト")), QStringLiteral("0"));
  EXPECT_EQ(Call(QStringLiteral("キー状態"), QStringLiteral("改行")), QStringLiteral("0"));
}
