/*
 * Finds samples by time with a binary search and interpolates between them. NearestSample chooses
 * between the sample SampleAtOrBefore returns and its successor, while ValueBetweenSamples
 * remembers its last index and falls back on the same search. Everything relies on sample times
 * that never fall; only the first and last are checked for being finite. ValueBetweenSamples keeps
 * a reference and reads the time bounds once, so the signal must outlive it and keep its times.
 */
#include "vizor/measure/sample_search.h"

#include <cmath>
#include <limits>

namespace vizor {

bool HasSampleTimes(const TFunction& function) {
  const std::int32_t n = function.Count();
  return !function.TwoVariable && n > 0 && std::isfinite(function.Sample(0).X) &&
         std::isfinite(function.Sample(n - 1).X);
}

std::int32_t SampleAtOrBefore(const TFunction& function, double t) {
  // The negated comparison also turns away a NaN `t`.
  if (!HasSampleTimes(function) || !(t >= function.Sample(0).X)) return -1;
  // The first sample after t, among 1 ... Count.
  std::int32_t low = 1;
  std::int32_t high = function.Count();
  // Samples below `low` are at or before t. For times 0, 1, 1, 2 and t = 1 the search ends with
  // low = 3 and returns 2, the later of the equal times.
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (function.Sample(middle).X <= t)
      low = middle + 1;
    else
      high = middle;
  }
  return low - 1;
}

std::int32_t NearestSample(const TFunction& function, double t) {
  if (!HasSampleTimes(function)) return -1;
  const std::int32_t before = SampleAtOrBefore(function, t);
  if (before < 0) return 0;
  if (before + 1 >= function.Count()) return before;
  const double toBefore = t - function.Sample(before).X;
  const double toAfter = function.Sample(before + 1).X - t;
  // The strict comparison gives a tie to the earlier sample.
  return toAfter < toBefore ? before + 1 : before;
}

ValueBetweenSamples::ValueBetweenSamples(const TFunction& function)
    : function_(function), times_(HasSampleTimes(function)) {
  if (!times_) return;
  first_ = function.Sample(0).X;
  last_ = function.Sample(function.Count() - 1).X;
}

double ValueBetweenSamples::At(double t) {
  if (!times_ || !(t >= first_) || !(t <= last_)) return std::numeric_limits<double>::quiet_NaN();
  const std::int32_t n = function_.Count();
  // `t` is not before the first sample here, so the search cannot return -1 and at_ stays a valid
  // index.
  if (t < function_.Sample(at_).X) at_ = SampleAtOrBefore(function_, t);
  // Usually the next sample or the one after: a few steps forward, else a search.
  for (int step = 0; at_ + 1 < n && function_.Sample(at_ + 1).X <= t; ++step) {
    if (step == 4) {
      at_ = SampleAtOrBefore(function_, t);
      break;
    }
    ++at_;
  }
  const TSample& before = function_.Sample(at_);
  // At a sample's own time the next sample is not looked at, so a NaN there does no harm.
  if (t == before.X || at_ + 1 >= n) return before.Y;
  const TSample& after = function_.Sample(at_ + 1);
  // Times too close to tell apart give the earlier sample.
  if (!(after.X > before.X)) return before.Y;
  // Between (1, 10) and (3, 20), t = 1.5 gives a share of 0.25 and the value 12.5.
  const double share = (t - before.X) / (static_cast<double>(after.X) - before.X);
  return before.Y + share * (static_cast<double>(after.Y) - before.Y);
}

}  // namespace vizor
