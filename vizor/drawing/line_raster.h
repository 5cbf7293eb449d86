#pragma once
// One-pixel lines on 32-bit image memory, clipped to the image, the end point excluded. Pixel
// rule: along the longer axis every step from the start up to (not including) the end gets one
// pixel; across it the offset is that of the exact line rounded to nearest, halves away from
// the start. Horizontal, vertical and 45-degree lines are thus exact.

#include <cstdint>

namespace vizor {

/// 32-bit pixels, `stride` pixels from one row to the next.
struct Raster {
  std::uint32_t* bits = nullptr;
  std::int64_t stride = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

/// Coordinates beyond this magnitude are brought back by clipping the segment, in signal
/// precision, to a square of this half-width before it is rasterised.
inline constexpr double kCoordinateLimit = 268435456.0;  // 2^28

/// Line from (x0, y0) up to, not including, (x1, y1). Coordinates must lie within
/// kCoordinateLimit. A zero-length line draws nothing.
void DrawLine(const Raster& raster, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, std::uint32_t pixel);

/// The same line from real pixel positions, each truncated toward zero: points far outside the
/// image are first clipped along the segment, segments touching a point that is not
/// a finite number draw nothing.
void DrawLineReal(const Raster& raster, double x0, double y0, double x1, double y1,
                  std::uint32_t pixel);

}  // namespace vizor
