// The turtle: walking, turning and branching on the canvas, the pen, the
// sprite's pictures and stamps.
#pragma once
#include "engine/core.h"

namespace kiv {

class KivObject;

// Moves the pen along the heading (negative: backward), drawing while the pen is down.
void TurtleForward(float distance);
// Turns the heading (positive: left); a negative heading comes back to 1 … 360.
void TurtleTurn(float degrees);
void TurtleTree(float length, int depth, float angle);
void MoveObjectAlongHeading(float distance, KivObject* control);
void BuildTurtleImages();

void CmdAdvance(StatementRecord& rec);
void CmdTurnRight(StatementRecord& rec);
void CmdTurnLeft(StatementRecord& rec);
void CmdForward(StatementRecord& rec);
void CmdBackward(StatementRecord& rec);
void CmdTree(StatementRecord& rec);
void CmdPenUp(StatementRecord& rec);
void CmdPenDown(StatementRecord& rec);
void CmdShowTurtle(StatementRecord& rec);
void CmdStamp(StatementRecord& rec);
void CmdBigStamp(StatementRecord& rec);

}  // namespace kiv
