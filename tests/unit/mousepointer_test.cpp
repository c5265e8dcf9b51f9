// Pointer texts as programs write them: names of the pointer table, numbers in
// either width, and cursor or icon files that become the target's own pointer.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QCursor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "window/mousepointer.h"
#include "engine/core.h"

using namespace kiv;

namespace {

// An icon file, and the same bytes marked as a cursor (type 2 in the header).
QString WritePointerFile(const QTemporaryDir& dir, const QString& name, bool asCursor) {
  const QString path = dir.filePath(name);
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  // The picture goes through p.ico first whichever kind is wanted, since the cursor differs from
  // the icon here only in the byte patched below.
  EXPECT_TRUE(picture.save(dir.filePath("p.ico"), "ICO"));
  QFile in(dir.filePath("p.ico"));
  EXPECT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  // Bytes 2 and 3 of the header are the type, low byte first: 1 for an icon, 2 for a cursor.
  if (asCursor) bytes[2] = 2;
  QFile out(path);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  return path;
}

// The call gets a writable copy of the text, so tests can pass temporaries.
int Resolve(const QString& text, QObject* target) {
  QString t = text;
  return ResolveMousePointer(t, target);
}

}  // namespace

TEST(MousePointer, NamesAndNumbers) {
  EnsureApplication();
  QWidget target;
  // A text that matches nothing, like abc, gives the default 0 and does not fail. Full-width
  // digits count as digits, and 12.cur gives 12 from its leading number without any file being
  // loaded.
  const std::pair<const char*, int> cases[] = {
      {"砂時計", 11},       {"11", 11},         {"１１", 11},      {"0", 0},          {"abc", 0},
      {"標準", 0},          {"十文字", 2},      {"テキスト選択", 3}, {"２重の四角形", 4}, {"右上左下", 6},
      {"矢印と砂時計", 13}, {"矢印とヘルプ", 14}, {"サイズ変更", 15}, {"12.cur", 12}};
  for (const auto& [text, number] : cases) EXPECT_EQ(Resolve(QString::fromUtf8(text), &target), number) << text;
  EXPECT_FALSE(target.property("MouseIcon").isValid());
}

TEST(MousePointer, OutOfRangeAndMissingFileFailAndChangeNothing) {
  EnsureApplication();
  QWidget target;
  // A pointer other than the default is set first, so that a failing call which reset or half
  // changed the target would show.
  SetMousePointer(&target, 11);
  EXPECT_THROW(Resolve(QStringLiteral("40000"), &target), EngineFailure);
  EXPECT_THROW(Resolve(QStringLiteral("/no/such/hand.cur"), &target), EngineFailure);
  EXPECT_FALSE(target.property("MouseIcon").isValid());
  EXPECT_EQ(target.property("MousePointer").toInt(), 11);
  EXPECT_EQ(target.cursor().shape(), Qt::WaitCursor);
  // One past 15, the highest number these tests set, must throw before the cursor is touched.
  EXPECT_THROW(SetMousePointer(&target, 16), EngineFailure);
  EXPECT_EQ(target.cursor().shape(), Qt::WaitCursor);
}

TEST(MousePointer, FilesBecomeTheTargetsOwnPointer) {
  EnsureApplication();
  QTemporaryDir dir;
  for (const bool asCursor : {false, true}) {
    // Each round has a fresh widget, so the icon's picture can't pass for the cursor's.
    QWidget target;
    const QString file = WritePointerFile(dir, asCursor ? "hand.cur" : "hand.ico", asCursor);
    EXPECT_EQ(Resolve(file, &target), CustomPointer) << file.toStdString();
    // Two steps are needed: Resolve leaves the loaded picture with the target, and setting the
    // custom number then puts it on. The number alone carries no picture, so the target must be
    // the same in both.
    SetMousePointer(&target, CustomPointer);
    EXPECT_EQ(target.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(target.cursor().pixmap().size(), QSize(16, 16));
  }
}

TEST(MousePointer, ShapesReadBackAsTheirNumbers) {
  EnsureApplication();
  QWidget window;
  QWidget* target = new QWidget(&window);
  // Each number from 1 to 14 must have a shape that leads back to it. 15 is checked apart, by its
  // shape and the number stored on the widget.
  for (int n = 1; n <= 14; ++n) {
    SetMousePointer(target, n);
    EXPECT_EQ(PointerNumberOf(target->cursor().shape()), n) << n;
  }
  SetMousePointer(target, 15);
  EXPECT_EQ(target->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(target->property("MousePointer").toInt(), 15);
  SetMousePointer(target, 0);
  // Number 0 removes the widget's own cursor instead of setting an arrow, so in Qt the child shows
  // its parent's again.
  EXPECT_FALSE(target->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(target->property("MousePointer").toInt(), 0);
}

TEST(MousePointer, TheApplicationPointerIsAnOverrideUntilTheDefault) {
  EnsureApplication();
  SetMousePointer(nullptr, 11);
  // Qt keeps override cursors on a stack. After two settings a single return to 0 must leave none,
  // so the first may not remain underneath.
  SetMousePointer(nullptr, 2);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  SetMousePointer(nullptr, 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
