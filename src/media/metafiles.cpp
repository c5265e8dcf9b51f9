#include "media/metafiles.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace kiv {
namespace {

constexpr int kMaxSide = 8192;  // a corrupt header must not ask for gigabytes

quint32 Le32(const QByteArray& b, qsizetype at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
  return v;
}

QImage RenderSvg(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return QImage();
  if (size.isEmpty()) size = renderer.defaultSize();
  if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide) return QImage();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  renderer.render(&p);
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// libwmf will not start without some file for the PostScript base fonts;
// text is drawn by our SVG renderer anyway, so one installed font serves all.
const char* BaseFontFile() {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
  };
  for (const char* f : kCandidates)
    if (QFileInfo::exists(QString::fromLatin1(f))) return f;
  return nullptr;
}

struct BaseFontMap {
  wmfMapping rows[14];
  explicit BaseFontMap(const char* file) {
    static const char* const kNames[] = {"Times-Roman", "Times-Italic", "Times-Bold", "Times-BoldItalic",
                                         "Helvetica", "Helvetica-Oblique", "Helvetica-Bold",
                                         "Helvetica-BoldOblique", "Courier", "Courier-Oblique", "Courier-Bold",
                                         "Courier-BoldOblique", "Symbol"};
    std::memset(rows, 0, sizeof rows);
    for (int i = 0; i < 13; ++i) {
      rows[i].name = const_cast<char*>(kNames[i]);
      rows[i].mapping = const_cast<char*>(file);
      rows[i].encoding = FT_ENCODING_NONE;
    }
  }
};

QImage RenderWmf(const QByteArray& bytes) {
  const char* fontFile = BaseFontFile();
  if (!fontFile) return QImage();
  BaseFontMap fonts(fontFile);
  wmfAPI* api = nullptr;
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_svg_function;
  options.font.ps = fonts.rows;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return QImage();
  }
  QByteArray data = bytes;  // libwmf reads through a non-const pointer
  QByteArray svg;
  unsigned int width = 0, height = 0;
  wmfD_Rect box;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) == wmf_E_None &&
      wmf_scan(api, 0, &box) == wmf_E_None && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None &&
      width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
    wmf_svg_t* svgData = WMF_SVG_GetData(api);
    svgData->out = wmf_stream_create(api, nullptr);
    svgData->Description = const_cast<char*>("kivaro");
    svgData->bbox = box;
    svgData->width = width;
    svgData->height = height;
    const bool played = wmf_play(api, 0, &box) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, svgData->out, &text, &length);
    if (played && text) svg = QByteArray(text, qsizetype(length));
    if (text) wmf_free(api, text);
  }
  wmf_api_destroy(api);
  return svg.isEmpty() ? QImage() : RenderSvg(svg, QSize(int(width), int(height)));
}

// The header's frame is in hundredths of a millimetre.
QSize EmfSize(const QByteArray& b) {
  const auto left = qint32(Le32(b, 24)), top = qint32(Le32(b, 28));
  const auto right = qint32(Le32(b, 32)), bottom = qint32(Le32(b, 36));
  const double w = (double(right) - left) * 96 / 2540, h = (double(bottom) - top) * 96 / 2540;
  if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) return QSize();
  return QSize(qRound(w), qRound(h));
}

QImage RenderEmf(const QByteArray& bytes) {
  const QSize size = EmfSize(bytes);
  if (size.isEmpty()) return QImage();
  generatorOptions options;
  std::memset(&options, 0, sizeof options);
  options.nameSpace = const_cast<char*>("svg");
  options.svgDelimiter = true;
  options.emfplus = true;
  options.imgWidth = size.width();
  options.imgHeight = size.height();
  QByteArray data = bytes;
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(data.data(), size_t(data.size()), &out, &length, &options);
  QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
  std::free(out);
  return svg.isEmpty() ? QImage() : RenderSvg(svg, size);
}

}  // namespace

bool IsWmf(const QByteArray& b) {
  if (b.size() >= 4 && Le32(b, 0) == 0x9AC6CDD7u) return true;  // placeable header
  // a plain header: type 1 or 2, header size 9 words
  return b.size() >= 18 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

bool IsEmf(const QByteArray& b) { return b.size() >= 88 && Le32(b, 0) == 1 && Le32(b, 40) == 0x464D4520u; }

QImage RenderMetafile(const QByteArray& bytes) {
  if (IsEmf(bytes)) return RenderEmf(bytes);
  if (IsWmf(bytes)) return RenderWmf(bytes);
  return QImage();
}

}  // namespace kiv
