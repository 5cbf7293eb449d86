#pragma once
// A one-variable signal's samples found by time. Its sample times never fall, so a binary search
// finds the sample at or before a time, and a walk forward serves a run of rising times.

#include <cstdint>

#include "vizor/store/tfunction.h"

namespace vizor {

/// True when the samples carry times: a one-variable signal with samples whose first and last
/// times are numbers.
bool HasSampleTimes(const TFunction& function);

/// The last sample at or before `t`; -1 when `t` lies before the first sample or the signal has
/// no sample times.
std::int32_t SampleAtOrBefore(const TFunction& function, double t);

/// The sample whose time is nearest `t` (the earlier of two as near); -1 without sample times.
std::int32_t NearestSample(const TFunction& function, double t);

/// The value of a one-variable signal at any time of its span, by straight lines between its
/// samples: a sample's own value at its own time. Rising times walk forward from the last
/// place; a time before it is searched afresh.
class ValueBetweenSamples {
 public:
  explicit ValueBetweenSamples(const TFunction& function);
  /// NaN outside the first ... last sample time, and where a neighbouring sample is not a number.
  double At(double t);

 private:
  const TFunction& function_;
  bool times_ = false;   ///< HasSampleTimes(function_)
  double first_ = 0.0;   ///< the first sample's time
  double last_ = 0.0;    ///< the last sample's time
  std::int32_t at_ = 0;  ///< the sample at or before the last time asked
};

}  // namespace vizor
