#include "platform/reading.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/codepage.h"
#include "platform/lazylib.h"

namespace kiv {

#ifdef KIVARO_HAVE_KAKASI
namespace {

// kakasi ends the process when its dictionary cannot be opened, so the file
// is looked for first, where the library itself looks.
QString KanwaDictionaryPath() {
  for (const char* name : {"KANWADICTPATH", "KANWADICT"}) {
    const QString path = qEnvironmentVariable(name);
    if (!path.isEmpty()) return path;
  }
  return QStringLiteral("/usr/share/kakasi/kanwadict");
}

// kakasi is opened when a reading is first asked for, not by the loader at
// every start: few programs ask for one.
struct KakasiApi {
  int (*getopt_argv)(int, char**) = nullptr;
  char* (*convert)(char*) = nullptr;
  int (*release)(char*) = nullptr;
};

const KakasiApi* Kakasi() {
  static LazyLibrary lib("libkakasi.so.2");
  static const KakasiApi api = [] {
    KakasiApi a;
    if (!lib.Resolve("kakasi_getopt_argv", a.getopt_argv) || !lib.Resolve("kakasi_do", a.convert) ||
        !lib.Resolve("kakasi_free", a.release))
      a.getopt_argv = nullptr;
    return a;
  }();
  return api.getopt_argv ? &api : nullptr;
}

// kakasi keeps its options and dictionary for the whole process: set up once.
bool OpenKakasi() {
  static int state = 0;  // 0 not tried, 1 open, -1 failed
  if (state == 0) {
    const QFileInfo dict(KanwaDictionaryPath());
    if (!dict.isFile() || !dict.isReadable()) return false;  // may be installed later: try again then
    const KakasiApi* api = Kakasi();
    static char a0[] = "kakasi", a1[] = "-isjis", a2[] = "-osjis", a3[] = "-JH";
    static char* argv[] = {a0, a1, a2, a3, nullptr};
    state = api && api->getopt_argv(4, argv) == 0 ? 1 : -1;
  }
  return state == 1;
}

// kakasi loses a block of memory at every call whose reading is longer than
// its 4096-byte buffer, so a long text is read in pieces short enough that
// their readings fit (no reading is more than six times its text).
constexpr qsizetype kLongestPiece = 200;

bool IsIdeograph(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || c.isSurrogate() || u == u'々' ||
         u == u'〆' || u == u'ヶ';
}

// The end of the next piece from `from`: after the last character that no
// word of kanji runs across, or at the longest length.
qsizetype PieceEnd(const QString& text, qsizetype from) {
  const qsizetype limit = from + kLongestPiece;
  if (limit >= text.size()) return text.size();
  for (qsizetype end = limit; end > from; --end)
    if (!IsIdeograph(text[end - 1])) return end;
  return text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

// One piece without NUL characters (kakasi reads C strings).
bool ReadPiece(const QString& piece, QString& out) {
  out.clear();
  for (qsizetype from = 0; from < piece.size();) {
    const qsizetype end = PieceEnd(piece, from);
    QByteArray bytes = ToCp932(piece.mid(from, end - from));
    char* converted = Kakasi()->convert(bytes.data());
    if (!converted) return false;
    out += FromCp932(QByteArray(converted));
    Kakasi()->release(converted);
    from = end;
  }
  return true;
}

}  // namespace

bool ReadingServiceAvailable() { return OpenKakasi(); }

bool ReadingOf(const QString& text, QString& reading) {
  if (!OpenKakasi()) return false;
  QStringList pieces = text.split(QChar(0));
  for (QString& piece : pieces) {
    QString read;
    if (!ReadPiece(piece, read)) return false;
    piece = read;
  }
  reading = pieces.join(QChar(0));
  return true;
}

#else

bool ReadingServiceAvailable() { return false; }

bool ReadingOf(const QString&, QString&) { return false; }

#endif

}  // namespace kiv
