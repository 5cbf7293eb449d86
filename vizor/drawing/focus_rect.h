#pragma once
// The focus rectangle drawn by inverting pixels, as the picture tools draw their rectangles.

#include <QImage>

#include "vizor/viewport/viewport.h"

namespace vizor {

/// Inverts every other pixel of the frame of `rect` (left and top inclusive, right and bottom
/// exclusive), clipped to the image. Each pixel is inverted at most once, so a second call with
/// the same rectangle restores the image; an empty rectangle changes nothing.
void InvertFocusRect(QImage& image, const TPixelRect& rect);

}  // namespace vizor
