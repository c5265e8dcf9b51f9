// The window side's part of a run's end, a pause and the process's end: each
// asks nothing of the window side while it is not open.
#pragma once

namespace kiv {

void RemoveTrayIconAtEnd();
void RestoreCursorsAtEnd();
// A document left open (次ページ, drawing on the printer) is printed, not lost.
void PrintOpenDocumentAtEnd();
void ShowWindowOnPause();
// As the start of the next run would: the windows go without running their procedures.
void UnloadWindowsOnRelease();

}  // namespace kiv
