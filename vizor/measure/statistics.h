#pragma once
// What the information dialog and vizor-calc measure on a loaded signal: the extremes with their
// times, the mean and the RMS, and for a one-variable signal its period from the crossings of
// its mean and the ratio of its successive peaks. Samples whose numbers are not finite (NaN,
// infinities) are left out and counted.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "vizor/store/tfunction.h"

namespace vizor {

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

/// A smallest or largest value: the sample, its index and (one-variable signals) its time.
struct Extreme {
  double Value = kNoValue;
  std::int32_t Index = -1;
  double Time = kNoValue;
};

/// The statistics of one coordinate over the samples taken.
struct CoordinateStatistics {
  Extreme Min;  ///< the first sample of the smallest value
  Extreme Max;  ///< the first sample of the largest value
  double Mean = kNoValue;
  double Rms = kNoValue;  ///< the root of the mean square
};

struct SignalStatistics {
  bool TwoVariable = false;
  std::int32_t Count = 0;  ///< samples held
  std::int32_t Used =
      0;  ///< samples taken: those whose numbers (time and value, X and Y) are finite
  CoordinateStatistics Y;  ///< the value (one-variable), Y (pairs)
  CoordinateStatistics X;  ///< pairs only
  // One-variable signals only:
  std::int32_t Crossings = 0;   ///< rising crossings of the mean (below it, then above it)
  double Period = kNoValue;     ///< mean time between rising crossings, when there are two or more
  double Frequency = kNoValue;  ///< 1 / Period
  std::int32_t Peaks = 0;  ///< peaks: the top of every stretch above the mean between two crossings
  double PeakRatio = kNoValue;  ///< mean ratio of each peak to the one before, when two or more
};

/// Measures `function`. Crossing times are taken on the straight line between the last sample on
/// one side of the mean and the first on the other; a peak's value is the top of the parabola
/// through the
/// stretch's largest sample and its two neighbours. Peaks are compared as they are (the
/// oscillation is taken to swing about 0): PeakRatio is (last peak / first peak)^(1 / (peaks - 1)),
/// the decrement e^(-zeta w T) of a damped oscillation, when both peaks have one sign.
SignalStatistics Statistics(const TFunction& function);

/// The statistics as the information dialog shows them: caption and text, numbers with
/// `decimalSeparator`.
std::vector<std::pair<std::string, std::string>> StatisticsRows(const SignalStatistics& statistics,
                                                                char decimalSeparator);

/// A measured number for people: 7 significant digits with `decimalSeparator`; "—" for NaN.
std::string MeasuredText(double value, char decimalSeparator);

}  // namespace vizor
