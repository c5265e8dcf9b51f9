// 印刷: plain text and the program's objects on the current printer.
#pragma once
#include <QString>

namespace kiv {

struct StatementRecord;
struct EngineContext;
class KivWindow;
class KivGridObject;

void CmdPrint(StatementRecord& rec);
// The printer dialog on the current printer; true when it was cancelled.
bool ChoosePrinter(KivWindow* window);
// The lines of the text (cut at CRLF only) between the margins, then the end
// of the document. Margins in millimetres: left, top, (right unused), bottom.
void PrintText(const QString& text, int left, int top, int bottom);
// The grid's data cells page by page (rows that do not fit above the page
// height less both margins go to the next page), then the end of the document.
void PrintGrid(KivGridObject* grid, int left, int top, int bottom);

}  // namespace kiv
