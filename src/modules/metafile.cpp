// The metafile module: WMF through libwmf's SVG output, EMF through
// libemf2svg, both rendered with Qt's SVG renderer.
#include "platform/metafilemodule.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace kiv::mod {
namespace {

// At the limit of 8192 by 8192 with four bytes a pixel, an image takes 256 MiB.
constexpr int kMaxSide = 8192;  // a corrupt header must not ask for gigabytes

QImage RenderSvg(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return QImage();
  // An empty size means the drawing's own. The limits are tested after this choice, so they hold
  // for a requested size and for one the SVG declares.
  if (size.isEmpty()) size = renderer.defaultSize();
  if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide) return QImage();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so unpainted parts must be cleared to transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  renderer.render(&p);
  // The painter has to let go of the image before its pixels are converted.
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
  // Without any of these fonts RenderWmf gives an empty image; RenderEmf does not depend on them.
  return nullptr;
}

struct BaseFontMap {
  // One row more than the thirteen names: the last stays zeroed, and its null name ends the list.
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

// A placeable file is played into the box its header declares; libwmf's
// device units are points then. Without that header the drawing's own extent
// (as libwmf scanned it) is all there is.
void DeclaredBox(wmfAPI* api, wmfD_Rect& box) {
  const wmfFile file = api->File;
  // Inch divides below, so a header declaring 0 is treated like a missing one, and the box stays
  // as the scan left it.
  if (!file || !file->placeable || !file->pmh || file->pmh->Inch == 0) return;
  const wmfPlaceableMetaHeader& h = *file->pmh;
  // The header counts Inch units to the inch and a point is 1/72 inch. With Inch 1440, a right
  // edge of 2880 becomes 144 points.
  const float points = 72.0f / float(h.Inch);
  // The smaller and larger of each pair are taken, so a header with swapped edges still gives an
  // upright box.
  box.TL.x = float(qMin(h.Left, h.Right)) * points;
  box.TL.y = float(qMin(h.Top, h.Bottom)) * points;
  box.BR.x = float(qMax(h.Left, h.Right)) * points;
  box.BR.y = float(qMax(h.Top, h.Bottom)) * points;
}

QImage RenderWmf(const QByteArray& bytes) {
  const char* fontFile = BaseFontFile();
  if (!fontFile) return QImage();
  // The options point into this table, so it has to live until the API object is destroyed.
  BaseFontMap fonts(fontFile);
  wmfAPI* api = nullptr;
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_svg_function;
  options.font.ps = fonts.rows;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    // A failed creation can still hand back an object, which has to be destroyed as well.
    if (api) wmf_api_destroy(api);
    return QImage();
  }
  QByteArray data = bytes;  // libwmf reads through a non-const pointer
  QByteArray svg;
  unsigned int width = 0, height = 0;
  wmfD_Rect box;
  // The order matters: the scan fills box and the extents that the display size is worked out
  // from, at 96 dots per inch. The size limits are checked before anything is played.
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) == wmf_E_None &&
      wmf_scan(api, 0, &box) == wmf_E_None && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None &&
      width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
    DeclaredBox(api, box);
    wmf_svg_t* svgData = WMF_SVG_GetData(api);
    // Without a file the stream collects the SVG in memory; destroying it below hands over that
    // text and its length.
    svgData->out = wmf_stream_create(api, nullptr);
    svgData->Description = const_cast<char*>("kivaro");
    svgData->bbox = box;
    svgData->width = width;
    svgData->height = height;
    // The result is only remembered here, so the stream is closed and its text freed after a
    // failed play too.
    const bool played = wmf_play(api, 0, &box) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, svgData->out, &text, &length);
    if (played && text) svg = QByteArray(text, qsizetype(length));
    // The text belongs to the API object's memory, so it is copied into svg first and released
    // before wmf_api_destroy.
    if (text) wmf_free(api, text);
  }
  wmf_api_destroy(api);
  return svg.isEmpty() ? QImage() : RenderSvg(svg, QSize(int(width), int(height)));
}

QImage RenderEmf(const QByteArray& bytes, QSize size) {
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
  // emf2svg returns 0 on failure. Its output buffer is the caller's to free, which happens on both
  // paths once the text is copied.
  const int ok = emf2svg(data.data(), size_t(data.size()), &out, &length, &options);
  QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
  std::free(out);
  // An empty size falls back to the size the SVG declares.
  return svg.isEmpty() ? QImage() : RenderSvg(svg, size);
}

const MetafileModule kTable{&RenderWmf, &RenderEmf};

}  // namespace
}  // namespace kiv::mod

KIVARO_MODULE_ENTRY(metafile, kiv::MetafileModule, kiv::mod::kTable)
