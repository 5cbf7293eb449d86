// The answers of the labs' READMEs. Each README ends with "## Задания" (what to measure with the
// oscilloscope) and "## Ответы" for the teacher, whose bold texts are the answers. Here every
// answer is computed from the lab's exact solution (or, for the chaotic circuit, from its
// reference and the bound of the method), written as the README writes it, and the list must be
// exactly the README's bold texts, in order. Then each task is done as a student does it, on the
// lab's run, with the oscilloscope's own code (vizor/measure: the information dialog's statistics,
// the cursors, the sum, the difference and the phase plane), and the value measured must lie
// within the run's bound of the answer: the bound of the run's samples (lab_models.h) carried
// through the measurement, as each check below derives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orbalis/core/scheme_files.h"
#include "tests/examples/lab_models.h"
#include "tests/examples/lab_runs.h"
#include "tests/support/recording_errors.h"
#include "tests/support/temp_dir.h"
#include "vizor/measure/combine.h"
#include "vizor/measure/cursors.h"
#include "vizor/measure/statistics.h"
#include "vizor/store/load_signal_file.h"

namespace {

namespace fs = std::filesystem;
using namespace labtest;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using vizor::TFunction;

// ---- Texts ------------------------------------------------------------------------------------

/// `value` with `decimals` decimals and a decimal comma, a minus sign "−" before a negative one.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value));
  std::string shown = text;
  for (char& c : shown) {
    if (c == '.') c = ',';
  }
  const bool negative = value < 0 && shown.find_first_not_of("0,") != std::string::npos;
  return negative ? "−" + shown : shown;
}

/// The bold texts of the README's last section "## Ответы", in order.
std::vector<std::string> ReadmeAnswers(const std::string& readme) {
  std::vector<std::string> answers;
  const std::size_t section = readme.find("\n## Ответы\n");
  if (section == std::string::npos) return answers;
  const std::string text = readme.substr(section);
  for (std::size_t open = text.find("**"); open != std::string::npos;) {
    const std::size_t close = text.find("**", open + 2);
    if (close == std::string::npos) break;
    answers.push_back(text.substr(open + 2, close - open - 2));
    open = text.find("**", close + 2);
  }
  return answers;
}

// ---- A measured trace: a file as the oscilloscope loads it, with what the test knows of it ------

struct Trace {
  std::unique_ptr<TFunction> function;
  std::vector<double> exact;  ///< the exact value at each sample
  std::vector<double> bound;  ///< how far the sample may lie from it
  double step = 0;            ///< between samples
};

std::unique_ptr<TFunction> Load(const fs::path& file) {
  auto function = std::make_unique<TFunction>();
  testsupport::RecordingErrors errors;
  EXPECT_TRUE(vizor::LoadSignalFile(*function, file.string(), nullptr, errors)) << file;
  EXPECT_TRUE(errors.messages.empty()) << file << ": " << errors.messages.front();
  return function;
}

/// A trace whose sample k belongs to the time start + k / Freq, with `exact` and `bound` there.
Trace Known(std::unique_ptr<TFunction> function, const std::function<double(double)>& exact,
            const std::function<double(double)>& bound) {
  Trace trace;
  trace.step = 1.0 / function->Freq;
  for (std::int32_t k = 0; k < function->Count(); ++k) {
    const double t = function->StartTime + k * trace.step;
    trace.exact.push_back(exact(t));
    trace.bound.push_back(bound(t));
  }
  trace.function = std::move(function);
  return trace;
}

/// The watch file of a scheme run in `folder`, with its solution and bound (lab_models.h).
Trace Watch(const fs::path& folder, const std::string& scheme, int watch) {
  const Lab& lab = FindLab(scheme);
  const WatchSolution& solution = FindWatch(lab, watch);
  const double h = SchemeTimes((folder / (scheme + ".skm")).string()).step;
  return Known(Load(folder / (scheme + "-" + std::to_string(watch) + ".dbn")), solution.exact,
               [&](double t) { return SampleBound(solution, t, h); });
}

/// The same samples as a signal of their own, as the oscilloscope would hold the exact solution:
/// its statistics are what the measures give on the exact samples.
std::unique_ptr<TFunction> ExactSignal(const Trace& trace) {
  auto function = std::make_unique<TFunction>();
  function->Freq = trace.function->Freq;
  function->StartTime = trace.function->StartTime;
  for (std::int32_t k = 0; k < trace.function->Count(); ++k)
    function->Append(trace.function->Sample(k).X,
                     static_cast<float>(trace.exact[static_cast<std::size_t>(k)]));
  return function;
}

std::string Numbers(double measured, double answer, double lo, double hi) {
  std::ostringstream text;
  text.precision(9);
  text << "measured " << measured << ", answer " << answer << ", allowed " << lo << " ... " << hi;
  return text.str();
}

// ---- The measures and what the run's bound allows of them ---------------------------------------

// The largest (or smallest) sample of samples from ... to: run = exact + error with |error| <=
// bound at every sample, so it lies between the largest of exact - bound and the largest of
// exact + bound. The answer is the extreme of the exact solution (of its idealisation: `extra`
// bounds how far the exact solution may depart from it, the free oscillation under a steady
// one): the exact samples may not pass it, and fall short of it by no more than the sampling of
// a smooth top allows, curvature times D^2 / 8 (the curvature from the samples' second
// differences there, with a quarter more for its change over the step).
AssertionResult ExtremeValue(const Trace& trace, double measured, bool largest, double answer,
                             double extra = 0, std::size_t from = 0) {
  const double sign = largest ? 1.0 : -1.0;
  double lo = -std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  std::size_t top = from;
  for (std::size_t k = from; k < trace.exact.size(); ++k) {
    lo = std::max(lo, sign * trace.exact[k] - trace.bound[k]);
    hi = std::max(hi, sign * trace.exact[k] + trace.bound[k]);
    if (sign * trace.exact[k] > sign * trace.exact[top]) top = k;
  }
  if (!(sign * measured >= lo && sign * measured <= hi))
    return AssertionFailure() << "extreme "
                              << Numbers(measured, answer, sign * (largest ? lo : hi),
                                         sign * (largest ? hi : lo));
  const std::vector<double>& f = trace.exact;
  double sampling = 0;
  if (top > from && top + 1 < f.size())
    sampling = 1.25 * std::abs(f[top - 1] - 2 * f[top] + f[top + 1]) / 8;
  const double shortfall = sign * (answer - f[top]);
  if (shortfall >= -extra - 1e-9 && shortfall <= sampling + extra + 1e-9) return AssertionSuccess();
  return AssertionFailure() << "the exact samples' extreme " << f[top]
                            << " does not fit the answer " << answer << " (sampling " << sampling
                            << ", beside it " << extra << ")";
}

// The time of that sample: one whose exact value may, within its bound, reach the best the run
// must have there. The answer's time lies among those samples.
AssertionResult ExtremeTime(const Trace& trace, double measuredTime, bool largest, double answer) {
  const double sign = largest ? 1.0 : -1.0;
  double must = -std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < trace.exact.size(); ++k)
    must = std::max(must, sign * trace.exact[k] - trace.bound[k]);
  double first = std::numeric_limits<double>::infinity();
  double last = -first;
  for (std::size_t k = 0; k < trace.exact.size(); ++k) {
    if (sign * trace.exact[k] + trace.bound[k] < must) continue;
    const double t = trace.function->StartTime + static_cast<double>(k) * trace.step;
    first = std::min(first, t);
    last = std::max(last, t);
  }
  const auto k = static_cast<std::size_t>(
      std::lround((measuredTime - trace.function->StartTime) / trace.step));
  if (!(k < trace.exact.size() && sign * trace.exact[k] + trace.bound[k] >= must))
    return AssertionFailure() << "the extreme at t = " << measuredTime
                              << " cannot be the run's: its exact value is too far from the top";
  if (answer >= first - trace.step && answer <= last + trace.step) return AssertionSuccess();
  return AssertionFailure() << "the answer " << answer << " lies outside the samples " << first
                            << " ... " << last << " that may hold the run's extreme";
}
// The cursor moved sample by sample from `from` to the first sample at or past `level` (rising:
// at or above it; falling: at or below), as a student finds where a trace reaches a level.
double CursorWalk(const TFunction& function, double from, double level, bool rising) {
  vizor::CursorPair cursors;
  cursors.MoveTo(1, from);
  cursors.SnapToSample(function);
  for (;;) {
    const vizor::CursorValue at = vizor::ValueAtCursor(function, cursors.Position(1));
    if (at.found && (rising ? at.value >= level : at.value <= level)) return cursors.Position(1);
    const double before = cursors.Position(1);
    cursors.MoveBySamples(function, 1);
    if (cursors.Position(1) == before) return std::numeric_limits<double>::quiet_NaN();
  }
}

// The run cannot reach the level before the first sample whose exact value may, within its
// bound, reach it, and must have reached it by the first sample whose exact value is past it by
// more than its bound; the exact crossing lies there too.
AssertionResult Crossing(const Trace& trace, double measuredTime, double level, bool rising,
                         double from, double answer) {
  const double sign = rising ? 1.0 : -1.0;
  const auto first =
      static_cast<std::size_t>(std::lround((from - trace.function->StartTime) / trace.step));
  double earliest = std::numeric_limits<double>::quiet_NaN();
  double latest = std::numeric_limits<double>::infinity();
  for (std::size_t k = first; k < trace.exact.size(); ++k) {
    const double t = trace.function->StartTime + static_cast<double>(k) * trace.step;
    if (std::isnan(earliest) && sign * (trace.exact[k] - level) + trace.bound[k] >= 0) earliest = t;
    if (sign * (trace.exact[k] - level) - trace.bound[k] >= 0) {
      latest = t;
      break;
    }
  }
  if (!(measuredTime >= earliest - 1e-6 && measuredTime <= latest + 1e-6))
    return AssertionFailure() << "crossing " << Numbers(measuredTime, answer, earliest, latest);
  if (answer >= earliest - trace.step && answer <= latest) return AssertionSuccess();
  return AssertionFailure() << "the exact crossing " << answer << " lies outside " << earliest
                            << " ... " << latest;
}

// The value the cursor reads at time t: the sample there, within its bound of the exact value;
// the answer is that exact value (or within `extra` of it).
AssertionResult ValueAt(const Trace& trace, double t, double measured, double answer,
                        double extra = 0) {
  const auto k =
      static_cast<std::size_t>(std::lround((t - trace.function->StartTime) / trace.step));
  const double lo = trace.exact[k] - trace.bound[k];
  const double hi = trace.exact[k] + trace.bound[k];
  if (!(measured >= lo && measured <= hi))
    return AssertionFailure() << "value at " << t << ": " << Numbers(measured, answer, lo, hi);
  if (std::abs(answer - trace.exact[k]) <= extra + 1e-9) return AssertionSuccess();
  return AssertionFailure() << "the answer " << answer << " is not the exact " << trace.exact[k];
}
double CursorReading(const TFunction& function, double t) {
  vizor::CursorPair cursors;
  cursors.MoveTo(1, t);
  cursors.SnapToSample(function);
  return vizor::ValueAtCursor(function, cursors.Position(1)).value;
}

// The period from the crossings of the mean (statistics.h): each crossing time is interpolated
// between the samples k and k+1 on either side, t = t_k + D (m - r_k) / (r_{k+1} - r_k). With the
// samples and the mean (a mean of samples) each off by at most b, numerator and denominator move
// by at most 2b each, so the time by at most 4 b D / (w - 2b), w = |f_{k+1} - f_k| (the smallest
// of the interval and its neighbours, where the crossing may move). The period is the sum of the
// first-to-last spans of each direction over the number of periods: it moves by at most
// 2 delta per direction counted over that number. The same measure on the exact samples gives
// the answer to the digits the README shows (`decimals`): the sampling and the trace's ends
// change it by less.
struct PeriodAllowance {
  double measuredOnExact = 0;
  double shift = 0;
  std::int32_t crossings = 0;
  bool usable = true;
};

PeriodAllowance PeriodShift(const Trace& trace) {
  PeriodAllowance allowance;
  const auto exact = ExactSignal(trace);
  const vizor::SignalStatistics statistics = vizor::Statistics(*exact);
  allowance.measuredOnExact = statistics.Period;
  allowance.crossings = statistics.Crossings;
  const double mean = statistics.Y.Mean;
  const double b = *std::max_element(trace.bound.begin(), trace.bound.end());
  const std::vector<double>& f = trace.exact;
  int rising = 0;
  int falling = 0;
  double delta = 0;
  for (std::size_t k = 0; k + 1 < f.size(); ++k) {
    if ((f[k] - mean) * (f[k + 1] - mean) >= 0) continue;
    (f[k + 1] > f[k] ? rising : falling) += 1;
    double w = std::abs(f[k + 1] - f[k]);
    if (k > 0) w = std::min(w, std::abs(f[k] - f[k - 1]));
    if (k + 2 < f.size()) w = std::min(w, std::abs(f[k + 2] - f[k + 1]));
    if (w <= 4 * b) allowance.usable = false;
    delta = std::max(delta, 4 * b * trace.step / (w - 2 * b));
  }
  const int directions = (rising >= 2 ? 1 : 0) + (falling >= 2 ? 1 : 0);
  const int periods = std::max(rising - 1, 0) + std::max(falling - 1, 0);
  allowance.shift = periods > 0 ? 2 * delta * directions / periods : 0;
  return allowance;
}

double Shown(int decimals) { return 0.5 * std::pow(10.0, -decimals); }

AssertionResult Period(const Trace& trace, double answer, int decimals) {
  const PeriodAllowance allowance = PeriodShift(trace);
  const vizor::SignalStatistics run = vizor::Statistics(*trace.function);
  if (!allowance.usable) return AssertionFailure() << "a crossing too flat for the bound";
  if (run.Crossings != allowance.crossings)
    return AssertionFailure() << run.Crossings << " crossings, the exact samples have "
                              << allowance.crossings;
  const double exact = allowance.measuredOnExact;
  if (!(std::abs(run.Period - exact) <= allowance.shift))
    return AssertionFailure() << "period "
                              << Numbers(run.Period, answer, exact - allowance.shift,
                                         exact + allowance.shift);
  if (std::abs(exact - answer) <= Shown(decimals)) return AssertionSuccess();
  return AssertionFailure() << "on the exact samples the period is " << exact << ", not " << answer;
}

AssertionResult Frequency(const Trace& trace, double answer, int decimals) {
  const PeriodAllowance allowance = PeriodShift(trace);
  const vizor::SignalStatistics run = vizor::Statistics(*trace.function);
  const double exact = allowance.measuredOnExact;
  const double lo = 1 / (exact + allowance.shift);
  const double hi = 1 / (exact - allowance.shift);
  if (!(run.Frequency >= lo && run.Frequency <= hi))
    return AssertionFailure() << "frequency " << Numbers(run.Frequency, answer, lo, hi);
  if (std::abs(1 / exact - answer) <= Shown(decimals)) return AssertionSuccess();
  return AssertionFailure() << "on the exact samples the frequency is " << 1 / exact << ", not "
                            << answer;
}

// The ratio of successive peaks, each the top of the parabola through a stretch's largest sample
// and its neighbours. Moving the three samples by at most b moves the parabola by at most 1.25 b
// over their span (the largest sum of the three Lagrange weights there), and so its top; where
// the run's largest sample is a neighbour of the exact one, its parabola's top differs from the
// exact one's by their spread on the exact samples. With the two peaks off by at most Delta, the
// ratio P2 / P1 moves by at most Delta (1 + ratio) / (P1 - Delta). The same measure on the exact
// samples gives the answer to the digits shown.
AssertionResult PeakRatio(const Trace& trace, const std::vector<double>& peakTimes, double answer,
                          int decimals) {
  const auto exact = ExactSignal(trace);
  const vizor::SignalStatistics onExact = vizor::Statistics(*exact);
  const vizor::SignalStatistics run = vizor::Statistics(*trace.function);
  if (run.Peaks != onExact.Peaks || onExact.Peaks != 2)
    return AssertionFailure() << run.Peaks << " peaks, the exact samples have " << onExact.Peaks;
  const double b = *std::max_element(trace.bound.begin(), trace.bound.end());
  const std::vector<double>& f = trace.exact;
  auto top = [&](std::size_t k) {
    const double curvature = f[k - 1] - 2 * f[k] + f[k + 1];
    const double slope = f[k + 1] - f[k - 1];
    return f[k] - slope * slope / (8 * curvature);
  };
  double delta = 0;
  double smallest = std::numeric_limits<double>::infinity();
  for (const double t : peakTimes) {
    const auto k = static_cast<std::size_t>(std::lround(t / trace.step));
    const double here = top(k);
    const double spread = std::max(std::abs(top(k - 1) - here), std::abs(top(k + 1) - here));
    delta = std::max(delta, 1.25 * b + spread);
    smallest = std::min(smallest, here);
  }
  const double ratio = onExact.PeakRatio;
  const double off = delta * (1 + ratio) / (smallest - delta);
  if (!(std::abs(run.PeakRatio - ratio) <= off))
    return AssertionFailure() << "peak ratio "
                              << Numbers(run.PeakRatio, answer, ratio - off, ratio + off);
  if (std::abs(ratio - answer) <= Shown(decimals)) return AssertionSuccess();
  return AssertionFailure() << "on the exact samples the ratio is " << ratio << ", not " << answer;
}

// ---- The labs' answers --------------------------------------------------------------------------

struct Answer {
  std::string text;
  std::function<AssertionResult()> measured;  ///< the task done on the run; null for a number
                                              ///< the README gives for comparison only
};

struct LabAnswers {
  const char* folder;
  /// The answers, computed, with their measures on the run in `folder` (the lab's files, its
  /// schemes run there).
  std::function<std::vector<Answer>(const fs::path& folder)> answers;
};

void PrintTo(const LabAnswers& lab, std::ostream* out) { *out << lab.folder; }

std::vector<Answer> HarmonicAnswers(const fs::path& folder) {
  // The generator's Cos(t) at 10 Hz over the run, as the task makes it.
  const testsupport::ProcessOutcome cosine = RunIn(
      folder, ZEL_GEN_PATH,
      {"--remark", "cos t", "--freq", "10", "--start", "0", "--end", "10.05", "Cos(t)", "cos.dbn"});
  EXPECT_EQ(cosine.exitCode, 0) << cosine.errors;
  auto x = std::make_shared<Trace>(Watch(folder, "harmonic", 1));
  const double period = 2 * kPi;
  // x - cos t: the method's bound of x and the generator's error of its cosine (the clock and
  // the rounding), and the roundings of both samples and of the difference.
  const double h = SchemeTimes((folder / "harmonic.skm").string()).step;
  double most = 0;
  for (long k = 0; k <= 100; ++k)
    most = std::max(
        most, OscillatorBound(0, false, k / 10.0, h) + ClockDrift(k, 10) + kUnit + 2 * Rounding(1));
  const double shown = std::ceil(most * 1e4) / 1e4;
  return {
      {"T = " + Fixed(period, 3) + " с", [x, period] { return Period(*x, period, 3); }},
      {"f = " + Fixed(1 / period, 4) + " Гц", [x, period] { return Frequency(*x, 1 / period, 4); }},
      {Fixed(shown, 4),
       [folder, shown] {
         const auto a = Load(folder / "harmonic-1.dbn");
         const auto b = Load(folder / "cos.dbn");
         const vizor::CombineResult difference =
             vizor::Combine(vizor::Combination::Difference, *a, 1, "x", *b, 2, "cos t");
         if (!difference.function) return AssertionFailure() << difference.refusal;
         const vizor::SignalStatistics s = vizor::Statistics(*difference.function);
         const double largest = std::max(std::abs(s.Y.Max.Value), std::abs(s.Y.Min.Value));
         if (largest <= shown && largest > 0.8 * shown) return AssertionSuccess();
         return AssertionFailure() << "|x - cos t| up to " << largest << ", the bound " << shown;
       }},
  };
}

std::vector<Answer> DampedAnswers(const fs::path& folder) {
  auto x = std::make_shared<Trace>(Watch(folder, "damped", 1));
  const double zeta = 0.2;
  const double w = std::sqrt(1 - zeta * zeta);
  const double dip = -std::exp(-zeta * kPi / w);
  const double when = kPi / w;
  const double ratio = std::exp(-2 * kPi * zeta / w);
  const auto s = std::make_shared<vizor::SignalStatistics>(vizor::Statistics(*x->function));
  return {
      {Fixed(dip, 4), [x, s, dip] { return ExtremeValue(*x, s->Y.Min.Value, false, dip); }},
      {"t = " + Fixed(when, 2) + " с",
       [x, s, when] { return ExtremeTime(*x, s->Y.Min.Time, false, when); }},
      {Fixed(ratio, 3),
       [x, w, ratio] {
         return PeakRatio(*x, {2 * kPi / w, 4 * kPi / w}, ratio, 3);
       }},
  };
}

std::vector<Answer> ExponentAnswers(const fs::path& folder) {
  auto decay = std::make_shared<Trace>(Watch(folder, "exponent", 1));
  auto growth = std::make_shared<Trace>(Watch(folder, "exponent", 2));
  const double half = std::log(2.0) / kRate;
  const double low = std::exp(-4 * kRate);
  const double high = std::exp(4 * kRate);
  return {
      {"t = " + Fixed(half, 2) + " с",
       [decay, half] {
         return Crossing(*decay, CursorWalk(*decay->function, 0, 0.5, false), 0.5, false, 0, half);
       }},
      {Fixed(low, 4),
       [decay, low] {
         return ExtremeValue(*decay, vizor::Statistics(*decay->function).Y.Min.Value, false, low);
       }},
      {Fixed(high, 3),
       [growth, high] {
         return ExtremeValue(*growth, vizor::Statistics(*growth->function).Y.Max.Value, true, high);
       }},
  };
}

std::vector<Answer> LimiterAnswers(const fs::path& folder) {
  auto limiter = std::make_shared<Trace>(Watch(folder, "limiter", 2));
  auto determinator = std::make_shared<Trace>(Watch(folder, "limiter", 3));
  return {
      {Fixed(-0.5, 1),
       [limiter] {
         return ExtremeValue(*limiter, vizor::Statistics(*limiter->function).Y.Min.Value, false,
                             -0.5);
       }},
      {Fixed(0.5, 1),
       [limiter] {
         return ExtremeValue(*limiter, vizor::Statistics(*limiter->function).Y.Max.Value, true,
                             0.5);
       }},
      {Fixed(-1, 0),
       [determinator] {
         return ExtremeValue(*determinator, vizor::Statistics(*determinator->function).Y.Min.Value,
                             false, -1);
       }},
      {"t = " + Fixed(1, 2) + " с",
       [limiter] {
         return Crossing(*limiter, CursorWalk(*limiter->function, 0, 0, true), 0, true, 0, 1);
       }},
  };
}

std::vector<Answer> ReplayAnswers(const fs::path& folder) {
  auto integral = std::make_shared<Trace>(Watch(folder, "replay", 2));
  const double top = 2 / kPi;
  return {
      {Fixed(top, 4),
       [integral, top] {
         return ExtremeValue(*integral, vizor::Statistics(*integral->function).Y.Max.Value, true,
                             top);
       }},
      {"T = " + Fixed(0.2, 3) + " с", [integral] { return Period(*integral, 0.2, 3); }},
  };
}

// The Lissajous figure's first tops: X = sin 3t at t = pi/6, Y = sin 2t at t = pi/4, the sample
// numbers at 100 Hz. The generator's samples are within a few units of 2^-24 of the curve
// (labs_test.cpp), far less than the step from the top to its neighbours.
std::vector<Answer> LissajousAnswers(const fs::path& folder) {
  auto figure = std::make_shared<std::unique_ptr<TFunction>>(Load(folder / "lissajous.dbn"));
  auto index = [figure](double c, bool x, double answer) -> AssertionResult {
    const vizor::SignalStatistics s = vizor::Statistics(**figure);
    const std::int32_t measured = x ? s.X.Max.Index : s.Y.Max.Index;
    // Every sample of the curve before the first top's neighbourhood, with the generator's error
    // of 1e-5 at most: the measured index must be one whose exact value can be the largest.
    double must = -1;
    for (int k = 0; k < 200; ++k) must = std::max(must, std::sin(c * k / 100.0) - 1e-5);
    if (std::sin(c * measured / 100.0) + 1e-5 >= must) return AssertionSuccess();
    return AssertionFailure() << "index " << measured << ", the top at " << answer;
  };
  const long xTop = std::lround(kPi / 6 * 100);
  const long yTop = std::lround(kPi / 4 * 100);
  return {
      {"№ " + std::to_string(xTop), [index] { return index(3, true, kPi / 6); }},
      {"№ " + std::to_string(yTop), [index] { return index(2, false, kPi / 4); }},
  };
}

std::vector<Answer> LagAnswers(const fs::path& folder) {
  auto x = std::make_shared<Trace>(Watch(folder, "lag", 2));
  const double level = 1 - std::exp(-1.0);
  const double at = 3 * kLagTime;
  const double value = 1 - std::exp(-at / kLagTime);
  return {
      {"τ = " + Fixed(kLagTime, 2) + " с",
       [x, level] {
         return Crossing(*x, CursorWalk(*x->function, 0, level, true), level, true, 0, kLagTime);
       }},
      {Fixed(value, 4),
       [x, at, value] { return ValueAt(*x, at, CursorReading(*x->function, at), value); }},
  };
}

// The steady amplitude: the difference of x and the window file (0 from 60 to 80 s) is x over
// those 20 s; its largest value is the largest sample there.
std::vector<Answer> ResonanceAnswers(const fs::path& folder) {
  std::vector<Answer> answers;
  const struct {
    const char* scheme;
    double drive;
  } runs[] = {{"omega05", 0.5}, {"omega1", 1.0}, {"omega2", 2.0}};
  for (const auto& run : runs) {
    auto x = std::make_shared<Trace>(Watch(folder, run.scheme, 1));
    const double amplitude = SteadyAmplitude(run.drive);
    // The free oscillation left of the start from rest, at most its amplitude times
    // e^{-zeta t} from 60 s on.
    const double transient = FreeAmplitude(run.drive) * std::exp(-kResonanceDamping * 60);
    answers.push_back({Fixed(amplitude, amplitude < 1 ? 4 : 3), [folder, x, amplitude, transient] {
                         const auto window = Load(folder / "window.dbn");
                         const vizor::CombineResult cut =
                             vizor::Combine(vizor::Combination::Difference, *x->function, 1, "x",
                                            *window, 2, "окно");
                         if (!cut.function) return AssertionFailure() << cut.refusal;
                         const auto first = static_cast<std::size_t>(std::lround(60 / x->step));
                         if (cut.function->Count() != 321) return AssertionFailure() << "span";
                         return ExtremeValue(*x, vizor::Statistics(*cut.function).Y.Max.Value, true,
                                             amplitude, transient, first);
                       }});
  }
  return answers;
}

std::vector<Answer> ChainAnswers(const fs::path& folder) {
  auto b = std::make_shared<Trace>(Watch(folder, "chain", 2));
  auto c = std::make_shared<Trace>(Watch(folder, "chain", 3));
  const double when = std::log(2.0) / 0.5;
  const double top = 2 * (std::exp(-0.5 * when) - std::exp(-when));
  const double end = 1 - std::exp(-10.0) - 2 * (std::exp(-5.0) - std::exp(-10.0));
  const auto s = std::make_shared<vizor::SignalStatistics>(vizor::Statistics(*b->function));
  return {
      {Fixed(top, 3), [b, s, top] { return ExtremeValue(*b, s->Y.Max.Value, true, top); }},
      {"t = " + Fixed(when, 2) + " с",
       [b, s, when] { return ExtremeTime(*b, s->Y.Max.Time, true, when); }},
      {Fixed(end, 4), [c, end] { return ValueAt(*c, 10, CursorReading(*c->function, 10), end); }},
  };
}

// The projectile's flight: y = 0 again at T (Newton's method on the exact y), the range x(T),
// the top where vy = 0, against the flight without drag from the same launch.
std::vector<Answer> ProjectileAnswers(const fs::path& folder) {
  auto x = std::make_shared<Trace>(Watch(folder, "projectile", 1));
  auto y = std::make_shared<Trace>(Watch(folder, "projectile", 2));
  const double rise = std::log(1 + kDrag * kLaunchSpeed / kGravity) / kDrag;
  const double height = ProjectileY(rise);
  double flight = 2 * rise;
  for (int i = 0; i < 50; ++i) {
    const double slope =
        (kLaunchSpeed + kGravity / kDrag) * std::exp(-kDrag * flight) - kGravity / kDrag;
    flight -= ProjectileY(flight) / slope;
  }
  const double range = ProjectileX(flight);
  const double freeRange = 2 * kLaunchSpeed * kLaunchSpeed / kGravity;
  const double freeHeight = kLaunchSpeed * kLaunchSpeed / (2 * kGravity);
  return {
      {"H = " + Fixed(height, 2) + " м",
       [folder, y, height] {
         const auto a = Load(folder / "projectile-1.dbn");
         const auto b = Load(folder / "projectile-2.dbn");
         const vizor::CombineResult plane =
             vizor::Combine(vizor::Combination::PhasePlane, *a, 1, "x", *b, 2, "y");
         if (!plane.function) return AssertionFailure() << plane.refusal;
         return ExtremeValue(*y, vizor::Statistics(*plane.function).Y.Max.Value, true, height);
       }},
      {"t = " + Fixed(rise, 2) + " с",
       [y, rise] {
         return ExtremeTime(*y, vizor::Statistics(*y->function).Y.Max.Time, true, rise);
       }},
      {"T = " + Fixed(flight, 2) + " с",
       [y, rise, flight] {
         return Crossing(*y, CursorWalk(*y->function, rise, 0, false), 0, false, rise, flight);
       }},
      {"L = " + Fixed(range, 2) + " м",
       [x, y, rise, flight, range] {
         // x read where the cursor stands on y's landing: within x's bound of the exact x at
         // that sample, which itself lies within the landing's range of samples.
         const double landing = CursorWalk(*y->function, rise, 0, false);
         const AssertionResult where = Crossing(*y, landing, 0, false, rise, flight);
         if (!where) return where;
         // The exact x at that sample is within the speed times the distance from the exact
         // landing of the range.
         const double speed = kLaunchSpeed * std::exp(-kDrag * std::min(landing, flight));
         return ValueAt(*x, landing, CursorReading(*x->function, landing), range,
                        speed * std::abs(landing - flight));
       }},
      {Fixed(freeRange, 2) + " м", nullptr},
      {Fixed(freeHeight, 2) + " м", nullptr},
  };
}

// Beats: the answers' exact samples are the sum of the sines at the instants the generator
// really took them (its clock, GeneratorTime), so that the sample errors are the roundings only:
// the single-precision argument (the constant 2*PI*f and its product with t) and the values.
Trace BeatsTrace(const fs::path& folder) {
  auto function = Load(folder / "beats-1.dbn");
  const double frequency = function->Freq;
  auto at = [frequency](double t) {
    const long j = std::lround(t * frequency);
    return GeneratorTime(j, frequency);
  };
  return Known(
      std::move(function),
      [at](double t) {
        const double clock = at(t);
        return std::sin(2 * kPi * 10 * clock) + std::sin(2 * kPi * 11 * clock);
      },
      [at](double t) {
        const double clock = at(t);
        return 3 * kUnit * 2 * kPi * (10 + 11) * (clock + 1e-5) + 3 * kUnit + Rounding(2);
      });
}

// A node where the swing is smallest: the local swing at a sample is the largest |sample| within
// half a carrier period (1 / 21 s) on either side; the node is the sample of the smallest local
// swing in [from, to]. Since each sample lies within its bound b of the exact one, so does each
// local swing, and the run's node is a sample whose exact local swing is within 2 max b of the
// exact smallest.
std::vector<double> LocalSwing(const std::vector<double>& values, std::size_t half) {
  std::vector<double> swing(values.size(), 0.0);
  for (std::size_t k = 0; k < values.size(); ++k) {
    for (std::size_t j = k > half ? k - half : 0; j <= std::min(values.size() - 1, k + half); ++j)
      swing[k] = std::max(swing[k], std::abs(values[j]));
  }
  return swing;
}

std::vector<Answer> BeatsAnswers(const fs::path& folder) {
  auto sum = std::make_shared<Trace>(BeatsTrace(folder));
  const double beat = 1.0 / (11 - 10);
  const double crossing = 1.0 / 11;
  return {
      {"T = " + Fixed(beat, 2) + " с",
       [sum, beat] {
         std::vector<double> run;
         for (std::int32_t k = 0; k < sum->function->Count(); ++k)
           run.push_back(sum->function->Sample(k).Y);
         const std::size_t half = static_cast<std::size_t>(std::lround(1 / 21.0 / sum->step));
         const std::vector<double> seen = LocalSwing(run, half);
         const std::vector<double> exact = LocalSwing(sum->exact, half);
         const double b = *std::max_element(sum->bound.begin(), sum->bound.end());
         double nodes[2];
         double allowed = 0;  // how far each node may lie from the exact one, summed
         for (int node = 0; node < 2; ++node) {
           const auto from = static_cast<std::size_t>(std::lround((0.25 + node) / sum->step));
           const auto to = static_cast<std::size_t>(std::lround((0.75 + node) / sum->step));
           const std::size_t measured = static_cast<std::size_t>(
               std::min_element(seen.begin() + from, seen.begin() + to) - seen.begin());
           const double least = *std::min_element(exact.begin() + from, exact.begin() + to);
           if (!(exact[measured] <= least + 2 * b))
             return AssertionFailure() << "node at sample " << measured;
           for (std::size_t k = from; k < to; ++k) {
             if (exact[k] <= least + 2 * b)
               allowed = std::max(
                   allowed, std::abs(static_cast<double>(k) * sum->step - (0.5 + node) * beat));
           }
           vizor::CursorPair cursors;
           cursors.MoveTo(1, static_cast<double>(measured) * sum->step);
           cursors.SnapToSample(*sum->function);
           nodes[node] = cursors.Position(1);
         }
         const double spacing = nodes[1] - nodes[0];
         if (std::abs(spacing - beat) <= 2 * allowed + sum->step) return AssertionSuccess();
         return AssertionFailure() << "nodes " << nodes[0] << " and " << nodes[1] << ", each "
                                   << allowed << " from the exact one at most";
       }},
      {Fixed(crossing, 3) + " с", [sum, crossing] { return Period(*sum, crossing, 3); }},
      {Fixed(1 / crossing, 0) + " Гц",
       [sum, crossing] { return Frequency(*sum, 1 / crossing, 0); }},
      {"0",
       [folder, sum] {
         const auto a = Load(folder / "ten.dbn");
         const auto b = Load(folder / "eleven.dbn");
         const vizor::CombineResult added =
             vizor::Combine(vizor::Combination::Sum, *a, 1, "a", *b, 2, "b");
         if (!added.function) return AssertionFailure() << added.refusal;
         const vizor::CombineResult difference = vizor::Combine(
             vizor::Combination::Difference, *sum->function, 3, "a+b", *added.function, 4, "a + b");
         if (!difference.function) return AssertionFailure() << difference.refusal;
         const vizor::SignalStatistics s = vizor::Statistics(*difference.function);
         if (s.Y.Max.Value == 0 && s.Y.Min.Value == 0) return AssertionSuccess();
         return AssertionFailure()
                << "differences from " << s.Y.Min.Value << " to " << s.Y.Max.Value;
       }},
  };
}

// The chaotic circuit: the horizon of the bound (chaos_lab_test.cpp), the reference's x at 5 s,
// and the reference's extremes, which the shipped reference file shows.
// The last display time (0.1 s) up to which the bound of the run with step h keeps x's error
// within 0.1, as chaos_lab_test.cpp takes it.
double ChaosHorizon(ChaosBounds& bounds, double h) {
  const long perDisplay = std::lround(0.1 / h);
  double horizon = 0;
  for (long n = 0;; n += perDisplay) {
    if (bounds.After(n)[2] > 0.1 || bounds.WithinSteps(n, perDisplay) > 0.5) return horizon;
    horizon = static_cast<double>(n) * h;
  }
}

// Where |x - reference| first leaves 0.1, by the cursor on the oscilloscope's difference of the
// watch file and the shipped reference: after the horizon, and before the end.
AssertionResult LeavesAfter(const fs::path& file, const fs::path& referenceFile, double horizon) {
  const auto a = Load(file);
  const auto b = Load(referenceFile);
  const vizor::CombineResult difference =
      vizor::Combine(vizor::Combination::Difference, *a, 1, "x", *b, 2, "эталон");
  if (!difference.function) return AssertionFailure() << difference.refusal;
  const double up = CursorWalk(*difference.function, 0, 0.1, true);
  const double down = CursorWalk(*difference.function, 0, -0.1, false);
  const double left = std::min(std::isnan(up) ? 1e9 : up, std::isnan(down) ? 1e9 : down);
  if (left > horizon && left < 200) return AssertionSuccess();
  return AssertionFailure() << "the difference leaves 0.1 at " << left << ", the horizon "
                            << horizon;
}

std::vector<Answer> ChaosAnswers(const fs::path& folder) {
  const ChaosReference& reference = ChaosReferenceSolution();
  auto bounds = std::make_shared<ChaosBounds>(0.01);
  const double horizon = ChaosHorizon(*bounds, 0.01);
  ChaosBounds halfBounds(0.005);
  const double halfHorizon = ChaosHorizon(halfBounds, 0.005);
  // The task's second run, with the compute step halved.
  {
    std::string scheme = ReadFileBytes((folder / "chaos.skm").string());
    orbalis::SchemeFileContents contents = orbalis::ReadSchemeBytes(scheme);
    EXPECT_EQ(contents.status, orbalis::SchemeFileContents::Status::Read);
    contents.scheme.Parameters.ComputeStep = "0,005";
    testsupport::WriteFileBytes((folder / "half.skm").string(),
                                orbalis::SchemeFileBytes(contents.scheme));
    const testsupport::ProcessOutcome half = RunIn(folder, ORBALIS_RUN_PATH, {"half.skm"});
    EXPECT_EQ(half.exitCode, 0) << half.errors;
  }
  auto x = std::make_shared<Trace>(Known(
      Load(folder / "chaos-1.dbn"), [&](double t) { return reference.At(t)[2]; },
      [&](double t) {
        return t <= horizon ? bounds->After(std::lround(t / 0.01))[2] + reference.ErrorAt(t)[2] +
                                  Rounding(reference.At(t)[2])
                            : std::numeric_limits<double>::infinity();
      }));
  auto shipped = std::make_shared<Trace>(Known(
      Load(folder / "reference.dbn"), [&](double t) { return reference.At(t)[2]; },
      [&](double t) { return Rounding(reference.At(t)[2]) + 2 * reference.ErrorAt(t)[2]; }));
  double low = 0;
  double high = 0;
  for (std::size_t k = 0; k < shipped->exact.size(); ++k) {
    low = std::min(low, shipped->exact[k]);
    high = std::max(high, shipped->exact[k]);
  }
  const double five = reference.At(5)[2];
  return {
      {"T = " + Fixed(horizon, 1) + " с",
       [folder, horizon] {
         return LeavesAfter(folder / "chaos-1.dbn", folder / "reference.dbn", horizon);
       }},
      {Fixed(five, 3), [x, five] { return ValueAt(*x, 5, CursorReading(*x->function, 5), five); }},
      {Fixed(low, 3),
       [shipped, low] {
         return ExtremeValue(*shipped, vizor::Statistics(*shipped->function).Y.Min.Value, false,
                             low);
       }},
      {Fixed(high, 3),
       [shipped, high] {
         return ExtremeValue(*shipped, vizor::Statistics(*shipped->function).Y.Max.Value, true,
                             high);
       }},
      {"T = " + Fixed(halfHorizon, 1) + " с",
       [folder, halfHorizon] {
         return LeavesAfter(folder / "half-1.dbn", folder / "reference.dbn", halfHorizon);
       }},
  };
}

const LabAnswers kAnswers[] = {
    {"harmonic", HarmonicAnswers}, {"damped", DampedAnswers},
    {"exponent", ExponentAnswers}, {"limiter", LimiterAnswers},
    {"replay", ReplayAnswers},     {"lissajous", LissajousAnswers},
    {"lag", LagAnswers},           {"resonance", ResonanceAnswers},
    {"chain", ChainAnswers},       {"projectile", ProjectileAnswers},
    {"beats", BeatsAnswers},       {"chaos", ChaosAnswers},
};

class LabAnswersTest : public ::testing::TestWithParam<LabAnswers> {};

TEST_P(LabAnswersTest, AreTheExactSolutionsAndTheRunMeasuresThemWithinItsBound) {
  const LabAnswers& lab = GetParam();
  TempDir run;
  CopyLab(lab.folder, run.path());
  for (const auto& entry : fs::directory_iterator(run.path())) {
    if (entry.path().extension() == ".skm") {
      const testsupport::ProcessOutcome scheme =
          RunIn(run.path(), ORBALIS_RUN_PATH, {entry.path().filename().string()});
      ASSERT_EQ(scheme.exitCode, 0) << entry.path() << ": " << scheme.errors;
    }
  }
  const std::vector<Answer> answers = lab.answers(run.path());
  for (const Answer& answer : answers) {
    if (answer.measured) EXPECT_TRUE(answer.measured()) << lab.folder << ": " << answer.text;
  }

  const std::string readme = ReadFileBytes(run.File("README.md"));
  const std::size_t tasks = readme.find("\n## Задания\n");
  const std::size_t key = readme.find("\n## Ответы\n");
  EXPECT_NE(tasks, std::string::npos) << lab.folder << "/README.md has no section Задания";
  EXPECT_NE(key, std::string::npos) << lab.folder << "/README.md has no section Ответы";
  EXPECT_LT(tasks, key) << lab.folder << ": Задания come before Ответы";
  if (key != std::string::npos)
    EXPECT_EQ(readme.find("\n## ", key + 1), std::string::npos)
        << lab.folder << ": Ответы is not the last section";
  std::vector<std::string> expected;
  std::string list;
  for (const Answer& answer : answers) {
    expected.push_back(answer.text);
    list += "\n  **" + answer.text + "**";
  }
  EXPECT_EQ(ReadmeAnswers(readme), expected) << lab.folder << ": the answers are" << list;
}

INSTANTIATE_TEST_SUITE_P(Labs, LabAnswersTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.folder); });

// Every lab of examples/ has its answers here.
TEST(LabAnswers, EveryLabHasItsAnswers) {
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::any_of(std::begin(kAnswers), std::end(kAnswers), [&](const LabAnswers& lab) {
      return name == lab.folder;
    })) << name;
  }
}

}  // namespace
