// Each handler walks its ordered rows; a word none of them has fails with 438.
#include "settings/devicesettings.h"

#include "engine/colors.h"
#include "engine/core.h"
#include "engine/listtext.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "objects/comdlg.h"
#include "settings/printer.h"

namespace kiv {

namespace {

// The struct keyword is needed because a function of the same name hides the type; in the body the
// plain name is a call of that function. It gives a reference, so an assignment through Dlg()
// changes the dialog data itself, not a copy.
struct NarComdlg& Dlg() { return NarComdlg(); }

qint32 WholeNumber(double v) {
  qint32 n = 0;
  if (!ToInt32(v, n)) FailOverflow();
  return n;
}

// The flag words of one dialog are names of a table; several add up. The
// result replaces the whole flag word.
void WriteFlagWords(int table, const SettingRequest& r) {
  // RawText is evaluated here, not the prepared ValueText, because the flag names need the table
  // to be resolved. The assignment comes last, so a sum beyond 32 bits fails and leaves the old
  // flags.
  Dlg().Flags = WholeNumber(ToNumber(EvalWithResNames(table, r.RawText)));
}

// One Flags field stands behind four words, so each of them reads the number last written through
// any of them, in decimal and not as flag names.
QString FlagsText(KivObject*, const SettingRequest&) { return QString::number(Dlg().Flags); }

QString CustomColorsText() {
  QStringList colours;
  for (qint32 c : Dlg().CustomColors) colours << ColorToHex(c);
  return colours.join(u',');
}

// The colours the list has, in order; the later ones keep theirs.
void WriteCustomColors(const SettingRequest& r) {
  QString text = r.ValueText;
  const QStringList items = ListToArray(text);
  // Items past the sixteenth are ignored. A list of 3 changes entries 0 to 2. Each is stored as
  // soon as it is parsed, so a failure midway leaves the earlier ones changed.
  for (qsizetype i = 0; i < items.size() && i < 16; ++i) Dlg().CustomColors[i] = ParseColor(items[i]);
}

#define DLG_TEXT(word, field)                                                            \
  {u##word, ReadWrite, [](KivObject*, const SettingRequest&) { return Dlg().field; },     \
   [](KivObject*, const SettingRequest& r) { Dlg().field = r.ValueText; }}
#define DLG_SWITCH(word, field)                                                              \
  {u##word, ReadWrite, [](KivObject*, const SettingRequest&) { return BoolText(Dlg().field); }, \
   [](KivObject*, const SettingRequest& r) { Dlg().field = r.Number != 0; }}

// ファイル名 and フォルダ名 share the FileName field, so writing one changes what the other reads.
const SettingRows kDialogRows = {
    DLG_TEXT("タイトル", DialogTitle),
    {u"キャンセル", ReadOnly, [](KivObject*, const SettingRequest&) { return BoolText(Dlg().Cancel); }, nullptr},
    DLG_TEXT("ファイル名", FileName),
    DLG_TEXT("フォルダ名", FileName),
    DLG_TEXT("フィルタ", Filter),
    DLG_TEXT("説明", FolderDescription),
    {u"色の詳細設定", ReadWrite, FlagsText, [](KivObject*, const SettingRequest& r) { WriteFlagWords(208, r); }},
    {u"フォントの詳細設定", ReadWrite, FlagsText, [](KivObject*, const SettingRequest& r) { WriteFlagWords(209, r); }},
    {u"ファイルの詳細設定", ReadWrite, FlagsText, [](KivObject*, const SettingRequest& r) { WriteFlagWords(210, r); }},
    {u"フラグ", ReadWrite, FlagsText, [](KivObject*, const SettingRequest& r) { Dlg().Flags = WholeNumber(r.Number); }},
    DLG_TEXT("フォント名", FontName),
    {u"フォントサイズ", ReadWrite, [](KivObject*, const SettingRequest&) { return QString::number(Dlg().FontSize); },
     [](KivObject*, const SettingRequest& r) {
       // The size must fit 16 bits: 40000 fails before the assignment and the old size stays.
       qint16 n = 0;
       if (!ToInt16(r.Number, n)) FailOverflow();
       Dlg().FontSize = n;
     }},
    {u"色", ReadWrite, [](KivObject*, const SettingRequest&) { return ColorToHex(Dlg().Color); },
     [](KivObject*, const SettingRequest& r) { Dlg().Color = ParseColor(r.RawText); }},
    DLG_SWITCH("太字", FontBold),
    DLG_SWITCH("斜体", FontItalic),
    DLG_SWITCH("下線", FontUnderline),
    DLG_SWITCH("取り消し線", FontStrikethrough),
    {u"作成した色", ReadWrite, [](KivObject*, const SettingRequest&) { return CustomColorsText(); },
     [](KivObject*, const SettingRequest& r) { WriteCustomColors(r); }},
};
#undef DLG_TEXT
#undef DLG_SWITCH

int OwnWordsOnly(SettingRows rows, int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  if (RunSettingRows(rows, mode, obj, req, reply)) return 0;
  FailNoSetting();
}

}  // namespace

// The null object works because no row of the table looks at its object argument.
int DialogSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return OwnWordsOnly(kDialogRows, mode, nullptr, req, reply);
}

int PrinterSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return PrinterWordsSetting(mode, req, reply);
}

}  // namespace kiv
