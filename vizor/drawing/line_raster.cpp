#include "vizor/drawing/line_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vizor {
namespace {

// Walks the longer axis. `major0` steps by `majorSign` for `length` pixels; the minor offset of
// step k is floor((2 k minorLength + length) / (2 length)) in the direction `minorSign`.
// Only the steps whose major coordinate lies in [0, majorSize) are visited.
template <bool kXMajor>
void Walk(const Raster& raster, std::int64_t major0, std::int64_t minor0, std::int64_t length,
          std::int64_t minorLength, int majorSign, int minorSign, std::int64_t majorSize,
          std::int64_t minorSize, std::uint32_t pixel) {
  std::int64_t kBegin = 0;
  std::int64_t kEnd = length;
  if (majorSign > 0) {
    kBegin = std::max<std::int64_t>(kBegin, -major0);
    kEnd = std::min<std::int64_t>(kEnd, majorSize - major0);
  } else {
    kBegin = std::max<std::int64_t>(kBegin, major0 - majorSize + 1);
    kEnd = std::min<std::int64_t>(kEnd, major0 + 1);
  }
  if (kBegin >= kEnd) return;
  const std::int64_t twoLength = 2 * length;
  const std::int64_t twoMinor = 2 * minorLength;
  const std::int64_t start = 2 * kBegin * minorLength + length;
  std::int64_t offset = start / twoLength;
  std::int64_t rest = start % twoLength;
  std::int64_t major = major0 + kBegin * majorSign;
  for (std::int64_t k = kBegin; k < kEnd; ++k) {
    const std::int64_t minor = minor0 + offset * minorSign;
    if (minor >= 0 && minor < minorSize) {
      if constexpr (kXMajor) {
        raster.bits[minor * raster.stride + major] = pixel;
      } else {
        raster.bits[major * raster.stride + minor] = pixel;
      }
    }
    major += majorSign;
    rest += twoMinor;
    if (rest >= twoLength) {
      rest -= twoLength;
      ++offset;
    }
  }
}

// Liang-Barsky: shortens the segment to the part within [-limit, limit] on both axes. False when
// no part of it lies there.
bool ClipToLimit(double& x0, double& y0, double& x1, double& y1, double limit) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 + limit, limit - x0, y0 + limit, limit - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  const double nx0 = x0 + t0 * dx;
  const double ny0 = y0 + t0 * dy;
  const double nx1 = x0 + t1 * dx;
  const double ny1 = y0 + t1 * dy;
  // Rounding may leave a coordinate a hair beyond the limit.
  x0 = std::clamp(nx0, -limit, limit);
  y0 = std::clamp(ny0, -limit, limit);
  x1 = std::clamp(nx1, -limit, limit);
  y1 = std::clamp(ny1, -limit, limit);
  return true;
}

}  // namespace

void DrawLine(const Raster& raster, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, std::uint32_t pixel) {
  // The line's pixels lie within the box of its ends: a box beside the image draws nothing.
  if ((x0 < 0 && x1 < 0) || (x0 >= raster.width && x1 >= raster.width) || (y0 < 0 && y1 < 0) ||
      (y0 >= raster.height && y1 >= raster.height)) {
    return;
  }
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  if (adx <= 1 && ady <= 1) {
    // One step at most: only the start pixel (also nothing for a zero-length line).
    if ((adx | ady) != 0 && x0 >= 0 && x0 < raster.width && y0 >= 0 && y0 < raster.height) {
      raster.bits[y0 * raster.stride + x0] = pixel;
    }
    return;
  }
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  if (adx >= ady) {
    Walk<true>(raster, x0, y0, adx, ady, sx, sy, raster.width, raster.height, pixel);
  } else {
    Walk<false>(raster, y0, x0, ady, adx, sy, sx, raster.height, raster.width, pixel);
  }
}

void DrawLineReal(const Raster& raster, double x0, double y0, double x1, double y1,
                  std::uint32_t pixel) {
  // A pixel column or row is negative exactly when the position is at or below -1 (truncation
  // toward zero); segments wholly on one side of the image cannot touch it.
  const double w = raster.width;
  const double h = raster.height;
  if ((x0 <= -1.0 && x1 <= -1.0) || (x0 >= w && x1 >= w) || (y0 <= -1.0 && y1 <= -1.0) ||
      (y0 >= h && y1 >= h)) {
    return;
  }
  const double limit = kCoordinateLimit;
  if (!(std::fabs(x0) < limit && std::fabs(y0) < limit && std::fabs(x1) < limit &&
        std::fabs(y1) < limit)) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
      return;
    }
    if (!ClipToLimit(x0, y0, x1, y1, limit)) return;
  }
  DrawLine(raster, static_cast<std::int64_t>(x0), static_cast<std::int64_t>(y0),
           static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1), pixel);
}

}  // namespace vizor
