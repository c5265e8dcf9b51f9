// The common-dialog service: the one object that prepares the open, save,
// folder, colour, font, printer, page-setup and find dialogs and keeps the
// outcome of the last one. The start-up, 選択, 保存, 印刷, 検索, 置き換え,
// the picture saving and the object 選択ウィンドウ all share it.
#pragma once
#include <QString>
#include <array>

namespace kiv {

class KivObject;

struct NarComdlg {
  std::array<qint32, 16> CustomColors;  // white at first
  QString DialogTitle;
  QString Filter;  // "description|pattern|…|"
  qint32 Flags = 0;
  bool Cancel = false;
  QString FileName;
  qint32 Color = 0;
  qint32 FilterIndex = 0;
  QString FontName;
  qint16 FontSize = 0;
  bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethrough = false;
  QString FolderDescription;
  std::array<qint32, 4> Margins{10, 10, 10, 10};  // millimetres: left, top, right, bottom

  NarComdlg() { CustomColors.fill(0xFFFFFF); }

  // Indices outside 0–15 (0–3 for the margins) read 0 and are not written.
  qint32 CustColors(int index) const;
  void SetCustColors(int index, qint32 colour);
  qint32 PrintMargins(int index) const;
  void SetPrintMargins(int index, qint32 mm);

  // Empty filter and folder arguments take the stored filter and the start
  // folder (the folder of FileName, else the current folder).
  QString ShowOpen(const QString& filter, const QString& folder);
  QString ShowSave(const QString& filter, const QString& folder);
  // The folder chosen, ending in "/"; FileName is not changed.
  QString ShowDir(const QString& folder);
  qint32 ShowColor();
  QString ShowFont();
  void ShowPrinter();
  bool ShowPrintPage();
  // Waits until the find dialog on the text object has closed.
  void ShowFind(KivObject* textObject, qint32 flags, const QString& findText, bool replaceMode,
                const QString& replaceText);
};
using NarComdlgService = NarComdlg;

struct NarComdlg& NarComdlg();

}  // namespace kiv
