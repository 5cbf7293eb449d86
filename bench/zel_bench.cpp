// Cos(t)+Sin(2*t) at 32767 Hz over 100 s to a binary file: the generation run, and a bare loop
// that computes the same single values in C++ and writes the same bytes; the same to a text
// file, against a bare loop writing the same lines with std::to_chars.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "signal/number_text.h"
#include "signal/signal_writer.h"
#include "zel/core/formula_program.h"
#include "zel/core/generation_run.h"

namespace {

// The bare loops spell this formula out in C++ instead of reading the string, so a change here has
// to be made in BareLoop, BareTextLoop and RunValues too; otherwise SameFiles reports that the
// files differ.
constexpr const char* kFormula = "Cos(t)+Sin(2*t)";
// GenerationRun passes the frequency and the end as the texts "32767" and "100", so those must
// change together with kFreq and kEnd.
constexpr int kFreq = 32767;
constexpr float kEnd = 100.0f;

// The names are fixed, so two copies of the program running at once would write over each other's
// files.
std::string OutputPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// Discards messages and progress, so that no display work enters the timing, and answers a failed
// point with Finish, so that a run cannot stop to wait for a user.
class QuietObserver : public zel::GenerationObserver {
 public:
  void ShowMessage(const std::string&) override {}
  void SetProgressRange(int, int) override {}
  void SetProgressValue(int) override {}
  void SetProgressVisible(bool) override {}
  void SetWritingNotice(bool) override {}
  zel::ErrorChoice AskFailedPoint(const std::string&) override { return zel::ErrorChoice::Finish; }
};

// Builds a new translator and error state on every call, so their set-up is part of each measured
// iteration and no run inherits anything from the one before.
std::int64_t GenerationRun(const std::string& path,
                           signalfile::Layout layout = signalfile::Layout::Binary) {
  zel::GenerationParameters parameters;
  parameters.FormulaX = kFormula;
  parameters.FrequencyText = "32767";
  parameters.StartText = "0";
  parameters.EndText = "100";
  parameters.OutFileName = path;
  parameters.layout = layout;
  zel::Translator translator(ZEL_TABLE_DIR);
  zel::ErrorHandlingState errorState;
  QuietObserver observer;
  const zel::RunResult result = zel::RunGeneration(parameters, translator, errorState, observer);
  // Any outcome but Completed ends the program, since the time of a run that stopped early would
  // still look like a valid result.
  if (result.outcome != zel::RunOutcome::Completed) std::abort();
  return result.samples;
}

std::int64_t BareLoop(const std::string& path) {
  signalfile::SignalHeader header;
  header.FunctionX = kFormula;
  header.Freq = kFreq;
  const std::string headerBytes = signalfile::BinaryHeaderBytes(header);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(headerBytes.data(), 1, headerBytes.size(), file);
  std::vector<float> block;
  block.reserve(zel::kBlockSize);
  std::int64_t samples = 0;
  const float dt = 1.0f / static_cast<float>(kFreq);
  // t is accumulated in single precision, rounding at every step. Computing it as i * dt would
  // give other values and perhaps another number of samples, so the count is taken from the loop
  // and not from 100 * 32767 + 1.
  for (float t = 0.0f; t <= kEnd; t = t + dt) {
    // Cosine and sine are each rounded to float before the addition. Adding them as doubles and
    // rounding once could change the last bit of a sample, and the files would no longer match.
    block.push_back(static_cast<float>(std::cos(double{t})) +
                    static_cast<float>(std::sin(double{2.0f * t})));
    if (block.size() == static_cast<std::size_t>(zel::kBlockSize)) {
      std::fwrite(block.data(), sizeof(float), block.size(), file);
      samples += static_cast<std::int64_t>(block.size());
      // Clearing keeps the reserved capacity, so later blocks need no allocation.
      block.clear();
    }
  }
  // Writes the last, partly filled block; when the samples end exactly on a block boundary it is
  // empty and adds nothing.
  std::fwrite(block.data(), sizeof(float), block.size(), file);
  samples += static_cast<std::int64_t>(block.size());
  std::fclose(file);
  return samples;
}

void BM_GenerationRun(benchmark::State& state) {
  const std::string path = OutputPath("zel_bench_run.dbn");
  std::int64_t samples = 0;
  for (auto _ : state) samples = GenerationRun(path);
  // Each iteration repeats the same run, so the last count holds for all of them. Removing the
  // file comes after the loop and is not timed.
  state.SetItemsProcessed(state.iterations() * samples);
  std::filesystem::remove(path);
}

void BM_BareLoop(benchmark::State& state) {
  const std::string path = OutputPath("zel_bench_bare.dbn");
  std::int64_t samples = 0;
  for (auto _ : state) samples = BareLoop(path);
  state.SetItemsProcessed(state.iterations() * samples);
  std::filesystem::remove(path);
}

// Declared ahead because SameFiles calls it before its definition.
std::int64_t BareTextLoop(const std::string& path);

// Both write the same bytes; the comparison is meaningless otherwise.
void SameFiles(benchmark::State& state, signalfile::Layout layout, const char* extension) {
  const std::string a = OutputPath((std::string("zel_bench_a") + extension).c_str());
  const std::string b = OutputPath((std::string("zel_bench_b") + extension).c_str());
  for (auto _ : state) {
    GenerationRun(a, layout);
    if (layout == signalfile::Layout::Binary) {
      BareLoop(b);
    } else {
      BareTextLoop(b);
    }
  }
  // Both files are read whole and in binary mode, so that line ends are compared as written.
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A difference marks this benchmark as failed in the report but lets the function go on, so both
  // files are still removed.
  if (read(a) != read(b)) state.SkipWithError("the two files differ");
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

void BM_SameFile(benchmark::State& state) { SameFiles(state, signalfile::Layout::Binary, ".dbn"); }

// One sample of the formula: the translator's own evaluation and the recorded program.
void BM_EvaluateSample(benchmark::State& state) {
  zel::Translator translator(ZEL_TABLE_DIR);
  if (!translator.LoadSemanticTable().empty()) std::abort();
  // Compiled once before the loop, so only the evaluation is timed.
  const std::string form = translator.Compile(kFormula);
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(translator.Evaluate(form, t));
    // The argument moves on at each iteration and is not reset at kEnd, so a long measurement also
    // evaluates points past 100 s.
    t = t + 1.0f / kFreq;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ProgramSample(benchmark::State& state) {
  zel::Translator translator(ZEL_TABLE_DIR);
  if (!translator.LoadSemanticTable().empty()) std::abort();
  // Compiling the formula and building the program stay outside the timed loop; only Run is
  // measured.
  const zel::FormulaProgram program(translator, translator.Compile(kFormula));
  float t = 0.0f;
  const char* failure = nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(program.Run(t, &failure));
    t = t + 1.0f / kFreq;
  }
  state.SetItemsProcessed(state.iterations());
}

// The same run to a text file, against a bare loop computing the same values and writing the
// same lines with std::to_chars (the header from the generator's own header text).
std::int64_t BareTextLoop(const std::string& path) {
  signalfile::SignalHeader header;
  header.FunctionX = kFormula;
  header.Freq = kFreq;
  const std::string headerText = signalfile::GeneratorTextHeader(header);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(headerText.data(), 1, headerText.size(), file);
  std::vector<char> buffer(1 << 20);
  std::size_t used = 0;
  std::int64_t samples = 0;
  const float dt = 1.0f / static_cast<float>(kFreq);
  for (float t = 0.0f; t <= kEnd; t = t + dt) {
    float value =
        static_cast<float>(std::cos(double{t})) + static_cast<float>(std::sin(double{2.0f * t}));
    // Negative zero compares equal to zero, so this turns it into plain zero; std::to_chars would
    // otherwise write "-0".
    if (value == 0.0f) value = 0.0f;
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    char* out = buffer.data() + used;
    // The first column holds the minus sign or a blank, and the zero before a decimal point is
    // dropped: 0.25 becomes " .25", -0.25 becomes "-.25" and 1e-05 becomes " 1E-05". A lone "0"
    // keeps its digit because of the length test.
    const char* p = text;
    *out++ = *p == '-' ? '-' : ' ';
    if (*p == '-') ++p;
    if (end - p > 1 && p[0] == '0' && p[1] == '.') ++p;
    for (; p < end; ++p) *out++ = *p == 'e' ? 'E' : *p;
    *out++ = '\r';
    *out++ = '\n';
    used = static_cast<std::size_t>(out - buffer.data());
    ++samples;
    // A line takes at most 35 bytes (sign column, 32 characters of text, CR LF), so 64 free bytes
    // always leave room for the next one without a check inside the copying.
    if (buffer.size() - used < 64) {
      std::fwrite(buffer.data(), 1, used, file);
      used = 0;
    }
  }
  std::fwrite(buffer.data(), 1, used, file);
  std::fclose(file);
  return samples;
}

void BM_GenerationRunText(benchmark::State& state) {
  const std::string path = OutputPath("zel_bench_run.dxt");
  std::int64_t samples = 0;
  for (auto _ : state) samples = GenerationRun(path, signalfile::Layout::Text);
  state.SetItemsProcessed(state.iterations() * samples);
  std::filesystem::remove(path);
}

void BM_BareTextLoop(benchmark::State& state) {
  const std::string path = OutputPath("zel_bench_bare.dxt");
  std::int64_t samples = 0;
  for (auto _ : state) samples = BareTextLoop(path);
  state.SetItemsProcessed(state.iterations() * samples);
  std::filesystem::remove(path);
}

void BM_SameTextFile(benchmark::State& state) {
  SameFiles(state, signalfile::Layout::Text, ".dxt");
}

// One number text: the signal files' writer and std::to_chars with seven digits, over the
// values of the text run.
const std::vector<float>& RunValues() {
  // Built on the first call and then shared by both number benchmarks, so that they convert
  // identical values. 1048576 values at 32767 Hz cover about the first 32 s of the run.
  static const std::vector<float> values = [] {
    std::vector<float> v;
    const float dt = 1.0f / static_cast<float>(kFreq);
    for (float t = 0.0f; v.size() < (1u << 20); t = t + dt) {
      v.push_back(static_cast<float>(std::cos(double{t})) +
                  static_cast<float>(std::sin(double{2.0f * t})));
    }
    return v;
  }();
  return values;
}

void BM_NumberText(benchmark::State& state) {
  char text[signalfile::kMaxNumberText];
  for (auto _ : state) {
    std::size_t n = 0;
    for (const float v : RunValues()) n += signalfile::PutNumberText(text, v);
    // The lengths are summed and handed to DoNotOptimize so that the conversions cannot be dropped
    // as unused; the text itself is overwritten by each value.
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(RunValues().size()));
}

// Times the bare conversion only: the sign column, the dropped zero and the capital E that
// BareTextLoop adds are not part of it.
void BM_BareToChars(benchmark::State& state) {
  char text[32];
  for (auto _ : state) {
    std::size_t n = 0;
    for (const float v : RunValues()) {
      n += static_cast<std::size_t>(
          std::to_chars(text, text + sizeof text, v, std::chars_format::general, 7).ptr - text);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(RunValues().size()));
}

BENCHMARK(BM_NumberText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateSample);
BENCHMARK(BM_ProgramSample);
BENCHMARK(BM_GenerationRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
// One iteration is enough for a comparison of bytes. Its time covers both writers together and is
// not a figure to compare with the others.
BENCHMARK(BM_SameFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GenerationRunText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTextLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameTextFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
