// The statistics of the information dialog and vizor-calc against values worked out here.
#include "vizor/measure/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/vizor/measure/made_signals.h"

namespace {

using measuretest::OneVariable;
using measuretest::Pairs;
using measuretest::Values;

const double kPi = std::acos(-1.0);

// Mean and RMS summed here, over the samples whose values are numbers.
struct Sums {
  double mean = 0.0;
  double rms = 0.0;
  int used = 0;
};

Sums SumsOf(const vizor::TFunction& f, bool ofX = false) {
  Sums s;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 0; i < f.Count(); ++i) {
    const vizor::TSample& p = f.Sample(i);
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
    const double v = ofX ? p.X : p.Y;
    sum += v;
    squares += v * v;
    ++s.used;
  }
  s.mean = sum / s.used;
  s.rms = std::sqrt(squares / s.used);
  return s;
}

TEST(Statistics, SineOfKnownFrequency) {
  // sin(2 pi 2 t) at 1000 Hz over 0 ... 2 s: four periods of 0.5 s.
  const auto f =
      OneVariable("sine", 1000, 0.0f, 2001, [](double t) { return std::sin(4 * kPi * t); });
  const vizor::SignalStatistics s = vizor::Statistics(*f);
  const Sums sums = SumsOf(*f);
  EXPECT_EQ(s.Count, 2001);
  EXPECT_EQ(s.Used, 2001);
  EXPECT_DOUBLE_EQ(s.Y.Mean, sums.mean);
  EXPECT_DOUBLE_EQ(s.Y.Rms, sums.rms);
  EXPECT_NEAR(s.Y.Mean, 0.0, 1e-3);
  EXPECT_NEAR(s.Y.Rms, std::sqrt(0.5), 1e-3);
  EXPECT_FLOAT_EQ(s.Y.Max.Value, 1.0f);
  EXPECT_NEAR(s.Y.Max.Time, 0.125, 1e-9);  // the first of the four maxima
  EXPECT_EQ(s.Y.Max.Index, 125);
  EXPECT_FLOAT_EQ(s.Y.Min.Value, -1.0f);
  EXPECT_NEAR(s.Y.Min.Time, 0.375, 1e-9);
  // Rising crossings at 0.5, 1, 1.5 (the one at 0 starts on the mean, 2 ends there).
  EXPECT_GE(s.Crossings, 3);
  EXPECT_NEAR(s.Period, 0.5, 1e-6);
  EXPECT_NEAR(s.Frequency, 2.0, 1e-5);
  EXPECT_GE(s.Peaks, 3);
  EXPECT_NEAR(s.PeakRatio, 1.0, 1e-6);
}

// x = e^(-zeta w t) sin(wd t): successive peaks stand in the ratio e^(-zeta w Td), Td = 2 pi / wd.
TEST(Statistics, DampedSineGivesItsDecrement) {
  const double zeta = 0.05;
  const double w = 2 * kPi;
  const double wd = w * std::sqrt(1 - zeta * zeta);
  const double td = 2 * kPi / wd;
  auto x = [&](double t) { return std::exp(-zeta * w * t) * std::sin(wd * t); };
  const auto f = OneVariable("damped", 1000, 0.0f, 8001, x);
  const vizor::SignalStatistics s = vizor::Statistics(*f);
  EXPECT_NEAR(s.PeakRatio, std::exp(-zeta * w * td), 1e-5);
  EXPECT_GE(s.Peaks, 7);

  // The period from the crossings of the mean: the same crossings of the continuous signal,
  // found here by bisection, rising to rising and falling to falling, give it.
  const double m = s.Y.Mean;
  EXPECT_DOUBLE_EQ(m, SumsOf(*f).mean);
  std::vector<double> crossings[2];  // rising, falling
  for (int k = 0; k < 8000; ++k) {
    double a = k / 1000.0;
    double b = (k + 1) / 1000.0;
    const bool rises = x(a) < m && x(b) > m;
    if (!rises && !(x(a) > m && x(b) < m)) continue;
    for (int i = 0; i < 60; ++i) {
      const double c = (a + b) / 2;
      ((x(c) < m) == rises ? a : b) = c;
    }
    crossings[rises ? 0 : 1].push_back(a);
  }
  ASSERT_EQ(s.Crossings, static_cast<int>(crossings[0].size() + crossings[1].size()));
  double spans = 0;
  double periods = 0;
  for (const std::vector<double>& run : crossings) {
    spans += run.back() - run.front();
    periods += run.size() - 1;
  }
  EXPECT_NEAR(s.Period, spans / periods, 1e-6);
  EXPECT_NEAR(s.Period, td, 0.005 * td);  // the mean drifts little with this light damping
}

// Over less than two periods the falling crossings give the period when the rising do not.
TEST(Statistics, PeriodFromEitherWayOfCrossing) {
  const auto f = OneVariable("x", 10, 0.0f, 101, [](double t) { return std::cos(t); });
  const vizor::SignalStatistics s = vizor::Statistics(*f);
  EXPECT_EQ(s.Crossings, 3);  // falling near pi/2 and 5 pi/2, rising near 3 pi/2
  EXPECT_NEAR(s.Period, 2 * kPi, 0.02);
  EXPECT_EQ(s.Peaks, 1);
  EXPECT_TRUE(std::isnan(s.PeakRatio));
}

TEST(Statistics, ConstantHasNoPeriodAndNoPeaks) {
  const auto f = Values("flat", 10, 1.5f, std::vector<float>(50, -2.5f));
  const vizor::SignalStatistics s = vizor::Statistics(*f);
  EXPECT_EQ(s.Y.Min.Value, -2.5);
  EXPECT_EQ(s.Y.Max.Value, -2.5);
  EXPECT_EQ(s.Y.Min.Time, 1.5);  // the first sample of the value
  EXPECT_EQ(s.Y.Mean, -2.5);
  EXPECT_EQ(s.Y.Rms, 2.5);
  EXPECT_EQ(s.Crossings, 0);
  EXPECT_TRUE(std::isnan(s.Period));
  EXPECT_TRUE(std::isnan(s.Frequency));
  EXPECT_EQ(s.Peaks, 0);
  EXPECT_TRUE(std::isnan(s.PeakRatio));
}

// A sample that is not a number is left out and counted; the others measure as without it, and a
// crossing or a peak spanning it is still found.
TEST(Statistics, NotANumberIsLeftOut) {
  std::vector<float> values;
  for (int i = 0; i < 400; ++i) values.push_back(static_cast<float>(std::sin(2 * kPi * i / 100.0)));
  std::vector<float> holed = values;
  holed[100] = NAN;       // on a rising crossing
  holed[225] = INFINITY;  // beside a peak
  const auto f = Values("holed", 100, 0.0f, holed);
  const vizor::SignalStatistics s = vizor::Statistics(*f);
  EXPECT_EQ(s.Count, 400);
  EXPECT_EQ(s.Used, 398);
  const Sums sums = SumsOf(*f);
  EXPECT_DOUBLE_EQ(s.Y.Mean, sums.mean);
  EXPECT_DOUBLE_EQ(s.Y.Rms, sums.rms);
  // The rising crossings at 1 s (across the NaN), 2 s and 3 s, the falling between; the peaks
  // of the stretches after the rising ones, that at 2.25 s without its top sample.
  EXPECT_EQ(s.Crossings, 7);
  EXPECT_NEAR(s.Period, 1.0, 1e-4);
  EXPECT_EQ(s.Peaks, 3);
  EXPECT_NEAR(s.PeakRatio, 1.0, 1e-3);
  EXPECT_EQ(s.Y.Max.Value, 1.0);
}

TEST(Statistics, PairsMeasureXAndYWithoutTimes) {
  const auto f = Pairs(
      "XY", 100, 629, [](double t) { return std::sin(3 * t); },
      [](double t) { return 2 + std::sin(2 * t); });
  const vizor::SignalStatistics s = vizor::Statistics(*f);
  EXPECT_TRUE(s.TwoVariable);
  EXPECT_EQ(s.Used, 629);
  const Sums x = SumsOf(*f, true);
  const Sums y = SumsOf(*f);
  EXPECT_DOUBLE_EQ(s.X.Mean, x.mean);
  EXPECT_DOUBLE_EQ(s.X.Rms, x.rms);
  EXPECT_DOUBLE_EQ(s.Y.Mean, y.mean);
  EXPECT_NEAR(s.Y.Max.Value, 3.0, 1e-4);
  EXPECT_NEAR(s.Y.Min.Value, 1.0, 1e-4);
  EXPECT_TRUE(std::isnan(s.Y.Max.Time));
  int first = 0;  // the first sample of the largest X
  for (int i = 1; i < f->Count(); ++i)
    if (f->Sample(i).X > f->Sample(first).X) first = i;
  EXPECT_EQ(s.X.Max.Index, first);
  EXPECT_EQ(s.X.Max.Value, f->Sample(first).X);
  EXPECT_EQ(s.Crossings, 0);
  EXPECT_TRUE(std::isnan(s.Period));
}

TEST(Statistics, RowsOfTheDialogInTheGivenSeparator) {
  const auto f =
      OneVariable("sine", 1000, 0.0f, 2001, [](double t) { return std::sin(4 * kPi * t); });
  std::map<std::string, std::string> rows;
  for (const auto& [caption, text] : vizor::StatisticsRows(vizor::Statistics(*f), ','))
    rows[caption] = text;
  EXPECT_EQ(rows["Отсчётов:"], "2001");
  EXPECT_EQ(rows["Максимум:"], "1 при t = 0,125 с");
  EXPECT_EQ(rows["Частота:"], "2 Гц");
  EXPECT_EQ(rows["Период:"].rfind("0,5 с (", 0), 0u) << rows["Период:"];
  EXPECT_EQ(rows["Среднеквадратичное:"].substr(0, 4), "0,70");
  EXPECT_EQ(rows["Среднеквадратичное:"].find('.'), std::string::npos);
  EXPECT_EQ(rows.count("Отношение пиков:"), 1u);

  const auto empty = Values("none", 10, 0.0f, {});
  const auto none = vizor::StatisticsRows(vizor::Statistics(*empty), '.');
  ASSERT_FALSE(none.empty());
  EXPECT_EQ(none[0], (std::pair<std::string, std::string>{"Отсчётов:", "0"}));
  EXPECT_EQ(none[1].second, "—");

  const auto holed = Values("holed", 10, 0.0f, {1, NAN, 2});
  EXPECT_EQ(vizor::StatisticsRows(vizor::Statistics(*holed), '.')[0].second,
            "3 (не учтены не числа: 1)");
  const auto pairs = Pairs(
      "XY", 10, 3, [](double t) { return t; }, [](double t) { return -t; });
  std::map<std::string, std::string> pairRows;
  for (const auto& [caption, text] : vizor::StatisticsRows(vizor::Statistics(*pairs), '.'))
    pairRows[caption] = text;
  EXPECT_EQ(pairRows["Максимум X:"], "0.2 (отсчёт № 2)");
  EXPECT_EQ(pairRows["Минимум Y:"], "-0.2 (отсчёт № 2)");
  EXPECT_EQ(pairRows.count("Период:"), 0u);
}

}  // namespace
