/*
 * Paints a gradient-filled rounded square through the caller's painter, which keeps the new pen
 * and brush afterwards.
 */
#include "painting/icon_tile.h"

#include <QLinearGradient>
#include <QPen>

namespace painting {

QRectF PaintIconTile(QPainter& painter, int size, QColor light, QColor dark, QColor edge) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side, so the edge fills whole pixels: at size 64 it covers 0 to 1 and
  // 63 to 64.
  const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
  QLinearGradient shade(tile.topLeft(), tile.bottomRight());
  shade.setColorAt(0.0, light);
  shade.setColorAt(1.0, dark);
  painter.setPen(QPen(edge, 1.0));
  painter.setBrush(shade);
  painter.drawRoundedRect(tile, size * 0.15, size * 0.15);
  return tile;
}

}  // namespace painting
