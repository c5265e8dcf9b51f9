// The figures and text the program draws on the turtle's canvas: 円, 線,
// 四角形, 書け, 点 and 塗れ, and the positions they take.
#pragma once
#include <QBrush>
#include <QColor>
#include <QImage>

#include "engine/core.h"

namespace kiv {

// 描画ロック: while on, 円, 塗れ and 画像コピー leave out their repaint. One
// for all windows; no run resets it.
bool DrawingLocked();
void SetDrawingLocked(bool on);

// Reads x,y, 「（x,y）」, 「<object>のx,y」 (that object becomes the canvas for
// good) or an expression whose value is x,y. A part that is missing or no
// number leaves its coordinate as it was.
void ParsePositionArg(const QString& text, qint32& x, qint32& y);

// Fills the 4-connected area of the seed pixel's colour with the brush,
// inside the image; a seed outside it fills nothing.
void FloodFill(QImage& image, int x, int y, const QBrush& brush);

void CmdCircle(StatementRecord& rec);
void CmdLine(StatementRecord& rec);
void CmdRect(StatementRecord& rec);
void CmdWriteText(StatementRecord& rec);
void CmdPoint(StatementRecord& rec);
void CmdFill(StatementRecord& rec);

}  // namespace kiv
