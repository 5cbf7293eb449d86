/*
 * Draws the oscilloscope's icon from shapes scaled by the requested size, so one routine serves
 * any size. Tile, screen, axes and traces are painted back to front, each within the rectangle
 * derived from the one before.
 */
#include "vizor/drawing/program_icon.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "painting/icon_tile.h"
#include "vizor/store/tfield.h"

namespace vizor {
namespace {

// Splits a 0xRRGGBB slot colour into its channels, so the icon's traces take their colours from
// the same function as the slots.
QColor SlotQColor(int slot) {
  const std::uint32_t rgb = SlotColour(slot);
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// One period and a half of a sine across `screen`, shifted by `phase`, of the given amplitude.
QPainterPath Trace(const QRectF& screen, double phase, double amplitude) {
  QPainterPath path;
  constexpr int kPoints = 64;
  for (int i = 0; i <= kPoints; ++i) {
    const double u = static_cast<double>(i) / kPoints;
    const double x = screen.left() + u * screen.width();
    // Minus because y grows downward on a paint device. Amplitude 1 would reach the screen's top
    // and bottom; 0.8 stays within 80 percent of the half height.
    const double y = screen.center().y() - amplitude * screen.height() / 2.0 *
                                               std::sin(3.0 * std::numbers::pi * u + phase);
    if (i == 0)
      path.moveTo(x, y);
    else
      path.lineTo(x, y);
  }
  return path;
}

}  // namespace

void PaintOscilloscopeIcon(QPainter& painter, int size) {
  // The instrument's case.
  const QRectF tile = painting::PaintIconTile(painter, size, QColor(150, 155, 165),
                                              QColor(80, 85, 95), QColor(40, 40, 50));
  // The screen.
  const double margin = size * 0.12;
  const QRectF screen = tile.adjusted(margin, margin, -margin, -margin);
  // Widths scale with the icon but never fall below one unit: at size 16 this gives 0.25, raised
  // to 1.
  painter.setPen(QPen(QColor(20, 20, 20), qMax(1.0, size / 64.0)));
  painter.setBrush(QColor(250, 250, 245));
  painter.drawRoundedRect(screen, size * 0.05, size * 0.05);
  // The fixed cross of axes, as on the picture.
  const QRectF inner = screen.adjusted(size * 0.04, size * 0.04, -size * 0.04, -size * 0.04);
  painter.setPen(QPen(Qt::black, qMax(1.0, size / 48.0)));
  painter.drawLine(QPointF(inner.left(), inner.center().y()),
                   QPointF(inner.right(), inner.center().y()));
  painter.drawLine(QPointF(inner.center().x(), inner.top()),
                   QPointF(inner.center().x(), inner.bottom()));
  // Two traces in the colours of the first two slots.
  painter.setBrush(Qt::NoBrush);
  // Slot 2 goes first, so slot 1 lies on top where they cross. The phase of a quarter period
  // starts this trace at its crest, while the other starts on the axis.
  painter.setPen(QPen(SlotQColor(2), qMax(1.0, size / 20.0), Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(Trace(inner, std::numbers::pi / 2.0, 0.55));
  painter.setPen(QPen(SlotQColor(1), qMax(1.0, size / 20.0), Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(Trace(inner, 0.0, 0.8));
}

QImage OscilloscopeIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so the surround must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintOscilloscopeIcon(painter, size);
  return image;
}

}  // namespace vizor
