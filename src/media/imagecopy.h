// 画像コピー: pictures between objects (stretched when the sizes differ), from
// the active window or the screen, and through the clipboard, with any of the
// 256 raster operations.
#pragma once
#include <QImage>

#include "engine/core.h"

namespace kiv {

// The raster operation of a で text as written: decimal or &H; the plain copy
// when there is none, 0 when it is no number.
quint32 RasterOperationOf(const QString& text);
// dst := op(pattern, src, dst) bit by bit: bit ((P<<2)|(S<<1)|D) of the
// operation's third byte; the pattern is the white brush. Both RGB32.
void RasterBlit(QImage& dst, const QRect& to, const QImage& src, const QRect& from, quint32 operation);

void CmdCopyImage(StatementRecord& rec);

}  // namespace kiv
