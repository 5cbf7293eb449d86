/*
 * Measures a signal and words the result as caption and text rows. Statistics gathers extremes and
 * sums over the finite samples in one pass; a one-variable signal then gets a second pass in
 * MeasureOscillation, because crossings and peaks are judged against the finished mean.
 * StatisticsRows works from the resulting struct alone. A quantity that could not be measured
 * stays NaN all the way through and is shown as a dash.
 */
#include "vizor/measure/statistics.h"

#include <cmath>

#include "signal/number_text.h"

namespace vizor {
namespace {

bool Taken(const TSample& sample) { return std::isfinite(sample.X) && std::isfinite(sample.Y); }

// Calls `visit(index, sample)` for every sample in order, block by block.
template <typename Visit>
void ForEachSample(const TFunction& function, const Visit& visit) {
  const std::int32_t n = function.Count();
  for (std::int32_t first = 0; first < n; first += kBlockSize) {
    const TSampleBlock& block = *function.Block(first / kBlockSize);
    // The last block may be only partly filled, so the count stops at the samples held.
    const std::int32_t count = n - first < kBlockSize ? n - first : kBlockSize;
    for (std::int32_t k = 0; k < count; ++k) visit(first + k, block[k]);
  }
}

struct Sums {
  double sum = 0.0;
  double squares = 0.0;
};

void Take(CoordinateStatistics& statistics, Sums& sums, double value, std::int32_t index,
          double time) {
  // A negative index means nothing has been taken yet. The test is needed because the starting
  // value is NaN, and no comparison with NaN is true. Strict comparisons keep the first of equal
  // extremes.
  if (statistics.Min.Index < 0 || value < statistics.Min.Value)
    statistics.Min = {value, index, time};
  if (statistics.Max.Index < 0 || value > statistics.Max.Value)
    statistics.Max = {value, index, time};
  sums.sum += value;
  sums.squares += value * value;
}

// `used` must not be zero; Statistics returns before this call when no sample was taken. The
// values 1 and 7 give a mean of 4 and an RMS of sqrt(50 / 2) = 5.
void Finish(CoordinateStatistics& statistics, const Sums& sums, std::int32_t used) {
  statistics.Mean = sums.sum / used;
  statistics.Rms = std::sqrt(sums.squares / used);
}

// The top of the parabola through the largest sample of a stretch and its two neighbours; the
// sample itself where a neighbour is missing or not a number.
double PeakValue(const TFunction& function, std::int32_t top) {
  const double middle = function.Sample(top).Y;
  if (top < 1 || top + 1 >= function.Count()) return middle;
  const TSample& before = function.Sample(top - 1);
  const TSample& after = function.Sample(top + 1);
  if (!Taken(before) || !Taken(after)) return middle;
  const double curvature = before.Y - 2.0 * middle + after.Y;
  // Three values on a line, or equal ones, have no top, and a zero curvature would divide by zero
  // below.
  if (!(curvature < 0.0)) return middle;
  const double slope = static_cast<double>(after.Y) - before.Y;
  // The formula treats the three samples as evenly spaced in time. For 2, 4, 4 the curvature is -2
  // and the slope 2, so the top is 4 + 4 / 16 = 4.25.
  return middle - slope * slope / (8.0 * curvature);
}

// The first and the last of a run of crossings the same way, and how many.
struct CrossingRun {
  std::int32_t count = 0;
  double first = kNoValue;
  double last = kNoValue;

  void Add(double time) {
    if (count++ == 0) first = time;
    last = time;
  }
};

// The crossings of the mean and the peaks of the stretches above it.
void MeasureOscillation(const TFunction& function, SignalStatistics& statistics) {
  const double mean = statistics.Y.Mean;
  int side = 0;            // where the last sample off the mean lay: -1 below, +1 above
  std::int32_t last = -1;  // that sample
  bool stretch = false;    // above the mean since a rising crossing
  std::int32_t top = -1;   // the largest sample of that stretch
  CrossingRun rising;
  CrossingRun falling;
  double firstPeak = kNoValue;
  double lastPeak = kNoValue;
  ForEachSample(function, [&](std::int32_t i, const TSample& sample) {
    if (!Taken(sample)) return;
    const double off = sample.Y - mean;
    // The side is left as it was, so touching the mean and turning back is no crossing. Going from
    // -1 through 0 to 1 at times 0, 1, 2 about a mean of 0 is one crossing, placed at time 1 on
    // the line between the outer samples.
    if (off == 0.0) return;  // on the mean: neither side
    const int now = off > 0.0 ? 1 : -1;
    // The first sample off the mean has no earlier side to cross from.
    if (side != 0 && now != side) {
      const TSample& before = function.Sample(last);
      const double share = (mean - before.Y) / (static_cast<double>(sample.Y) - before.Y);
      const double crossing = before.X + share * (static_cast<double>(sample.X) - before.X);
      (now == 1 ? rising : falling).Add(crossing);
    }
    // A stretch opens only on a rising crossing and yields a peak only on the falling one after
    // it. A signal that starts or ends above the mean therefore adds no peak for that cut part,
    // whose true top may lie outside the record.
    if (side == -1 && now == 1) {
      stretch = true;
      top = i;
    } else if (side == 1 && now == -1) {
      if (stretch) {
        const double peak = PeakValue(function, top);
        if (statistics.Peaks++ == 0) firstPeak = peak;
        lastPeak = peak;
      }
      stretch = false;
    } else if (now == 1 && stretch && sample.Y > function.Sample(top).Y) {
      top = i;
    }
    side = now;
    last = i;
  });
  // Crossings in both directions are counted together here.
  statistics.Crossings = rising.count + falling.count;
  double spans = 0.0;
  std::int32_t periods = 0;
  // Rising and falling crossings are spanned apart, since the times above and below the mean may
  // differ. A run of n crossings covers n - 1 periods, so a single crossing tells nothing. Rising
  // at 1, 3, 5 and falling at 2, 4 give spans 4 + 2 over 2 + 1 periods: a period of 2.
  for (const CrossingRun* run : {&rising, &falling}) {
    if (run->count < 2) continue;
    spans += run->last - run->first;
    periods += run->count - 1;
  }
  if (periods > 0) {
    statistics.Period = spans / periods;
    if (statistics.Period > 0.0) statistics.Frequency = 1.0 / statistics.Period;
  }
  // Both comparisons fail for NaN, so a signal without peaks is passed over. One sign keeps the
  // ratio positive, as a fractional power of a negative number is NaN, and rules out a zero
  // divisor.
  const bool oneSign = (firstPeak > 0.0 && lastPeak > 0.0) || (firstPeak < 0.0 && lastPeak < 0.0);
  // The ratios between successive peaks multiply to last / first, so the peaks in between are not
  // needed. Peaks 8, 4, 2 give (2 / 8)^(1 / 2) = 0.5.
  if (statistics.Peaks >= 2 && oneSign)
    statistics.PeakRatio = std::pow(lastPeak / firstPeak, 1.0 / (statistics.Peaks - 1));
}

std::string Count(std::int32_t n) { return std::to_string(n); }

}  // namespace

SignalStatistics Statistics(const TFunction& function) {
  SignalStatistics statistics;
  statistics.TwoVariable = function.TwoVariable;
  statistics.Count = function.Count();
  Sums x;
  Sums y;
  const bool pairs = function.TwoVariable;
  ForEachSample(function, [&](std::int32_t i, const TSample& sample) {
    if (!Taken(sample)) return;
    ++statistics.Used;
    const double time = pairs ? kNoValue : sample.X;
    Take(statistics.Y, y, sample.Y, i, time);
    if (pairs) Take(statistics.X, x, sample.X, i, kNoValue);
  });
  // With nothing taken, the defaults stand: NaN values and indexes of -1.
  if (statistics.Used == 0) return statistics;
  // Y must be finished first, because MeasureOscillation reads its mean.
  Finish(statistics.Y, y, statistics.Used);
  if (pairs)
    Finish(statistics.X, x, statistics.Used);
  else
    MeasureOscillation(function, statistics);
  return statistics;
}

std::string MeasuredText(double value, char decimalSeparator) {
  if (std::isnan(value)) return "—";
  return signalfile::SystemNumberText(value, decimalSeparator, 7);
}

std::vector<std::pair<std::string, std::string>> StatisticsRows(const SignalStatistics& statistics,
                                                                char decimalSeparator) {
  auto number = [decimalSeparator](double value) { return MeasuredText(value, decimalSeparator); };
  std::vector<std::pair<std::string, std::string>> rows;
  std::string count = Count(statistics.Count);
  if (statistics.Used < statistics.Count)
    count += " (не учтены не числа: " + Count(statistics.Count - statistics.Used) + ")";
  rows.emplace_back("Отсчётов:", count);
  const bool none = statistics.Used == 0;
  // Without the `none` case a signal with no finite samples would show the index -1.
  auto extreme = [&](const Extreme& e) {
    if (none) return std::string("—");
    if (statistics.TwoVariable) return number(e.Value) + " (отсчёт № " + Count(e.Index) + ")";
    return number(e.Value) + " при t = " + number(e.Time) + " с";
  };
  // `name` carries its own leading space, so " X" and the empty name both join the caption without
  // a stray gap.
  auto coordinate = [&](const CoordinateStatistics& c, const std::string& name) {
    rows.emplace_back("Минимум" + name + ":", extreme(c.Min));
    rows.emplace_back("Максимум" + name + ":", extreme(c.Max));
    rows.emplace_back("Среднее" + name + ":", number(c.Mean));
    rows.emplace_back("Среднеквадратичное" + name + ":", number(c.Rms));
  };
  if (statistics.TwoVariable) {
    coordinate(statistics.X, " X");
    coordinate(statistics.Y, " Y");
    return rows;
  }
  coordinate(statistics.Y, "");
  const std::string crossings = "пересечений среднего: " + Count(statistics.Crossings);
  // The number of crossings is shown even without a period, so that the reader sees why there is
  // none.
  if (std::isnan(statistics.Period)) {
    rows.emplace_back("Период:", "— (" + crossings + ")");
    rows.emplace_back("Частота:", "—");
  } else {
    rows.emplace_back("Период:", number(statistics.Period) + " с (" + crossings + ")");
    rows.emplace_back("Частота:", number(statistics.Frequency) + " Гц");
  }
  const std::string peaks = "пиков: " + Count(statistics.Peaks);
  if (std::isnan(statistics.PeakRatio))
    rows.emplace_back("Отношение пиков:", "— (" + peaks + ")");
  else
    rows.emplace_back("Отношение пиков:", number(statistics.PeakRatio) + " (" + peaks + ")");
  return rows;
}

}  // namespace vizor
