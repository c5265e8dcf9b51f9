/*
 * Prints a text or one of the program's objects through the single PrintService, whose font,
 * cursor and fault are shared by all the routines here. CmdPrint looks the target up and hands it
 * to the routine for its type. That routine asks ChoosePrinter first, where true means cancelled,
 * then draws and ends the document. Plain text differs: it can skip the dialog, or leave the
 * document open for further pages. Faults gather in the service during the work and are reported
 * once at the end.
 */
#include "commands/printing.h"

#include <QTextCursor>
#include <QTextEdit>

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "objects/comdlg.h"
#include "objects/lookup.h"
#include "objects/printservice.h"
#include "platform/dialogs.h"
#include "platform/printdevice.h"
#include "window/controls.h"
#include "window/gridobject.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"
#include "window/richtext.h"

namespace kiv {

namespace {

PrintService& Service() { return PrintService::Instance(); }

// Headless, the next answer OK accepts; anything else, or none, cancels.
bool ShowPrinter(KivWindow* window) {
  PrinterDevice* device = Service().Device();
  // With no device there is no dialog to show, and printing goes ahead as if accepted.
  if (!device) return true;
  if (IsHeadless()) {
    const std::optional<QString> answer = TakeAnswer();
    return answer && answer->trimmed().compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
  }
  return device->Dialog(window);
}

bool IsFamily(const KivObject* obj, std::initializer_list<const char*> families) {
  for (const char* f : families)
    if (obj->ControlName() == QLatin1String(f)) return true;
  return false;
}

void PrintPlainText(StatementRecord& rec, const QString& target) {
  const QString text = EvalValue(target);
  PrintService& s = Service();
  // This form shows no dialog and does not end the document, so the next plain text continues on
  // the same page.
  if (rec.HeArg == QStringLiteral("次ページ")) {
    s.NewPage();
    if (!text.isEmpty()) s.WriteLine(text);
    return;
  }
  // すぐ skips the dialog. Cancelling also discards the pages that earlier 次ページ statements left in
  // the open document.
  if (!rec.Verb.startsWith(QStringLiteral("すぐ")) && ChoosePrinter(CurrentWindowOrMain())) {
    s.AbandonDocument();
    return;
  }
  if (!text.isEmpty()) s.WriteLine(text);
  s.EndDocument();
}

void PrintTextBox(KivTextObject* box) {
  if (ChoosePrinter(CurrentWindowOrMain())) return;
  PrintService& s = Service();
  // Font and colour must be set before PrintText, which writes with whatever the service holds.
  s.Font = box->Font();
  s.TextColor = ColorOfNumber(box->ForeColor());
  PrintText(box->Text(), s.Margins[0], s.Margins[1], s.Margins[3]);
}

// Picture boxes and images: what the object shows, drawn at its own size.
void PrintPicture(KivObject* obj) {
  if (ChoosePrinter(nullptr)) return;
  PrintService& s = Service();
  s.DrawImage(obj->Widget()->grab().toImage(), s.Margins[0], s.Margins[1]);
  s.EndDocument();
}

// The rich-text box prints its whole contents from the top, 10 mm below the page's edge.
void PrintRichText(QTextEdit* edit) {
  if (ChoosePrinter(CurrentWindowOrMain())) return;
  // textCursor returns a copy, so the move takes effect only through setTextCursor. The box's
  // caret stays at the start afterwards and its selection is gone.
  QTextCursor start = edit->textCursor();
  start.setPosition(0);
  edit->setTextCursor(start);
  Service().PrintTextDocument(edit->document(), 10);
  Service().EndDocument();
}

QTextEdit* RichTextOf(KivObject* obj) { return RichBoxOf(obj); }

// A grid: margins left and top, none at the bottom.
void PrintGridObject(KivGridObject* grid) {
  if (ChoosePrinter(nullptr)) return;
  PrintService& s = Service();
  PrintGrid(grid, s.Margins[0], s.Margins[1], 0);
}

void PrintWindow(KivWindow* window) {
  if (ChoosePrinter(window)) return;
  Service().RenderWidget(window);
  Service().EndDocument();
}

}  // namespace

bool ChoosePrinter(KivWindow* window) {
  auto& dialog = NarComdlg();
  dialog.Flags = 264;  // return a device, no page numbers; left so for the next dialog
  // ShowPrinter reports acceptance, so its answer is inverted for Cancel.
  dialog.Cancel = !ShowPrinter(window);
  return dialog.Cancel;
}

void PrintText(const QString& text, int left, int top, int bottom) {
  PrintService& s = Service();
  const double limit = s.PageHeightMm() - bottom;
  s.CursorY = top;
  for (const QString& line : text.split(QStringLiteral("\r\n"))) {
    // The test looks at where a line starts: with a limit of 277 mm a line at 277 still prints
    // there, and one at 278 opens a new page.
    if (s.CursorY > limit) {
      s.NewPage();
      s.CursorY = top;
    }
    s.CursorX = left;
    s.WriteLine(line);
  }
  s.EndDocument();
}

void CmdPrint(StatementRecord& rec) {
  QString target = rec.WoArg;
  const qsizetype no = InStrRevOutside(target, u"の");
  // The part from the last の on is dropped, for plain text too: 絵の中身 has it at position 2 and
  // leaves 絵.
  if (no > 0) target = target.left(no - 1);
  // The lookup works on a copy, so target stays intact for evaluation and the error message.
  QString name = target;
  qsizetype posOfNo = 0;
  KivObject* obj = FindObject(name, true, false, posOfNo);
  PrintService& s = Service();
  // Cleared first so that a fault from an earlier print is not reported for this one.
  s.Fault.clear();
  if (!obj) {
    PrintPlainText(rec, target);
  } else if (auto* box = qobject_cast<KivTextObject*>(obj)) {
    PrintTextBox(box);
  } else if (QTextEdit* rich = RichTextOf(obj)) {
    PrintRichText(rich);
  } else if (KivWindow* window = obj->AsWindow()) {
    PrintWindow(window);
  } else if (IsFamily(obj, {"Picture1", "Picture3", "Image1", "Image2"}) && obj->Widget()) {
    PrintPicture(obj);
  } else if (auto* grid = qobject_cast<KivGridObject*>(obj)) {
    PrintGridObject(grid);
  } else {
    RaiseError(302, IconExclamation, target);
    return;
  }
  if (!s.Fault.isEmpty()) RaiseError(301, IconStop, s.Fault);
}

}  // namespace kiv
