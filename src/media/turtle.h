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

void CmdAdvance(StatementRecord& rec, EngineContext& ctx);
void CmdTurnRight(StatementRecord& rec, EngineContext& ctx);
void CmdTurnLeft(StatementRecord& rec, EngineContext& ctx);
void CmdForward(StatementRecord& rec, EngineContext& ctx);
void CmdBackward(StatementRecord& rec, EngineContext& ctx);
void CmdTree(StatementRecord& rec, EngineContext& ctx);
void CmdPenUp(StatementRecord& rec, EngineContext& ctx);
void CmdPenDown(StatementRecord& rec, EngineContext& ctx);
void CmdShowTurtle(StatementRecord& rec, EngineContext& ctx);
void CmdStamp(StatementRecord& rec, EngineContext& ctx);
void CmdBigStamp(StatementRecord& rec, EngineContext& ctx);

}  // namespace kiv
