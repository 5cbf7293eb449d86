// The oscilloscope window, offscreen and shown, as the user meets it. Each measured operation has
// a bare reference beside it, so that one run prints the ratios:
//   ReScale/<shape>/<view>: the window's full redraw (picture, progress bar repainted at every
//     step, readouts) with eight slots of 1048576 samples, fitted to slot 1 or zoomed 512 times
//     in time about the middle / BarePixelCoordinates: every sample's pixel computed;
//   OpenText: "&Открыть" of a 1048576-sample text file up to the rescale prompt (load with the
//     progress bar, legend) / BareSplitTextLines: the file's bytes read and split into lines;
//   FollowReplaced/<samples>: from a shown binary file replaced on disk (by rename, as the
//     workbench writes its watch files) to the window's picture redrawn with it, the window
//     following its files / BareLoadRedraw/<samples>: the same file loaded and the picture drawn.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/vizor_bare_loops.h"
#include "bench/vizor_silent_dialogs.h"
#include "signal/output_file.h"
#include "signal/signal_writer.h"
#include "vizor/drawing/picture.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/main_window.h"
#include "vizor/ui/window_dialogs.h"

namespace {

using vizorbench::SilentDialogs;

constexpr int kSamples = 1048576;

// Shapes of the eight slots: a slow sine (few steps move a pixel), the same sine under uniform
// noise of its own amplitude (nearly every step crosses many rows), and pairs tracing a
// Lissajous figure (Y against X, so no column order).
enum Shape { kSmooth, kNoisy, kPairs, kShapeCount };
enum View { kFitted, kZoomed };

const char* const kShapeNames[] = {"smooth", "noisy", "pairs"};
const char* const kViewNames[] = {"fitted", "zoomed512"};

float Smooth(int i, int slot) {
  return static_cast<float>(std::sin((i + slot * 4096) * (2 * M_PI / 262144.0)));
}

// A fixed pseudo-random sequence in [-1, 1).
float Noise(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

std::unique_ptr<vizor::TFunction> SlotSignal(Shape shape, int slot) {
  auto function = std::make_unique<vizor::TFunction>();
  std::uint32_t state = 12345u + static_cast<std::uint32_t>(slot);
  function->TwoVariable = shape == kPairs;
  for (int i = 0; i < kSamples; ++i) {
    switch (shape) {
      case kSmooth:
        function->Append(i / 1000.0f, Smooth(i, slot));
        break;
      case kNoisy:
        function->Append(i / 1000.0f, Smooth(i, slot) + Noise(state));
        break;
      default: {
        const double a = (i + slot * 4096) * (2 * M_PI / kSamples);
        function->Append(static_cast<float>(std::sin(3 * a)), static_cast<float>(std::sin(2 * a)));
        break;
      }
    }
  }
  return function;
}

// One shown window over its own store.
struct Window {
  SilentDialogs dialogs;
  vizor::TField field{dialogs};
  vizor::TForm1 form{field, dialogs};
  Window() {
    form.show();
    QApplication::processEvents();
  }
};

Window& Filled(Shape shape) {
  // Kept to the program's end and never destroyed: the application object, which a window may
  // not outlive, ends with main, before any static of the program.
  static Window* windows[kShapeCount] = {};
  if (windows[shape] == nullptr) {
    windows[shape] = new Window();
    for (int slot = 1; slot <= vizor::kSlotCount; ++slot) {
      windows[shape]->field.AdoptFunction(slot, SlotSignal(shape, slot));
    }
  }
  return *windows[shape];
}

void SetView(vizor::TField& field, View view) {
  field.FitToFunction(1);
  if (view == kZoomed) {
    const vizor::TPosition& p = field.Position;
    const double middle = (p.LeftTime() + p.RightTime()) / 2;
    const double width = (p.RightTime() - p.LeftTime()) / 512;
    field.Position.SetWindow(middle, p.TopValue(), middle + width, p.BottomValue());
  }
}

void ReScale(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto view = static_cast<View>(state.range(1));
  Window& window = Filled(shape);
  SetView(window.field, view);
  for (auto _ : state) {
    window.form.ReScale();
    benchmark::DoNotOptimize(window.form.Picture().constBits());
  }
  QApplication::processEvents();
  state.SetLabel(std::string(kShapeNames[shape]) + "/" + kViewNames[view]);
  state.SetItemsProcessed(state.iterations() * kSamples * vizor::kSlotCount);
}
BENCHMARK(ReScale)
    ->ArgsProduct({{kSmooth, kNoisy, kPairs}, {kFitted, kZoomed}})
    ->Unit(benchmark::kMillisecond);

void BarePixelCoordinates(benchmark::State& state) {
  Window& window = Filled(kSmooth);
  SetView(window.field, kFitted);
  vizorbench::PixelCoordinates(state, window.field);
}
BENCHMARK(BarePixelCoordinates)->Unit(benchmark::kMillisecond);

const std::string& TextFile() {
  static const std::string path = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vizor_bench";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "window.dxt").string();
    signalfile::SignalHeader header;
    header.Remark = "BENCH";
    header.FunctionX = "Sin(t)";
    header.Freq = 1000;
    std::vector<float> values(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      values[i] =
          static_cast<float>(std::sin(i * (2 * M_PI / 65536.0)) + 0.25 * std::sin(i * 0.01));
    }
    signalfile::WriteSignalHeader(file, signalfile::Layout::Text, header);
    signalfile::AppendSignalSamples(file, signalfile::Layout::Text, values);
    return file;
  }();
  return path;
}

void OpenText(benchmark::State& state) {
  Window window;
  window.dialogs.path = TextFile();
  QAction open;
  open.setData(1);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.form.N2Click(&open);
    state.SetIterationTime(std::chrono::duration<double>(window.dialogs.asked - start).count());
    window.field.CloseSignal(1);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(OpenText)->UseManualTime()->Unit(benchmark::kMillisecond);

void BareSplitTextLines(benchmark::State& state) {
  vizorbench::SplitTextLines(state, TextFile(), kSamples);
}
BENCHMARK(BareSplitTextLines)->Unit(benchmark::kMillisecond);

// A watch file as the workbench writes it: `samples` values of x = cos t at 100 Hz, binary;
// version 1 has them halved, so that every replacement changes the picture.
std::string WatchFileBytes(int samples, int version) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vizor_bench";
  std::filesystem::create_directories(dir);
  const std::string scratch = (dir / "scratch.dbn").string();
  signalfile::SignalHeader header;
  header.Remark = "x";
  header.FunctionX = "x";
  header.Freq = 100;
  std::vector<float> values(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i)
    values[i] = static_cast<float>(std::cos(i / 100.0) / (version == 0 ? 1 : 2));
  std::filesystem::remove(scratch);
  signalfile::WriteSignalHeader(scratch, signalfile::Layout::Binary, header);
  signalfile::AppendSignalSamples(scratch, signalfile::Layout::Binary, values);
  const std::vector<char> bytes = vizorbench::ReadAll(scratch);
  return std::string(bytes.begin(), bytes.end());
}

std::string FollowedFile() {
  return (std::filesystem::temp_directory_path() / "vizor_bench" / "lab-1.dbn").string();
}

void FollowReplaced(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  const std::string versions[2] = {WatchFileBytes(samples, 0), WatchFileBytes(samples, 1)};
  const std::string path = FollowedFile();
  signalfile::ReplaceFile(path, versions[0]);
  Window window;
  window.dialogs.path = path;
  QAction open;
  open.setData(1);
  window.form.N2Click(&open);
  window.field.FitToFunction(1);
  window.form.ReScale();
  int version = 0;
  for (auto _ : state) {
    const vizor::TFunction* before = window.field.Function(1);
    version ^= 1;
    signalfile::ReplaceFile(path, versions[version]);
    const auto start = std::chrono::steady_clock::now();
    // The slot is read again and the picture redrawn in one turn of the event loop.
    while (window.field.Function(1) == before)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (window.dialogs.errors != 0) state.SkipWithError("the window reported an error");
  window.field.CloseSignal(1);
  state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(FollowReplaced)->Arg(1001)->Arg(kSamples)->UseManualTime()->Unit(benchmark::kMillisecond);

void BareLoadRedraw(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  const std::string path = FollowedFile();
  signalfile::ReplaceFile(path, WatchFileBytes(samples, 0));
  SilentDialogs errors;
  vizor::TField field(errors);
  QImage picture = vizor::NewPicture();
  for (auto _ : state) {
    auto function = std::make_unique<vizor::TFunction>();
    vizor::LoadSignalFile(*function, path, nullptr, errors);
    field.CloseSignal(1);
    field.AdoptFunction(1, std::move(function));
    if (state.iterations() == 0) field.FitToFunction(1);
    picture.fill(Qt::white);
    vizor::RedrawAll(field, picture, nullptr);
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BareLoadRedraw)->Arg(1001)->Arg(kSamples)->Unit(benchmark::kMillisecond);

}  // namespace
