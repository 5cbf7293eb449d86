// Oscilloscope benchmarks. Each measured operation has a bare reference beside it:
//   LoadBinary / BareLoadBinary / BareReadBinary: the 1048576-sample binary file loaded / read
//   whole into the same TSample blocks by a plain loop / its bytes read;
//   LoadText / BareSplitTextLines: the same signal as a text file loaded / read and split
//   (ReaderOnlyText: the shared reader alone, its samples only counted);
//   RedrawAll / BarePixelCoordinates: eight full slots drawn / every sample's pixel computed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/vizor_bare_loops.h"
#include "signal/number_text.h"
#include "signal/oscilloscope_reader.h"
#include "signal/signal_writer.h"
#include "vizor/drawing/picture.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/store/tfield.h"

namespace {

constexpr int kSamples = 1048576;

class SilentErrors : public vizor::ErrorDialog {
 public:
  void ShowError(const std::string&) override { ++count; }
  int count = 0;
};

class CountingProgress : public vizor::ProgressSink {
 public:
  void SetProgress(int percent) override { last = percent; }
  int last = 0;
};

float SampleValue(int i, int phase) {
  return static_cast<float>(std::sin((i + phase * 4096) * (2 * M_PI / 65536.0)) +
                            0.25 * std::sin(i * 0.01));
}

struct Files {
  std::string binary;
  std::string text;
};

const Files& SignalFiles() {
  static const Files files = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vizor_bench";
    std::filesystem::create_directories(dir);
    Files f{(dir / "signal.dbn").string(), (dir / "signal.dxt").string()};
    signalfile::SignalHeader header;
    header.Remark = "BENCH";
    header.FunctionX = "Sin(t)";
    header.Freq = 1000;
    std::vector<float> values(kSamples);
    for (int i = 0; i < kSamples; ++i) values[i] = SampleValue(i, 0);
    signalfile::WriteSignalHeader(f.binary, signalfile::Layout::Binary, header);
    signalfile::AppendSignalSamples(f.binary, signalfile::Layout::Binary, values);
    signalfile::WriteSignalHeader(f.text, signalfile::Layout::Text, header);
    signalfile::AppendSignalSamples(f.text, signalfile::Layout::Text, values);
    return f;
  }();
  return files;
}

using vizorbench::ReadAll;

void LoadBinary(benchmark::State& state) {
  const std::string& path = SignalFiles().binary;
  for (auto _ : state) {
    SilentErrors errors;
    vizor::TFunction function;
    vizor::LoadSignalFile(function, path, nullptr, errors);
    benchmark::DoNotOptimize(function.Count());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(LoadBinary)->Unit(benchmark::kMillisecond);

void BareReadBinary(benchmark::State& state) {
  const std::string& path = SignalFiles().binary;
  for (auto _ : state) {
    std::vector<char> bytes = ReadAll(path);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BareReadBinary)->Unit(benchmark::kMillisecond);

// What loading a one-variable binary file needs at least: the file read whole, and the same
// TSample blocks allocated and filled, X = index / Freq + StartTime (in double, rounded to
// single) and Y the value read.
void BareLoadBinary(benchmark::State& state) {
  const std::string& path = SignalFiles().binary;
  for (auto _ : state) {
    const std::vector<char> bytes = ReadAll(path);
    std::uint16_t freq = 0;
    float start = 0.0f;
    std::memcpy(&freq, bytes.data() + 100, 2);
    std::memcpy(&start, bytes.data() + 103, 4);
    const std::size_t count = (bytes.size() - 107) / 4;
    std::vector<std::unique_ptr<vizor::TSampleBlock>> blocks;
    for (std::size_t i = 0; i < count; ++i) {
      if (i % vizor::kBlockSize == 0) blocks.emplace_back(new vizor::TSampleBlock);
      vizor::TSample& s = (*blocks.back())[i % vizor::kBlockSize];
      s.X = static_cast<float>(static_cast<double>(i) / freq + static_cast<double>(start));
      std::memcpy(&s.Y, bytes.data() + 107 + 4 * i, 4);
    }
    benchmark::DoNotOptimize(blocks.back()->data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BareLoadBinary)->Unit(benchmark::kMillisecond);

void LoadText(benchmark::State& state) {
  const std::string& path = SignalFiles().text;
  for (auto _ : state) {
    SilentErrors errors;
    CountingProgress progress;
    vizor::TFunction function;
    vizor::LoadSignalFile(function, path, &progress, errors);
    benchmark::DoNotOptimize(function.Count());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(LoadText)->Unit(benchmark::kMillisecond);

// The shared reader alone, its samples only counted: what of LoadText is the store's own.
class CountingSink : public signalfile::SignalSink {
 public:
  void Header(const signalfile::OscilloscopeHeader&) override {}
  bool Sample(float x, float y) override {
    sum += x + y;
    return ++count < kSamples + 1;
  }
  void ReadError(const std::string&) override {}
  void Progress(std::int64_t bytesRead, std::int64_t) override { last = bytesRead; }
  std::int64_t count = 0;
  std::int64_t last = 0;
  double sum = 0;
};

void ReaderOnlyText(benchmark::State& state) {
  const std::string& path = SignalFiles().text;
  for (auto _ : state) {
    CountingSink sink;
    signalfile::LoadSignalFile(path, sink);
    benchmark::DoNotOptimize(sink.sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(ReaderOnlyText)->Unit(benchmark::kMillisecond);

void BareSplitTextLines(benchmark::State& state) {
  vizorbench::SplitTextLines(state, SignalFiles().text, kSamples);
}
BENCHMARK(BareSplitTextLines)->Unit(benchmark::kMillisecond);

// Eight slots of 1048576 samples each, differently phased, with the view fitted to slot 1.
// Shape 0: a slow sine with a fast ripple, so that about every fourth step moves a pixel;
// shape 1: the slow sine alone (few steps move); shape 2: shape 0 zoomed in 512 times in time
// about the middle, so that a pixel column holds a few samples and most lie outside the window.
vizor::TField& FullField(int shape) {
  static SilentErrors errors;
  static vizor::TField* fields[3] = {nullptr, nullptr, nullptr};
  if (fields[shape] == nullptr) {
    auto* f = new vizor::TField(errors);
    for (int slot = 1; slot <= vizor::kSlotCount; ++slot) {
      auto function = std::make_unique<vizor::TFunction>();
      for (int i = 0; i < kSamples; ++i) {
        const float value =
            shape != 1 ? SampleValue(i, slot)
                       : static_cast<float>(std::sin((i + slot * 4096) * (2 * M_PI / 262144.0)));
        function->Append(i / 1000.0f, value);
      }
      f->AdoptFunction(slot, std::move(function));
    }
    f->FitToFunction(1);
    if (shape == 2) {
      const vizor::TPosition& p = f->Position;
      const double middle = (p.LeftTime() + p.RightTime()) / 2;
      const double width = (p.RightTime() - p.LeftTime()) / 512;
      f->Position.SetWindow(middle, p.TopValue(), middle + width, p.BottomValue());
    }
    fields[shape] = f;
  }
  return *fields[shape];
}

void RedrawAll(benchmark::State& state) {
  vizor::TField& field = FullField(static_cast<int>(state.range(0)));
  QImage picture = vizor::NewPicture();
  CountingProgress progress;
  for (auto _ : state) {
    vizor::RedrawAll(field, picture, &progress);
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kSamples * vizor::kSlotCount);
}
BENCHMARK(RedrawAll)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BarePixelCoordinates(benchmark::State& state) {
  vizorbench::PixelCoordinates(state, FullField(0));
}
BENCHMARK(BarePixelCoordinates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int appArgc = 1;
  QGuiApplication app(appArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
