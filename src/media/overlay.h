// 透過処理 (pictures laid over each other, each corner colour left out) and
// the half turn and mirrors of a drawing.
#pragma once
#include <QImage>

#include "engine/core.h"

namespace kiv {

// Lays `layer` over `target` at (x, y), leaving out every pixel of the colour `key`.
void KeyedOverlay(QImage& target, const QImage& layer, int x, int y, QRgb key);

void CmdTransparent(StatementRecord& rec);
void CmdRotate180(StatementRecord& rec);
void CmdFlipHorizontal(StatementRecord& rec);
void CmdFlipVertical(StatementRecord& rec);

}  // namespace kiv
