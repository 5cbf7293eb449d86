// CalculateAll on a full scheme (15 blocks of the four computing types, 75 lines, 15 watches,
// binary output, a million steps) beside a bare loop doing the same double arithmetic per step.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

#include "bench/full_scheme.h"
#include "orbalis/core/simulation_run.h"

// Types cycle integrator, invertor, determinator, limitator; every slot is fed, and the
// coefficients' magnitudes sum to less than 1 per block, so values stay bounded.
orbalis::Scheme FullBenchScheme(const std::string& schemeFileName) {
  orbalis::Scheme scheme;
  const orbalis::BlockType types[] = {orbalis::BlockType::Integrator, orbalis::BlockType::Invertor,
                                      orbalis::BlockType::Determinator,
                                      orbalis::BlockType::Limitator};
  for (int b = 1; b <= orbalis::MaxBlocks; ++b) {
    scheme.AddBlock(b, types[(b - 1) % 4], false, nullptr);
  }
  for (int b = 1; b <= orbalis::MaxBlocks; ++b) {
    orbalis::Block& block = scheme.BlockAt(b);
    block.SetNU(0.5 + 0.1 * b);
    block.SetBlockMin(-0.8);
    block.SetBlockMax(0.9);
    for (int s = 1; s <= orbalis::SlotCount; ++s) {
      scheme.AddLine((b + 3 * s) % orbalis::MaxBlocks + 1, b, false);
      block.SetK(s, ((b + s) % 2 == 0 ? 0.15 : -0.13) * (1.0 + 0.01 * s));
    }
    scheme.AddWatch(b);
  }
  scheme.SchemeFileName = schemeFileName;
  scheme.Parameters.TStart = "0";
  scheme.Parameters.TEnd = "10";
  scheme.Parameters.ComputeStep = "0,00001";
  scheme.Parameters.DisplayStep = "0,001";
  return scheme;
}

namespace {

using orbalis::Block;
using orbalis::BlockType;
using orbalis::MaxBlocks;
using orbalis::SlotCount;

constexpr long kSteps = 1'000'000;

class SilentDialogs : public orbalis::Dialogs {
 public:
  orbalis::MessageAnswer ShowMessage(const std::string&, const std::string& text,
                                     orbalis::MessageIcon, orbalis::MessageButtons) override {
    last = text;
    return orbalis::MessageAnswer::Ok;
  }
  std::string OpenFile(const orbalis::FileDialogRequest&) override { return {}; }
  std::string SaveFile(const orbalis::FileDialogRequest&) override { return {}; }
  std::string last;
};

std::string BenchFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "orbalis_bench";
  std::filesystem::create_directories(folder);
  return folder.string();
}

// Prepares and runs `scheme` to its end for every iteration; `items` per iteration.
void RunToTheEnd(benchmark::State& state, orbalis::Scheme& scheme, std::int64_t items) {
  SilentDialogs dialogs;
  orbalis::QuietRunObserver observer;
  orbalis::SimulationRun run(scheme, dialogs, observer, ',');
  for (auto _ : state) {
    run.PrepareRun();
    run.CalculateAll();
    if (run.GetRunState() != orbalis::RunState::Finished) {
      state.SkipWithError(dialogs.last.c_str());
      break;
    }
    benchmark::DoNotOptimize(scheme.BlockAt(1).GetCurState());
    run.CancelRun();
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_CalculateAll(benchmark::State& state) {
  const std::string folder = BenchFolder();
  orbalis::Scheme scheme = FullBenchScheme(folder + "/bench.skm");
  RunToTheEnd(state, scheme, kSteps);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CalculateAll)->Unit(benchmark::kMillisecond);

// A watch line at every step: the full scheme over 100000 steps of 0,0001 with the display step
// equal to the compute step, 15 files of 100001 samples, binary (0) or text (1). The ratio of
// the two is the cost of the text lines over the binary samples.
void BM_WatchEveryStep(benchmark::State& state) {
  const std::string folder = BenchFolder();
  orbalis::Scheme scheme = FullBenchScheme(folder + "/every.skm");
  scheme.Parameters.ComputeStep = "0,0001";
  scheme.Parameters.DisplayStep = "0,0001";
  scheme.Parameters.OutputFormat =
      state.range(0) == 0 ? orbalis::FileFormat::Binary : orbalis::FileFormat::Text;
  RunToTheEnd(state, scheme, 100001 * MaxBlocks);  // watch lines
  state.SetLabel(state.range(0) == 0 ? "binary" : "text");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WatchEveryStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same arithmetic as StepAll on plain arrays: no time keeping, no files, no checks.
struct BarePlan {
  std::array<BlockType, MaxBlocks> type;
  std::array<std::array<int, SlotCount>, MaxBlocks> source;  // 0-based
  std::array<std::array<double, SlotCount>, MaxBlocks> k;
  std::array<double, MaxBlocks> min, max, state;
};

void BM_BareLoop(benchmark::State& state) {
  const orbalis::Scheme scheme = FullBenchScheme(BenchFolder() + "/bench.skm");
  BarePlan plan{};
  for (int b = 0; b < MaxBlocks; ++b) {
    const Block& block = scheme.BlockAt(b + 1);
    plan.type[b] = block.GetBlockType();
    plan.min[b] = block.GetBlockMin();
    plan.max[b] = block.GetBlockMax();
    for (int s = 0; s < SlotCount; ++s) {
      plan.source[b][s] = block.GetInputs(s + 1) - 1;
      plan.k[b][s] = block.GetK(s + 1);
    }
  }
  const double dt = 0.00001;
  for (auto _ : state) {
    for (int b = 0; b < MaxBlocks; ++b) plan.state[b] = scheme.BlockAt(b + 1).GetNU();
    for (long step = 0; step < kSteps; ++step) {
      for (int b = 0; b < MaxBlocks; ++b) {
        double cur = 0.0;
        const auto& src = plan.source[b];
        const auto& k = plan.k[b];
        switch (plan.type[b]) {
          case BlockType::Integrator:
            cur = plan.state[b];
            for (int s = 0; s < SlotCount; ++s) cur = cur - (plan.state[src[s]] * k[s]) * dt;
            break;
          case BlockType::Invertor:
            for (int s = 0; s < SlotCount; ++s) cur = cur - plan.state[src[s]] * k[s];
            break;
          case BlockType::Determinator:
            for (int s = 0; s < SlotCount; ++s) {
              cur = cur - plan.state[src[s]] * k[s];
              if (cur > 0) cur = 0.0;
            }
            break;
          default:
            for (int s = 0; s < SlotCount; ++s) {
              cur = cur - plan.state[src[s]] * k[s];
              if (cur > plan.max[b]) {
                cur = plan.max[b];
              } else if (cur < plan.min[b]) {
                cur = plan.min[b];
              }
            }
            break;
        }
        plan.state[b] = cur;
      }
    }
    benchmark::DoNotOptimize(plan.state);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
