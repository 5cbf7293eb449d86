#include "vizor/drawing/focus_rect.h"

#include <algorithm>
#include <cstdint>

namespace vizor {
namespace {

// The dotted pattern: pixels whose coordinates add up to an even number.
void InvertDot(QImage& image, std::int32_t x, std::int32_t y) {
  if ((x + y) % 2 != 0) return;
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
  row[x] ^= 0x00FFFFFFu;
}

}  // namespace

void InvertFocusRect(QImage& image, const TPixelRect& rect) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  const std::int32_t last = rect.Right - 1;
  const std::int32_t bottom = rect.Bottom - 1;
  // Rows and columns beyond the image are skipped whole rather than walked pixel by pixel.
  const std::int32_t x0 = std::max(rect.Left, -1);
  const std::int32_t x1 = std::min(last, image.width());
  for (std::int32_t x = x0; x <= x1; ++x) {
    InvertDot(image, x, rect.Top);
    if (bottom != rect.Top) InvertDot(image, x, bottom);
  }
  const std::int32_t y0 = std::max(rect.Top + 1, -1);
  const std::int32_t y1 = std::min(bottom - 1, image.height());
  for (std::int32_t y = y0; y <= y1; ++y) {
    InvertDot(image, rect.Left, y);
    if (last != rect.Left) InvertDot(image, last, y);
  }
}

}  // namespace vizor
