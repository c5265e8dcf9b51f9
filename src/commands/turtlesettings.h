// The system settings of the turtle, its canvas, the current window and the
// mouse pointer: the window side's part of the system settings.
#pragma once

namespace kiv {

struct StatementRecord;

void SetTurtleDirection(StatementRecord& rec);
void SetTurtleShape(StatementRecord& rec);
void SetTurtlePosition(StatementRecord& rec);
void SetTurtleCanvas(StatementRecord& rec);
void SetPenWidth(StatementRecord& rec);
void SetTurtleFontSize(StatementRecord& rec);
void SetTurtleFontName(StatementRecord& rec);
void SetWindowBackColor(StatementRecord& rec);
void SetMouseCursor(StatementRecord& rec);

}  // namespace kiv
