// The oscilloscope's measures over a full signal (1048576 samples), each beside a bare loop of
// the same work: the information dialog's statistics beside one pass of the extremes and sums;
// "&Вычитание" of a signal at another frequency beside the same straight lines by index.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "signal/oscilloscope_reader.h"
#include "vizor/measure/combine.h"
#include "vizor/measure/statistics.h"

namespace {

constexpr std::int32_t kSamples = vizor::kMaxSamples;

// A damped oscillation of 1048576 samples at `freq` Hz, times as the reader gives them.
std::unique_ptr<vizor::TFunction> Damped(int freq) {
  auto f = std::make_unique<vizor::TFunction>();
  f->Freq = static_cast<std::uint16_t>(freq);
  const std::int32_t count = freq == 1000 ? kSamples : kSamples / 2 + 8;
  for (std::int32_t i = 0; i < count; ++i) {
    const float t = signalfile::OscilloscopeSampleTime(i, f->Freq, 0.0f);
    f->Append(t, static_cast<float>(std::exp(-0.002 * t) * std::sin(2 * M_PI * 0.05 * t)));
  }
  return f;
}

const vizor::TFunction& A() {
  static const std::unique_ptr<vizor::TFunction> a = Damped(1000);
  return *a;
}
const vizor::TFunction& B() {  // half the frequency: every other sample of A between two of B
  static const std::unique_ptr<vizor::TFunction> b = Damped(500);
  return *b;
}

void Statistics(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vizor::Statistics(A()));
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(Statistics)->Unit(benchmark::kMillisecond);

void BareExtremesAndSums(benchmark::State& state) {
  const vizor::TFunction& a = A();
  for (auto _ : state) {
    float low = a.Sample(0).Y;
    float high = low;
    double sum = 0;
    double squares = 0;
    for (std::int32_t k = 0; k * vizor::kBlockSize < a.Count(); ++k) {
      for (const vizor::TSample& s : *a.Block(k)) {
        low = std::min(low, s.Y);
        high = std::max(high, s.Y);
        sum += s.Y;
        squares += static_cast<double>(s.Y) * s.Y;
      }
    }
    benchmark::DoNotOptimize(low);
    benchmark::DoNotOptimize(high);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(squares);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BareExtremesAndSums)->Unit(benchmark::kMillisecond);

void Difference(benchmark::State& state) {
  for (auto _ : state) {
    vizor::CombineResult r =
        vizor::Combine(vizor::Combination::Difference, A(), 1, "a", B(), 2, "b");
    benchmark::DoNotOptimize(r.function->Count());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(Difference)->Unit(benchmark::kMillisecond);

// The same difference into a new signal: B's neighbours found by index, not by time, the times
// those of A.
void BareStraightLines(benchmark::State& state) {
  const vizor::TFunction& a = A();
  const vizor::TFunction& b = B();
  for (auto _ : state) {
    vizor::TFunction out;
    for (std::int32_t i = 0; i < a.Count(); ++i) {
      const std::int32_t j = i / 2;
      const double share = (i % 2) * 0.5;
      const float below = b.Sample(j).Y;
      const float above = b.Sample(std::min(j + 1, b.Count() - 1)).Y;
      out.Append(a.Sample(i).X,
                 static_cast<float>(a.Sample(i).Y - (below + share * (above - below))));
    }
    benchmark::DoNotOptimize(out.Count());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BareStraightLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
