#include "vizor/store/tfunction.h"

#include <cmath>

namespace vizor {

void TFunction::NewBlock() { blocks_[count_ / kBlockSize].reset(new TSampleBlock); }

SignalBounds Bounds(const TFunction& function) {
  SignalBounds bounds;
  const std::int32_t count = function.Count();
  for (std::int32_t k = 0; k * kBlockSize < count; ++k) {
    const TSampleBlock& block = *function.Block(k);
    const std::int32_t n = std::min(kBlockSize, count - k * kBlockSize);
    for (std::int32_t i = 0; i < n; ++i) {
      const TSample& s = block[i];
      // No window edge can lie at a NaN or an infinity.
      if (!std::isfinite(s.X) || !std::isfinite(s.Y)) continue;
      if (!bounds.valid) {
        bounds = {true, s.X, s.X, s.Y, s.Y};
        continue;
      }
      if (s.X < bounds.MinX) bounds.MinX = s.X;
      if (s.X > bounds.MaxX) bounds.MaxX = s.X;
      if (s.Y < bounds.MinY) bounds.MinY = s.Y;
      if (s.Y > bounds.MaxY) bounds.MaxY = s.Y;
    }
  }
  return bounds;
}

}  // namespace vizor
