// The object layer's part of a run's end and the process's end: what its windows and its printer leave.
#pragma once

namespace kiv {

// A document left open (次ページ, drawing on the printer) is printed, not lost.
void PrintOpenDocumentAtEnd();
// As the start of the next run would: the windows go without running their procedures.
void UnloadWindowsOnRelease();

}  // namespace kiv
