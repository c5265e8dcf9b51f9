// Writes the first inputs of the fuzz targets that have no files of their own
// among the test fixtures: pictures, icons, metafiles, archives, compiled and
// packed programs, MIDI files and music texts, the last three made from the
// test programs.
//   fuzz_seeds SEEDS PROGRAMS...   (SEEDS/<target>/…, PROGRAMS: .kiv files)
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>

#include "engine/program_formats.h"
#include "picture_fixtures.h"
#include "program_fixtures.h"
#include "platform/archives.h"
#include "platform/textfile.h"

namespace {

// The SEEDS folder; main sets it before any of the writers below runs.
QString g_seeds;

// Makes the target's folder when needed and replaces a file of the same name, so a repeated run
// refreshes the seeds. A file that cannot be opened is skipped without a message.
void Put(const QString& target, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(g_seeds + u'/' + target);
  QFile f(g_seeds + u'/' + target + u'/' + name);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Encodes in memory through a buffer that writes into the returned array. If Qt cannot write the
// format, the array stays empty and Put writes an empty file.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A 2 × 2 GIF89a with a four-colour table (Qt writes no GIF).
QByteArray Gif() {
  return QByteArray::fromHex(
      "474946383961020002008100"       // header, screen 2 × 2, global table of 4
      "ff000000ff000000ffffffff"       // red, green, blue, white
      "21f90401000000002c00000000"     // graphic control, image descriptor
      "020002000002038c0a0500"         // 2 × 2, LZW minimum 2, one block
      "3b");
}

void Pictures() {
  QImage image(8, 6, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(1, 1, 5, 3, QColor(200, 40, 40, 180));
  // Painting has to end before the image is converted and encoded below.
  p.end();
  // The two BMPs differ in pixel layout: this one stores colours directly, the next one goes
  // through a palette. The PNG keeps the half-transparent rectangle, which JPEG cannot.
  Put("picture", "a.bmp", Encoded(image.convertToFormat(QImage::Format_RGB32), "BMP"));
  Put("picture", "b.bmp", Encoded(image.convertToFormat(QImage::Format_Indexed8), "BMP"));
  Put("picture", "a.png", Encoded(image, "PNG"));
  Put("picture", "a.jpg", Encoded(image, "JPEG"));
  Put("picture", "a.gif", Gif());
  const QByteArray ico = fixtures::IcoFile({{16, Qt::red}, {32, Qt::blue}});
  QByteArray cur = ico;
  // Writing to the copy detaches it, so ico keeps its own type and both files can still be written
  // from the two arrays.
  cur[2] = 2;  // the type field: a cursor
  Put("picture", "a.ico", ico);
  Put("picture", "a.cur", cur);
  Put("icon", "a.ico", ico);
  Put("icon", "a.cur", cur);
  Put("icon", "a.exe", fixtures::ExeWithIcon({{32, Qt::green}, {16, Qt::yellow}}));
  Put("metafile", "a.wmf", fixtures::WmfFile());
  Put("metafile", "a.emf", fixtures::EmfFile());
}

// Builds a small tree of files, packs it in four ways and removes it again. The tree lies under
// the seeds folder itself, so it must be gone at the end to leave only seeds there.
void Archives() {
  const QString base = g_seeds + QStringLiteral("/.archive-files");
  QDir().mkpath(base + QStringLiteral("/sub"));
  for (const auto& [name, text] : {std::pair{"a.txt", "こんにちは\r\n"}, {"sub/b.kiv", "「あ」と表示\r\n"}}) {
    QFile f(base + u'/' + QString::fromUtf8(name));
    if (f.open(QIODevice::WriteOnly)) f.write(text);
  }
  // Gives the tree a symbolic link beside its plain files and its subfolder.
  QFile::link(QStringLiteral("a.txt"), base + QStringLiteral("/sub/link"));
  // WriteArchive is handed a full path and does not go through Put, so the target folder is made
  // here.
  QDir().mkpath(g_seeds + QStringLiteral("/archive"));
  for (const auto& [name, kind, filter] :
       {std::tuple{"a.zip", "zip", ""}, {"a.tar", "tar", ""}, {"a.tgz", "tar", "gzip"}, {"a.tbz", "tar", "bzip2"}})
    kiv::WriteArchive(g_seeds + QStringLiteral("/archive/") + name, kind, filter, base,
                      {QStringLiteral("a.txt"), QStringLiteral("sub")});
  QDir(base).removeRecursively();
}

// Derives three kinds of seed from the test programs: compiled files, the music texts quoted in
// them, and packed executables built around the first program. A program that cannot be read is
// passed over in the loop.
void Programs(const QStringList& programs) {
  // Captures what stands between the brackets when を演奏 follows at once; the text may be empty but
  // cannot contain a closing bracket.
  static const QRegularExpression music(QStringLiteral("「([^」]*)」を演奏"));
  int n = 0;
  for (const QString& path : programs) {
    bool ok = false;
    const QString text = kiv::ReadProgramText(path, &ok);
    if (!ok) continue;
    const QString name = QFileInfo(path).completeBaseName();
    // Every fourth readable program is compiled, starting with the first: nine readable ones give
    // the 1st, 5th and 9th. Unreadable ones do not advance the count.
    if (n++ % 4 == 0) Put("compiled", name + QStringLiteral(".kvx"), kiv::EncodeCompiledProgram(text));
    // The match's position in the text keeps several pieces from one program apart: a match at 120
    // in song.kiv becomes song120.
    for (const auto& m : music.globalMatch(text)) Put("music", name + QString::number(m.capturedStart()), m.captured(1).toUtf8());
  }
  // The packed seeds need a first program, so without programs none are written.
  if (programs.isEmpty()) return;
  bool ok = false;
  const QString first = kiv::ReadProgramText(programs.first(), &ok);
  // Three entries of different kinds: a program, a binary picture and a file whose name holds a
  // backslash-separated folder.
  const QByteArray block = kiv::PackedBlock({{QStringLiteral("data.kiv"), first.toUtf8()},
                                             {QStringLiteral("pic.gif"), Gif()},
                                             {QStringLiteral("sub\\notes.txt"), QByteArray("abc")}});
  Put("packed", "a.elf", fixtures::ElfHeaderOnly() + block);
  // The smallest case beside it: a single entry with no content at all.
  Put("packed", "b.elf", fixtures::ElfHeaderOnly() + kiv::PackedBlock({{QStringLiteral("data.kiv"), QByteArray()}}));
}

// Fixed texts, so the music target has seeds even when no program plays anything. They mix
// full-width characters, lengths, accidentals and brackets, and are named text0 to text2.
void Music() {
  const char* texts[] = {"ドレミファソラシド", "Ｔ１２０ ド４ レ８ ミ８. ファ２ Ｒ４ ソ＃ ラ♭",
                         "｛ドミソ｝ ［ドミソ］ ド＾ ド＿, ミ ソ, ド"};
  int n = 0;
  for (const char* t : texts) Put("music", QStringLiteral("text%1").arg(n++), QByteArray(t));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_seeds SEEDS [PROGRAM.kiv…]\n");
    return 2;
  }
  // Must be set before QApplication is constructed, which picks its platform then; offscreen lets
  // the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_seeds = QFile::decodeName(argv[1]);
  QStringList programs;
  for (int i = 2; i < argc; ++i) programs << QFile::decodeName(argv[i]);
  Pictures();
  Archives();
  Programs(programs);
  Music();
  return 0;
}
