// The words of プリンタ: the current printer's paper, page, copies and
// scale, the print margins, and the choice of printer.
#include <QPageLayout>

#include "engine/argsplit.h"
#include "engine/errors.h"
#include "engine/listtext.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "objects/devices.h"
#include "objects/printservice.h"
#include "platform/jpconv.h"
#include "platform/printdevice.h"
#include "settings/common.h"
#include "settings/printer.h"
#include "window/objectstate.h"
#include "window/scale.h"

namespace kiv {

namespace {

PrintService& Svc() { return PrintService::Instance(); }
// Turns a missing device into a failure that carries the service's Fault text, so the rows for
// モノクロ and 部数 can use the reference without a check of their own.
PrinterDevice& Dev() {
  PrinterDevice* d = Svc().Device();
  if (!d) Fail(Svc().Fault);
  return *d;
}

// The empty first entry shifts the words so that 縦 is 1 and 横 is 2, the numbers the reader and
// WriteOrientation use.
const QStringList kOrientations = {QString(), QStringLiteral("縦"), QStringLiteral("横")};
// A word's position is the number kept in Drawing.DrawStyle, so reordering the list changes what a
// stored number means. kFillStyles is tied to Drawing.FillStyle in the same way.
const QStringList kDrawStyles = {QStringLiteral("標準"), QStringLiteral("破線"), QStringLiteral("点線"),
                                 QStringLiteral("一点破線"), QStringLiteral("二点破線")};
const QStringList kFillStyles = {QStringLiteral("標準"),   QStringLiteral("透明"),     QStringLiteral("横線"),
                                 QStringLiteral("縦線"),   QStringLiteral("右下斜線"), QStringLiteral("右上斜線"),
                                 QStringLiteral("交差"),   QStringLiteral("網かけ")};

// The platform's paper numbers; the named ones are those a program writes as words.
struct PaperRow {
  int number;
  QPageSize::PageSizeId id;
  const char16_t* written;  // full-width
  // Null for a paper without a word; PaperText then shows the number instead.
  const char16_t* read;
};
// WritePaper accepts only papers listed here, whether by word or by number. A row without words,
// such as 43, can be chosen by its number alone.
const PaperRow kPapers[] = {
    {1, QPageSize::Letter, u"レター", u"レター"}, {3, QPageSize::Tabloid, nullptr, nullptr},
    {4, QPageSize::Ledger, nullptr, nullptr},     {5, QPageSize::Legal, nullptr, nullptr},
    {7, QPageSize::Executive, nullptr, nullptr},  {8, QPageSize::A3, u"Ａ３", u"A3"},
    {9, QPageSize::A4, u"Ａ４", u"A4"},           {11, QPageSize::A5, u"Ａ５", u"A5"},
    {12, QPageSize::JisB4, u"Ｂ４", u"B4"},       {13, QPageSize::JisB5, u"Ｂ５", u"B5"},
    {14, QPageSize::Folio, nullptr, nullptr},     {20, QPageSize::Comm10E, nullptr, nullptr},
    {27, QPageSize::DLE, nullptr, nullptr},       {28, QPageSize::C5E, nullptr, nullptr},
    {43, QPageSize::Postcard, nullptr, nullptr},
};


// A4 reads as its word, while a postcard, which has none, reads as 43.
QString PaperText() {
  const QPageSize::PageSizeId id = Svc().Layout().pageSize().id();
  for (const PaperRow& row : kPapers)
    if (row.id == id) return row.read ? QString::fromUtf16(row.read) : QString::number(row.number);
  // A size outside the table shows Qt's own enum value, which is a different numbering from that
  // of kPapers.
  return QString::number(int(id));
}

// Tries the value as a paper word first and as a number second. Widening the text lets the
// half-width and full-width spellings of A4 both match the row with number 9.
void WritePaper(const SettingRequest& r) {
  const QString wide = FullWidthOf(r.ValueText);
  int number = -1;
  for (const PaperRow& row : kPapers)
    if (row.written && wide == QString::fromUtf16(row.written)) number = row.number;
  // Still -1 means that no word matched. The number may be one the table lacks; the loop below
  // then finds no row and the failure at the end names it.
  if (number < 0) number = Whole16(r.Number);
  for (const PaperRow& row : kPapers) {
    if (row.number != number) continue;
    // Only the page size of the copied layout is replaced, so the orientation set earlier is
    // carried over.
    QPageLayout layout = Svc().Layout();
    layout.setPageSize(QPageSize(row.id));
    Svc().SetLayout(layout);
    return;
  }
  Fail(QStringLiteral("用紙サイズ %1 はこのプリンタにありません。").arg(number));
}

void WriteOrientation(const SettingRequest& r) {
  const int o = IndexInList(r.ValueText, kOrientations);
  // Index 0 is the empty filler entry, so it is refused along with an index outside the list.
  if (o != 1 && o != 2) Fail(QStringLiteral("用紙方向 %1 はこのプリンタにありません。").arg(o));
  QPageLayout layout = Svc().Layout();
  layout.setOrientation(o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  Svc().SetLayout(layout);
}

// Printers are numbered from 1 for the program and from 0 in the list: 1 picks index 0. With three
// printers, 0 and 4 both raise message 303 and the current printer stays.
void ChooseByNumber(const SettingRequest& r) {
  const int index = Whole16(r.Number) - 1;
  if (index < 0 || index >= PrinterNames().size()) {
    RaiseError(303, IconExclamation);
    return;
  }
  Svc().Choose(index);
  // Choosing by number also puts the unit back to pixels; ChooseByName has no such step.
  Svc().ScaleMode = ScalePixels;
}

// Both names are upper-cased, so case does not matter, and the first match in the list wins. A
// name without a match changes nothing and is quoted in the message.
void ChooseByName(const SettingRequest& r) {
  const QStringList names = PrinterNames();
  for (int i = 0; i < names.size(); ++i) {
    if (names[i].toUpper() != r.ValueText.toUpper()) continue;
    Svc().Choose(i);
    return;
  }
  RaiseErrorText(QStringLiteral("%1というプリンタは見つかりません。").arg(r.ValueText), 99, IconStop);
}

double UnitsPerInch(int mode) { return Svc().UnitsPerInch(mode); }

// Going through float first cuts the value to single precision, and 7 significant digits then hide
// the float's tail: one third becomes 0.3333333.
QString SingleText(double v) { return NumberText(QString::number(float(v), 'g', 7).toDouble()); }

// Measures the paint rectangle, which is the page in its current orientation less the layout's own
// margins. Those are separate from the 余白 numbers, which only InnerSize takes into account.
double PageInches(bool width) {
  const QRectF r = Svc().Layout().paintRect(QPageLayout::Inch);
  return width ? r.width() : r.height();
}

// Inches times the units per inch of the current 座標: at 72 units per inch, 7.5 inches read as 540.
// The same page therefore reads differently after WriteScale.
QString ScaleSize(bool width) { return SingleText(PageInches(width) * UnitsPerInch(Svc().ScaleMode)); }

// The margins are counted in pixels and taken from the size in the current unit.
QString InnerSize(bool width) {
  // Entries 0 and 2 narrow the width, 1 and 3 the height. Two margins of 10 at a resolution of 254
  // take off 20 / 25.4 * 254 = 200.
  const auto& m = Svc().Margins;
  const double mm = width ? m[0] + m[2] : m[1] + m[3];
  return SingleText(PageInches(width) * UnitsPerInch(Svc().ScaleMode) - mm / 25.4 * Svc().Resolution());
}

QString MarginsText() {
  QStringList parts;
  for (qint32 m : Svc().Margins) parts << QString::number(m);
  return parts.join(u',');
}

void WriteMargins(const SettingRequest& r) {
  // The four numbers start at 0 and replace the old margins together, so a part that SplitArgsOf
  // does not fill becomes 0 instead of keeping its former value.
  std::array<qint32, 4> m{0, 0, 0, 0};
  SplitArgsOf(r.RawText, r.ValueText, {m[0], m[1], m[2], m[3]});
  Svc().Margins = m;
}

QString PrinterList() {
  QStringList names = PrinterNames();
  return ArrayToList(names);
}

struct ScaleWord {
  const char16_t* word;
  int mode;
};
// The order matters where two words share a mode: ScaleText returns the first match, so a unit set
// as 印刷用 reads back as 文字サイズ.
const ScaleWord kScaleWords[] = {{u"標準", ScalePixels},
                                 {u"文字サイズ", ScalePoints},
                                 {u"印刷用", ScalePoints},
                                 {u"ミリメートル", ScaleMillimetres},
                                 {u"センチメートル", ScaleCentimetres}};

QString ScaleText() {
  for (const ScaleWord& w : kScaleWords)
    if (w.mode == Svc().ScaleMode) return QString::fromUtf16(w.word);
  // A mode without a word in the table reads as empty text.
  return QString();
}

// The word must match exactly; there is no widening as for 用紙サイズ. An unknown word raises message
// 41 and leaves the unit as it was.
void WriteScale(const SettingRequest& r) {
  for (const ScaleWord& w : kScaleWords) {
    if (r.ValueText != QString::fromUtf16(w.word)) continue;
    Svc().ScaleMode = w.mode;
    return;
  }
  RaiseError(41, IconInformation, QStringLiteral("座標単位"));
}

// The body is pasted in as whole statements, so it brings its own semicolon. A comma outside
// parentheses would split it into two macro arguments.
#define PRN_READ(body) [](KivObject*, const SettingRequest&) -> QString { body }
#define PRN_WRITE(body) [](KivObject*, const SettingRequest& r) { body }

// モノクロ is the inverse of the device's colour flag: writing 1 turns colour off and another number
// turns it on. 番号 can only be written; プリンタ名 is the word that reads back the choice.
const SettingRows kPrinterRows = {
    {u"番号", WriteOnly, nullptr, PRN_WRITE(ChooseByNumber(r);)},
    {u"用紙方向", ReadWrite,
     PRN_READ(return ItemOfList(Svc().Layout().orientation() == QPageLayout::Landscape ? 2 : 1, kOrientations);),
     PRN_WRITE(WriteOrientation(r);)},
    {u"用紙サイズ", ReadWrite, PRN_READ(return PaperText();), PRN_WRITE(WritePaper(r);)},
    {u"プリンタ名", ReadWrite, PRN_READ(return Svc().Name();), PRN_WRITE(ChooseByName(r);)},
    {u"ポート", ReadOnly, PRN_READ(return Svc().IsPdf() ? PrintService::PdfFolder() : Svc().Name();), nullptr},
    {u"モノクロ", ReadWrite, PRN_READ(return BoolText(!Dev().Colour());),
     PRN_WRITE(Dev().SetColour(r.Number != 1);)},
    {u"現在ページ", ReadOnly, PRN_READ(return QString::number(Svc().Page);), nullptr},
    {u"両面印刷", ReadWrite, PRN_READ(return BoolText(Svc().Duplex != 0);), PRN_WRITE(Svc().SetDuplex(Whole16(r.Number));)},
    {u"部数", ReadWrite, PRN_READ(return QString::number(Dev().Copies());),
     PRN_WRITE(Dev().SetCopies(Whole16(r.Number));)},
    {u"解像度", ReadWrite, PRN_READ(return QString::number(Svc().Quality());),
     PRN_WRITE(Svc().SetQuality(Whole16(r.Number));)},
    {u"倍率", ReadWrite, PRN_READ(return QString::number(Svc().Zoom);), PRN_WRITE(Svc().Zoom = Whole32(r.Number);)},
    {u"余白", ReadWrite, PRN_READ(return MarginsText();), PRN_WRITE(WriteMargins(r);)},
    {u"一覧", ReadWrite, PRN_READ(return PrinterList();), PRN_WRITE((void)r;)},
    {u"幅", ReadOnly, PRN_READ(return ScaleSize(true);), nullptr},
    {u"高さ", ReadOnly, PRN_READ(return ScaleSize(false);), nullptr},
    {u"中の幅", ReadOnly, PRN_READ(return InnerSize(true);), nullptr},
    {u"中の高さ", ReadOnly, PRN_READ(return InnerSize(false);), nullptr},
    {u"描画モード", ReadWrite, PRN_READ(return QString::number(Svc().Drawing.DrawMode);),
     PRN_WRITE(Svc().Drawing.DrawMode = Whole16(r.Number);)},
    {u"描画スタイル", ReadWrite, PRN_READ(return ItemOfList(Svc().Drawing.DrawStyle, kDrawStyles);),
     PRN_WRITE(Svc().Drawing.DrawStyle = IndexInList(r.ValueText, kDrawStyles);)},
    {u"塗りつぶしスタイル", ReadWrite, PRN_READ(return ItemOfList(Svc().Drawing.FillStyle, kFillStyles);),
     PRN_WRITE(Svc().Drawing.FillStyle = IndexInList(r.ValueText, kFillStyles);)},
    {u"座標", ReadWrite, PRN_READ(return ScaleText();), PRN_WRITE(WriteScale(r);)},
};
#undef PRN_READ
#undef PRN_WRITE

}  // namespace

// The target is the printer object held by Objects(), so the caller passes none.
int PrinterWordsSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return OwnWordsFirst(kPrinterRows, mode, Objects().PrinterObject, req, reply);
}

}  // namespace kiv
