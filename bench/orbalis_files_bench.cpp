// Scheme files and the whole orbalis-run path: loading a scheme whose 15 external inputs are
// reconnected to their signal files, and load + input check + preparation + "Вы&числить все"
// of a full 15-block scheme over a million steps, as orbalis-run does it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/full_scheme.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/run_observer.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "signal/number_text.h"

namespace {

using namespace orbalis;

// Every box answered as orbalis-run without --yes answers it, and nothing shown.
class QuietDialogs : public Dialogs {
 public:
  MessageAnswer ShowMessage(const std::string&, const std::string&, MessageIcon,
                            MessageButtons buttons) override {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
  }
  std::string OpenFile(const FileDialogRequest&) override { return next; }
  std::string SaveFile(const FileDialogRequest&) override { return {}; }
  std::string next;
};

class BenchFolder {
 public:
  BenchFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("orbalis-files-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Folder() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Le16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string LeFloat(float value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  return std::string(bytes, 4);
}

// A generator-made signal of `samples` values at 100 Hz from 0: binary, or text lines.
std::string SignalFile(bool text, int samples) {
  if (text) {
    std::string file =
        "[Init]\r\nRemark=in\r\nFunctionX=SIN(t)\r\nType=0\r\nFreq=100\r\n"
        "StartTime=0\r\n\r\n[data]\r\n";
    for (int i = 0; i < samples; ++i) file += signalfile::NumberText(0.001f * i) + "\r\n";
    return file;
  }
  std::string file = signalfile::FitText("in", 20) + signalfile::FitText("SIN(t)", 40) +
                     std::string(40, ' ') + Le16(100) + std::string(1, '\0') + LeFloat(0.0f);
  for (int i = 0; i < samples; ++i) file += LeFloat(0.001f * i);
  return file;
}

// Loading a scheme of 15 external inputs, each reading its header and counting its samples
// (100001 samples each, 1000 s at 100 Hz); argument 1 for text files, 0 for binary ones.
void BM_LoadSchemeWith15Inputs(benchmark::State& state) {
  const bool text = state.range(0) != 0;
  BenchFolder folder;
  QuietDialogs dialogs;
  Options options;
  InputFiles inputs(dialogs, options, folder.Folder(), ',');
  SchemeFiles files(dialogs, options, inputs);
  Scheme scheme;
  const std::string signal = SignalFile(text, 100001);
  for (int n = 1; n <= MaxBlocks; ++n) {
    dialogs.next = folder.File("in" + std::to_string(n) + (text ? ".dxt" : ".dbn"));
    WriteBytes(dialogs.next, signal);
    scheme.AddBlock(n, BlockType::ExternalInput, true, &inputs);
  }
  scheme.Parameters.TEnd = "1000";
  const std::string path = folder.File("inputs.skm");
  files.WriteSchemeFile(scheme, path);
  for (auto _ : state) {
    Scheme loaded;
    if (!files.LoadSchemeFrom(loaded, path) || loaded.BlockCount != MaxBlocks) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(loaded.BlockTable.data());
  }
}
BENCHMARK(BM_LoadSchemeWith15Inputs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What orbalis-run does with a full scheme, on the scheme of BM_CalculateAll (15 blocks of the
// four computing types, 75 lines, 15 watches, binary output, 0 to 10 with step 0,00001: a million
// steps): load, input check, preparation and "Вы&числить все". The difference to BM_CalculateAll
// is the load, which happens once per run.
void BM_OrbalisRunFullScheme(benchmark::State& state) {
  BenchFolder folder;
  QuietDialogs dialogs;
  Options options;
  // Loaded unsorted, the slots stay in BM_CalculateAll's order and both compute the same values.
  options.MakeSortLines = false;
  InputFiles inputs(dialogs, options, folder.Folder(), ',');
  SchemeFiles files(dialogs, options, inputs);
  const std::string path = folder.File("full.skm");
  const Scheme scheme = FullBenchScheme(path);
  files.WriteSchemeFile(scheme, path);
  QuietRunObserver observer;
  for (auto _ : state) {
    Scheme loaded;
    files.LoadSchemeFrom(loaded, path);
    inputs.CheckInputFiles(loaded);
    SimulationRun run(loaded, dialogs, observer, ',');
    run.PrepareRun();
    run.CalculateAll();
    if (run.GetRunState() != RunState::Finished) {
      state.SkipWithError("run did not finish");
      break;
    }
    run.CancelRun();
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_OrbalisRunFullScheme)->Unit(benchmark::kMillisecond);

}  // namespace
