// Sum, difference and phase plane of two loaded signals.
#include "vizor/measure/combine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/vizor/measure/made_signals.h"

namespace {

using measuretest::OneVariable;
using measuretest::Pairs;
using measuretest::Values;
using vizor::Combination;

// Where both have the same sample times, B is taken as it is: the result is the single-precision
// sum or difference, sample for sample.
TEST(Combine, SameTimesAreExact) {
  const auto a = OneVariable("x", 10, 0.5f, 101, [](double t) { return std::cos(t); });
  const auto b =
      OneVariable("cos t", 10, 0.5f, 91, [](double t) { return std::cos(t) + 1e-3 * t; });
  for (const Combination c : {Combination::Sum, Combination::Difference}) {
    const vizor::CombineResult r = vizor::Combine(c, *a, 1, "x", *b, 2, "cos t");
    ASSERT_NE(r.function, nullptr) << r.refusal;
    const vizor::TFunction& f = *r.function;
    ASSERT_EQ(f.Count(), 91);  // the span both cover: B's
    EXPECT_FALSE(f.TwoVariable);
    EXPECT_EQ(f.Freq, 10);
    EXPECT_EQ(f.StartTime, 0.5f);
    for (int i = 0; i < f.Count(); ++i) {
      EXPECT_EQ(f.Sample(i).X, a->Sample(i).X) << i;
      const float expected =
          c == Combination::Sum ? a->Sample(i).Y + b->Sample(i).Y : a->Sample(i).Y - b->Sample(i).Y;
      EXPECT_EQ(f.Sample(i).Y, expected) << i;
    }
  }
}

// B at another frequency and start: taken on the straight line between its samples, at the times
// the result's header gives, over the span both cover.
TEST(Combine, OtherFreqAndStartAreTakenOnStraightLines) {
  const auto a = OneVariable("a", 10, 0.0f, 31, [](double t) { return t * t; });  // 0 ... 3 s
  const auto b = Values("b", 4, 0.33f, {1, 3, -1, 0, 2, 5, 4});                   // 0.33 ... 1.83 s
  const vizor::CombineResult r = vizor::Combine(Combination::Difference, *a, 1, "a", *b, 2, "b");
  ASSERT_NE(r.function, nullptr) << r.refusal;
  const vizor::TFunction& f = *r.function;
  // A's samples at 0.4, 0.5, ..., 1.8.
  ASSERT_EQ(f.Count(), 15);
  EXPECT_EQ(f.StartTime, a->Sample(4).X);
  for (int k = 0; k < f.Count(); ++k) {
    const double t = f.Sample(k).X;
    EXPECT_EQ(f.Sample(k).X, signalfile::OscilloscopeSampleTime(k, 10, f.StartTime));
    EXPECT_NEAR(t, a->Sample(4 + k).X, 1e-6);
    // B's straight line, worked out here from its samples.
    int j = 0;
    while (j + 1 < b->Count() && b->Sample(j + 1).X <= t) ++j;
    double bValue = b->Sample(j).Y;
    if (j + 1 < b->Count()) {
      const vizor::TSample& p = b->Sample(j);
      const vizor::TSample& q = b->Sample(j + 1);
      bValue = p.Y + (t - p.X) / (q.X - p.X) * (q.Y - p.Y);
    }
    EXPECT_NEAR(f.Sample(k).Y, a->Sample(4 + k).Y - bValue, 1e-5) << "t = " << t;
  }
  // At 1 s B lies 0.68 of the way from -1 (0.83 s) to 0 (1.08 s).
  EXPECT_NEAR(f.Sample(6).Y, 1.0 - (-1.0 + 0.68), 1e-5);
}

TEST(Combine, RefusesPairsAndSignalsThatDoNotOverlap) {
  const auto a = Values("a", 10, 0.0f, {1, 2, 3});  // 0 ... 0.2 s
  const auto later = Values("b", 10, 0.25f, {1, 2});
  const auto empty = Values("e", 10, 0.0f, {});
  const auto pairs = Pairs(
      "xy", 10, 3, [](double t) { return t; }, [](double t) { return t; });
  const vizor::CombineResult apart = vizor::Combine(Combination::Sum, *a, 1, "a", *later, 3, "b");
  EXPECT_EQ(apart.function, nullptr);
  EXPECT_EQ(apart.refusal,
            "Функции в ячейках 1 и 3 не перекрываются по времени: общих отсчётов нет");
  EXPECT_EQ(vizor::Combine(Combination::Difference, *later, 3, "b", *a, 1, "a").refusal,
            "Функции в ячейках 3 и 1 не перекрываются по времени: общих отсчётов нет");
  EXPECT_EQ(vizor::Combine(Combination::Sum, *a, 1, "a", *empty, 2, "e").function, nullptr);
  const vizor::CombineResult pair =
      vizor::Combine(Combination::Difference, *a, 1, "a", *pairs, 4, "xy");
  EXPECT_EQ(pair.function, nullptr);
  EXPECT_EQ(
      pair.refusal,
      "Складывать и вычитать можно только функции вида x(t), а в ячейке 4 функция вида f(x,y)");
  EXPECT_EQ(
      vizor::Combine(Combination::PhasePlane, *pairs, 4, "xy", *a, 1, "a").refusal,
      "Фазовая плоскость строится по двум функциям вида x(t), а в ячейке 4 функция вида f(x,y)");
  // A single common time is a common span of one sample.
  const auto touching = Values("t", 10, 0.2f, {7, 8});
  const vizor::CombineResult one = vizor::Combine(Combination::Sum, *a, 1, "a", *touching, 2, "t");
  ASSERT_NE(one.function, nullptr);
  ASSERT_EQ(one.function->Count(), 1);
  EXPECT_EQ(one.function->Sample(0).Y, 10.0f);
}

TEST(Combine, PhasePlaneIsThePairsAtAsTimes) {
  const auto x = OneVariable("x", 100, 0.0f, 629, [](double t) { return std::cos(t); });
  const auto v = OneVariable("x'", 50, 0.0f, 300, [](double t) { return -std::sin(t); });
  const vizor::CombineResult r = vizor::Combine(Combination::PhasePlane, *x, 1, "x", *v, 2, "x'");
  ASSERT_NE(r.function, nullptr) << r.refusal;
  const vizor::TFunction& f = *r.function;
  EXPECT_TRUE(f.TwoVariable);
  EXPECT_EQ(f.Remark, "(x, x')");
  ASSERT_EQ(f.Count(), 599);  // x's samples up to 5.98 s, where x' ends
  for (int i = 0; i < f.Count(); ++i) {
    EXPECT_EQ(f.Sample(i).X, x->Sample(i).Y);
    // On a circle of radius 1, within the straight lines' error over 0.02 s.
    EXPECT_NEAR(std::hypot(f.Sample(i).X, f.Sample(i).Y), 1.0, 6e-5) << i;
  }
}

TEST(Combine, NamesComeFromTheRemarksAndTheFormulas) {
  vizor::TFunction f;
  f.Remark = "x                   ";
  EXPECT_EQ(vizor::DisplayName(f, "x                   ", 1), "x");
  f.Remark = std::string(20, ' ');
  EXPECT_EQ(vizor::DisplayName(f, f.Remark, 3), "ячейка 3");
  f.Remark = "";
  f.FunctionX = "COS(T)";
  EXPECT_EQ(vizor::DisplayName(f, "COS(T)", 2), "COS(T)");
  f.FunctionX = "";
  EXPECT_EQ(vizor::DisplayName(f, "/home/u/lab/run-1.dxt", 2), "run-1.dxt");
  EXPECT_EQ(vizor::CombinedName(Combination::Difference, "x", "cos t"), "x − cos t");
  EXPECT_EQ(vizor::CombinedName(Combination::Sum, "x", "cos t"), "x + cos t");
  EXPECT_EQ(vizor::CombinedName(Combination::PhasePlane, "x", "x'"), "(x, x')");

  const auto a = Values("x", 10, 0.0f, {1, 2});
  a->FunctionX = "Cos(t)  ";
  const auto b = Values("y", 10, 0.0f, {1, 2});
  b->FunctionX = "Sin(t)";
  EXPECT_EQ(vizor::Combine(Combination::Difference, *a, 1, "x", *b, 2, "y").function->FunctionX,
            "(Cos(t)) − (Sin(t))");
  b->FunctionX = "";
  EXPECT_EQ(vizor::Combine(Combination::Sum, *a, 1, "x", *b, 2, "y").function->FunctionX, "");
}

}  // namespace
