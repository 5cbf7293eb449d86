#pragma once
// The generator's own icon, drawn in code: a sine sampled at even steps, each sample a stem with
// a dot, on a square tile.

#include <QImage>
#include <QPainter>

namespace zel {

/// Paints the icon into the square (0, 0, size, size) of any paint device.
void PaintGeneratorIcon(QPainter& painter, int size);

/// The icon as a picture of size × size pixels with a transparent surround.
QImage GeneratorIcon(int size);

}  // namespace zel
