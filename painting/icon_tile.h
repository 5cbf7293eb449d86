#pragma once
// The tile every program icon of the suite stands on: a rounded square, shaded from its top left
// to its bottom right, with a thin edge. Each program paints its own picture on it.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace painting {

/// Paints the tile of a `size` × `size` icon, shaded from `light` to `dark`, its edge in `edge`,
/// with antialiasing on; returns the tile's rectangle.
QRectF PaintIconTile(QPainter& painter, int size, QColor light, QColor dark, QColor edge);

}  // namespace painting
