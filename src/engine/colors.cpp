#include "engine/colors.h"

#include <memory>

#include "engine/core.h"
#include "engine/engine.h"
#include "engine/eval.h"
#include "engine/restext.h"
#include "engine/textkit.h"

namespace kiv {

namespace {

struct Rgb {
  int R, G, B;
};
// The 16-colour palette, as colour text would write it (red first).
constexpr Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x80}, {0x00, 0x80, 0x00}, {0x00, 0x80, 0x80},
    {0x80, 0x00, 0x00}, {0x80, 0x00, 0x80}, {0x80, 0x80, 0x00}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
};
// Colours 16 to 22: button face, window text, desktop, tooltip background,
// active and inactive title bar, selection highlight.
constexpr int kSystemIndex[7] = {15, 8, 1, 24, 2, 3, 13};

qint32 ColourOf(int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); }

int HexDigit(QChar c) {
  char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// The two hexadecimal digits at `at`; -1 when missing or not hexadecimal.
int HexPair(const QString& s, qsizetype at) {
  if (at + 2 > s.size()) return -1;
  int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
  return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

// The colour names of table 206; a name not there is tried without a last 色,
// then without a last いろ.
QString ColourName(const QString& s) {
  QString v = GetResText(ResColourNames, s);
  if (v.isEmpty() && s.endsWith(QStringLiteral("色"))) v = GetResText(ResColourNames, s.chopped(1));
  if (v.isEmpty() && s.endsWith(QStringLiteral("いろ"))) v = GetResText(ResColourNames, s.chopped(2));
  return v.isEmpty() ? s : v;
}

// While the colour is evaluated no constant names apply; the outer table comes back after.
class ConstantsAside {
 public:
  ConstantsAside() : kept_(std::move(KIV().ConstantTable)) {}
  ~ConstantsAside() { KIV().ConstantTable = std::move(kept_); }
  ConstantsAside(const ConstantsAside&) = delete;
  ConstantsAside& operator=(const ConstantsAside&) = delete;

 private:
  std::unique_ptr<NameTable> kept_;
};

}  // namespace

qint32 ColorOfText(const QString& s) {
  qint32 colour = 0;
  SkipFailure([&] {
    if (s.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
      if (s.size() == 10) {
        quint32 n = 0;
        for (qsizetype i = 2; i < 10; ++i) {
          int d = HexDigit(s[i]);
          if (d < 0) return;
          n = n * 16 + quint32(d);
        }
        colour = qint32(n);
      } else {
        int r = HexPair(s, 2), g = HexPair(s, 4), b = HexPair(s, 6);
        if (r >= 0 && g >= 0 && b >= 0) colour = ColourOf(r, g, b);
      }
      return;
    }
    if (s.startsWith(u'#')) {
      double v = 0;
      qint32 n = 0;
      if (ParseNumeric(QStringView(s).mid(1), v) && ToInt32(RoundHalfEven(v), n)) colour = n;
      return;
    }
    qint32 n = 0;
    if (!ToInt32(RoundHalfEven(ToNumber(s)), n)) return;
    if (n >= 16 && n <= 22) colour = qint32(0x80000000u | quint32(kSystemIndex[n - 16]));
    else if (n >= 0 && n <= 15) colour = ColourOf(kPalette[n].R, kPalette[n].G, kPalette[n].B);
  });
  return colour;
}

qint32 ParseColor(QString& expression) {
  ConstantsAside aside;
  QString s;
  SkipFailure([&] { s = EvalValue(expression); });
  SkipFailure([&] {
    if (!IsNumeric(s)) s = ColourName(s);
  });
  return ColorOfText(s);
}

QString ColorToHex(qint32 colour) {
  QString text = QStringLiteral("&h");
  if (colour < 0) return text + QStringLiteral("%1").arg(quint32(colour), 8, 16, QLatin1Char('0')).toUpper();
  for (int shift = 0; shift < 24; shift += 8)
    text += QStringLiteral("%1").arg((quint32(colour) >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  return text;
}

}  // namespace kiv
