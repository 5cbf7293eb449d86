/*
 * Draws one period of a sine and its samples on a tile. GeneratorIcon prepares a clear picture and
 * lends its painter to PaintGeneratorIcon, which lays down tile, axis, curve and samples in that
 * order, so later strokes cover earlier ones. Margins, pens and dots scale with the size.
 */
#include "zel/ui/program_icon.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "painting/icon_tile.h"

namespace zel {

void PaintGeneratorIcon(QPainter& painter, int size) {
  const QRectF tile = painting::PaintIconTile(painter, size, QColor(90, 170, 110),
                                              QColor(30, 95, 55), QColor(15, 50, 25));

  const double margin = size * 0.14;
  const QRectF area = tile.adjusted(margin, margin, -margin, -margin);
  const double axisY = area.center().y();
  // Maps u in 0..1 to one period. The minus is needed because y grows downward: u = 0.25 lands
  // 0.42 of the area's height above the axis.
  const auto yAt = [&](double u) {
    return axisY - area.height() * 0.42 * std::sin(2.0 * std::numbers::pi * u);
  };
  // The time axis.
  painter.setPen(QPen(QColor(230, 240, 230), qMax(1.0, size / 48.0)));
  painter.drawLine(QPointF(area.left(), axisY), QPointF(area.right(), axisY));
  // The continuous formula, thin.
  QPainterPath curve;
  constexpr int kPoints = 64;
  for (int i = 0; i <= kPoints; ++i) {
    const double u = static_cast<double>(i) / kPoints;
    const QPointF point(area.left() + u * area.width(), yAt(u));
    if (i == 0)
      curve.moveTo(point);
    else
      curve.lineTo(point);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 150), qMax(1.0, size / 40.0)));
  painter.drawPath(curve);
  // Its samples: stems from the axis, each ending in a dot.
  constexpr int kSamples = 9;
  const double dot = qMax(1.0, size / 22.0);
  for (int i = 0; i < kSamples; ++i) {
    // Dividing by kSamples - 1 puts samples on both ends: i = 2 gives u = 0.25, the crest, and i =
    // 8 gives u = 1.
    const double u = static_cast<double>(i) / (kSamples - 1);
    const QPointF top(area.left() + u * area.width(), yAt(u));
    painter.setPen(QPen(Qt::white, qMax(1.0, size / 36.0)));
    painter.drawLine(QPointF(top.x(), axisY), top);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 60));
    painter.drawEllipse(top, dot, dot);
  }
}

QImage GeneratorIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, which would show around the tile.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintGeneratorIcon(painter, size);
  return image;
}

}  // namespace zel
