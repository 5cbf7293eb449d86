#pragma once
// The oscilloscope's own icon, drawn in code: a dark screen with the picture's cross of axes and
// two traces in the colours of slots 1 and 2.

#include <QImage>
#include <QPainter>

namespace vizor {

/// Paints the icon into the square (0, 0, size, size) of any paint device.
void PaintOscilloscopeIcon(QPainter& painter, int size);

/// The icon as a picture of size × size pixels with a transparent surround.
QImage OscilloscopeIcon(int size);

}  // namespace vizor
