// Picture values, picture texts, icons out of files and saving what
// a picture box shows, through the engine as 絵 and 保存 reach them.
#include <gtest/gtest.h>

#include "test_app.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include "engine/engine.h"
#include "media/exeicons.h"
#include "media/metafiles.h"
#include "media/pictures.h"
#include "objects/lookup.h"
#include "picture_fixtures.h"
#include "platform/dialogs.h"
#include "window/kivobject.h"

using namespace kiv;

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes;
}

// one red pixel (Qt reads GIF but does not write it)
const char kGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
    "\x02\x02\x44\x01\x00;";

QImage Filled(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_ANSWERS", "");
    ReloadAnswers();
    ASSERT_TRUE(dir_.isValid());
    KIV().ErrorMode = 2;
  }
  void TearDown() override { KIV().ErrorMode = 0; }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  // Loads and returns the number of the message it gave (0: none).
  static int Load(const QString& spec, KivPicture& out) {
    KIV().LastErrorNumber = 0;
    QString s = spec;
    bool isObject = false;
    out = LoadPictureSpec(s, isObject);
    return KIV().LastErrorNumber;
  }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(PictureFileTest, ReadsEveryRasterFormatByItsContent) {
  const QImage red = Filled(7, 5, Qt::red);
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize size;
  } cases[] = {{"a.bmp", Encoded(red, "bmp"), {7, 5}},
               {"a.jpg", Encoded(red, "jpeg"), {7, 5}},
               {"a.gif", QByteArray(kGif, sizeof kGif - 1), {1, 1}},
               {"a.png", Encoded(red, "png"), {7, 5}},
               {"jpeg-named.gif", Encoded(red, "jpeg"), {7, 5}},  // by content, not by name
               {"a.ico", fixtures::IcoFile({{6, Qt::red}}), {6, 6}}};
  for (const Case& c : cases) {
    KivPicture p;
    EXPECT_EQ(Load(Write(QString::fromLatin1(c.name), c.bytes), p), 0) << c.name;
    EXPECT_EQ(p.Image.size(), c.size) << c.name;
    EXPECT_NE(p.Handle, 0u) << c.name;
  }
  QImage wide(70000, 1, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  KivPicture p;
  EXPECT_EQ(Load(Write(QStringLiteral("wide.png"), Encoded(wide, "png")), p), 0);
  EXPECT_EQ(p.Width(), 70000);  // its true width, not the header's low 16 bits
}

TEST_F(PictureFileTest, BadSpecificationsGiveTheirMessagesAndNoPicture) {
  KivPicture p;
  EXPECT_EQ(Load(QString(), p), 0);
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(Load(QStringLiteral("0"), p), 204);
  EXPECT_EQ(Load(dir_.filePath(QStringLiteral("none.bmp")), p), 201);
  EXPECT_TRUE(KIV().LastErrorText.contains(QStringLiteral("none.bmp")));
  EXPECT_EQ(Load(dir_.filePath(QStringLiteral("none.png")), p), 201);
  EXPECT_EQ(Load(dir_.filePath(QStringLiteral("none.dll")), p), 201);
  // a .png without the signature: nothing, silently
  EXPECT_EQ(Load(Write(QStringLiteral("x.png"), Encoded(Filled(3, 3, Qt::red), "jpeg")), p), 0);
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(Load(Write(QStringLiteral("text.bmp"), "just some text\r\n"), p), 999);
  EXPECT_TRUE(KIV().LastErrorText.contains(QStringLiteral("この形式の画像は読み込めません。")));
  EXPECT_TRUE(p.IsEmpty());
  // a truncated bitmap is no picture either
  EXPECT_EQ(Load(Write(QStringLiteral("cut.bmp"), Encoded(Filled(9, 9, Qt::red), "bmp").left(30)), p), 999);
}

TEST_F(PictureFileTest, IconSizesComeFromTheNearestFrame) {
  const QString ico = Write(QStringLiteral("a.ico"), fixtures::IcoFile({{48, Qt::red}, {16, Qt::blue}}));
  KivPicture p;
  EXPECT_EQ(Load(ico + QStringLiteral(",0,大"), p), 0);
  EXPECT_EQ(p.Image.size(), QSize(32, 32));
  EXPECT_EQ(p.Kind, PictureKind::Icon);
  EXPECT_EQ(QColor(p.Image.pixel(5, 5)), QColor(Qt::red));  // the 48 frame, scaled
  EXPECT_EQ(Load(ico + QStringLiteral(",0,小"), p), 0);
  EXPECT_EQ(p.Image.size(), QSize(16, 16));
  EXPECT_EQ(QColor(p.Image.pixel(5, 5)), QColor(Qt::blue));
  // no number before the size word: the whole icon file
  EXPECT_EQ(Load(ico + QStringLiteral(",小"), p), 0);
  EXPECT_EQ(p.Image.size(), QSize(48, 48));
  // an icon file has one icon
  EXPECT_EQ(Load(ico + QStringLiteral(",1,大"), p), 0);
  EXPECT_TRUE(p.IsEmpty());
}

TEST_F(PictureFileTest, IconsOfWindowsExecutables) {
  const QByteArray exe = fixtures::ExeWithIcon({{32, Qt::green}, {16, Qt::yellow}});
  const QString path = Write(QStringLiteral("tool.exe"), exe);
  KivPicture p;
  EXPECT_EQ(Load(path, p), 0);
  EXPECT_EQ(p.Image.size(), QSize(32, 32));
  EXPECT_EQ(QColor(p.Image.pixel(1, 1)), QColor(Qt::green));
  EXPECT_EQ(Load(path + QStringLiteral(",0,小"), p), 0);
  EXPECT_EQ(QColor(p.Image.pixel(1, 1)), QColor(Qt::yellow));
  EXPECT_EQ(Load(path + QStringLiteral(",-1,小"), p), 0);  // by resource id
  EXPECT_EQ(p.Image.size(), QSize(16, 16));
  EXPECT_EQ(Load(path + QStringLiteral(",1"), p), 0);  // no second icon
  EXPECT_TRUE(p.IsEmpty());
  // every cut and every flipped byte of the file gives an icon or none, never a fault
  for (qsizetype n = 0; n < exe.size(); n += 7) ExecutableIconFile(exe.left(n), 0);
  for (qsizetype i = 0; i < exe.size(); i += 3) {
    QByteArray bad = exe;
    bad[i] = char(~bad[i]);
    ExecutableIconFile(bad, 0);
  }
  // Linux executables carry none; the folder icons stand in for shell32's
  FileIcons icons;
  EXPECT_EQ(ExtractFileIcons(Write(QStringLiteral("elf.dll"), "\x7f" "ELF rest"), 0, icons), IconLookup::NoIcon);
  EXPECT_EQ(ExtractFileIcons(QStringLiteral("C:\\Windows\\shell32.dll"), 3, icons), IconLookup::Found);
  EXPECT_EQ(icons.Large.size(), QSize(32, 32));
  EXPECT_EQ(icons.Small.size(), QSize(16, 16));
  EXPECT_EQ(ExtractFileIcons(QCoreApplication::applicationFilePath(), 0, icons), IconLookup::Found);
}

TEST_F(PictureFileTest, MetafilesAreDrawnAtTheirSize) {
  KivPicture p;
  EXPECT_EQ(Load(Write(QStringLiteral("a.wmf"), fixtures::WmfFile()), p), 0);
  EXPECT_EQ(p.Image.size(), QSize(96, 48));
  EXPECT_EQ(p.Kind, PictureKind::Metafile);
  EXPECT_EQ(Load(Write(QStringLiteral("a.emf"), fixtures::EmfFile()), p), 0);
  EXPECT_EQ(p.Image.size(), QSize(100, 50));
  // a cut metafile is an unreadable picture
  EXPECT_EQ(Load(Write(QStringLiteral("cut.emf"), fixtures::EmfFile().left(60)), p), 999);
}

// Sizes and offsets in a metafile's header that reach past the file make it an
// unreadable picture; the players would read past it or allocate gigabytes.
TEST_F(PictureFileTest, MetafileHeadersReachingPastTheFileAreRefused) {
  auto patched32 = [](QByteArray b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
    return b;
  };
  const QByteArray wmf = fixtures::WmfFile(), emf = fixtures::EmfFile();
  const qsizetype wmfHead = qFromLittleEndian<quint32>(wmf.constData()) == 0x9AC6CDD7u ? 22 : 0;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"record.wmf", patched32(wmf, wmfHead + 12, 0x7FFFFFF0)},              // the longest record
      {"description.emf", patched32(patched32(emf, 60, 64), 64, 0xFFFFFF00)},  // the description
      {"header.emf", patched32(emf, 4, quint32(emf.size() + 4))},            // the header record
      {"unaligned.emf", patched32(emf, 4, qFromLittleEndian<quint32>(emf.constData() + 4) + 2)},
      {"record.emf", patched32(emf, qFromLittleEndian<quint32>(emf.constData() + 4) + 4, 0x1000)},
  };
  for (const auto& c : cases) {
    KivPicture p;
    EXPECT_EQ(Load(Write(QString::fromLatin1(c.name), c.bytes), p), 999) << c.name;
  }
}

// A metafile fills the picture with the bounds its header declares, not
// with the extent of its drawing, and draws from a white brush and a black
// pen: a box 40,20–60,30 on a picture of 100 × 50.
TEST(Metafiles, APlayIsBoundedByTheHeaderAndStartsFromTheDefaultObjects) {
  using namespace fixtures;
  EnsureApplication();
  const QByteArray box = WmfRecord(0x041B, {30, 60, 20, 40});           // META_RECTANGLE
  const QByteArray redBrush = WmfRecord(0x02FC, {0, 0x00FF, 0, 0}) +    // META_CREATEBRUSHINDIRECT
                              WmfRecord(0x012D, {0});                   // META_SELECTOBJECT
  const QByteArray emfBox = EmfRecord(43, {40, 20, 60, 30});            // EMR_RECTANGLE
  const QByteArray emfRed = EmfRecord(39, {1, 0, 0x0000FF, 0}) + EmfRecord(37, {1});
  const QList<quint32> frame{0, 0, 2646, 1323};
  const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
  struct Case {
    const char* what;
    QByteArray bytes;
    QRgb inside;
  };
  const Case cases[] = {
      {"placeable, 96 per inch", Wmf({0, 0, 100, 50}, 96, box), white},
      {"placeable, a box away from 0,0", Wmf({100, 50, 200, 100}, 96, WmfRecord(0x041B, {80, 160, 70, 140})), white},
      {"placeable, 1440 per inch", Wmf({0, 0, 1500, 750}, 1440, WmfRecord(0x041B, {450, 900, 300, 600})), white},
      {"placeable, the file's own brush", Wmf({0, 0, 100, 50}, 96, redBrush + box, 1), red},
      {"EMF whose bounds are its drawing's", Emf({40, 20, 60, 30}, frame, emfBox, 1), white},
      {"EMF, the file's own brush", Emf({40, 20, 60, 30}, frame, emfRed + emfBox, 3), red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = RenderMetafile(c.bytes);
    ASSERT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(image.pixel(50, 25), c.inside);
    EXPECT_EQ(qAlpha(image.pixel(20, 25)), 0) << "nothing is drawn outside the box";
    EXPECT_EQ(qAlpha(image.pixel(50, 10)), 0);
    EXPECT_LT(qGray(image.pixel(40, 25)), 128) << "the black pen draws the edge";
    EXPECT_LT(qGray(image.pixel(50, 20)), 128);
  }
  // every cut of a file gives a picture or none, never a fault
  for (const Case& c : cases)
    for (qsizetype n = 0; n < c.bytes.size(); n += 2) RenderMetafile(c.bytes.left(n));
}

TEST_F(PictureFileTest, AnObjectNameWinsOverAFileAndSavesKeepTheDrawing) {
  KIVEngine& e = KIV();
  e.Run(QStringLiteral("ウィンドウ２を作る\r\nピクチャー１を作る"), 0, QString(), false);
  e.ErrorMode = 2;
  QString name = QStringLiteral("ピクチャー１");
  qsizetype pos = -1;
  KivObject* box = FindObject(name, true, false, pos);
  ASSERT_NE(box, nullptr);
  box->setProperty("AutoSize", true);
  box->setProperty("Picture", QVariant::fromValue(MakePicture(Filled(20, 10, Qt::red), PictureKind::Bitmap)));
  EXPECT_EQ(box->property("Width").toInt(), 20);
  Write(QStringLiteral("ピクチャー１"), Encoded(Filled(3, 3, Qt::blue), "bmp"));
  QDir::setCurrent(dir_.path());
  KivPicture p;
  QString spec = QStringLiteral("ピクチャー１");
  bool isObject = false;
  p = LoadPictureSpec(spec, isObject);
  EXPECT_TRUE(isObject);
  EXPECT_EQ(p.Image.size(), QSize(20, 10));

  for (const char* ext : {"png", "jpg", "bmp"}) {
    QString out = dir_.filePath(QStringLiteral("out.") + QLatin1String(ext));
    SavePictureFile(box, out);
    ASSERT_EQ(Load(out, p), 0) << ext;
    EXPECT_EQ(p.Image.size(), QSize(20, 10)) << ext;
    EXPECT_EQ(QColor(p.Image.pixel(3, 3)).red() > 200, true) << ext;
  }
  QString gif = dir_.filePath(QStringLiteral("out.gif"));
  SavePictureFile(box, gif);
  QFile f(gif);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(2), QByteArray("BM"));
  QString missing = dir_.filePath(QStringLiteral("no/such/folder/out.png"));
  SavePictureFile(box, missing);
  EXPECT_FALSE(QFile::exists(missing));
  // an empty path asks; unanswered, nothing is saved
  QString empty;
  SavePictureFile(box, empty);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(PictureFiles().JpegQuality, 50);
}
