// The live lab end to end, both windows offscreen in one process: the harmonic lab
// (examples/harmonic) at 1000 display steps, 0 to 10 with both steps 0,01, in the workbench with
// "Повторять расчёт при изменениях" on, and its watch file lab-1.dbn shown in an oscilloscope
// that follows its files. Each iteration finishes an edit of block 1's coefficient, 1 and 2 in
// turn, by Enter in its field.
//   KEditToTrace: from that Enter to the oscilloscope's picture redrawn with the new trace;
//   KEditToFiles: from that Enter to the watch files replaced (the workbench's half alone);
//   BareRun: the same scheme run to its end by SimulationRun::CalculateAll, no window;
//   BareRunLoadRedraw: that run, then lab-1.dbn loaded and the oscilloscope's picture drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/vizor_silent_dialogs.h"
#include "orbalis/core/simulation_run.h"
#include "orbalis/panels/tools.h"
#include "orbalis/ui/main_window.h"
#include "vizor/drawing/picture.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/main_window.h"

namespace {

namespace fs = std::filesystem;

// The workbench's boxes: none is expected; errors are counted.
class BenchDialogs : public orbalis::Dialogs {
 public:
  orbalis::MessageAnswer ShowMessage(const std::string&, const std::string&,
                                     orbalis::MessageIcon icon,
                                     orbalis::MessageButtons buttons) override {
    if (icon == orbalis::MessageIcon::Error) ++errors;
    const bool question = buttons == orbalis::MessageButtons::YesNo ||
                          buttons == orbalis::MessageButtons::YesNoCancel;
    return question ? orbalis::MessageAnswer::No : orbalis::MessageAnswer::Ok;
  }
  std::string OpenFile(const orbalis::FileDialogRequest&) override { return {}; }
  std::string SaveFile(const orbalis::FileDialogRequest&) override { return {}; }
  int errors = 0;
};

class NoTools : public orbalis::ToolLauncher {
 public:
  bool StartDetached(const std::string&, const std::string&) override { return false; }
};

std::string LabFolder() {
  const fs::path folder = fs::temp_directory_path() / "live_lab_bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(HARMONIC_SCHEME, folder / "lab.skm");
  return folder.string();
}

// The workbench with the lab loaded at 1000 display steps and the repeated runs on (which run
// it once), block 1 selected with its coefficient field at hand; the oscilloscope beside it
// showing lab-1.dbn.
struct LiveLab {
  std::string folder = LabFolder();
  BenchDialogs dialogs;
  NoTools tools;
  orbalis::MainWindow workbench{dialogs, tools, folder, ','};
  vizorbench::SilentDialogs vizorDialogs;
  vizor::TField field{vizorDialogs};
  vizor::TForm1 oscilloscope{field, vizorDialogs};
  QLineEdit* k = nullptr;
  int version = 0;

  LiveLab() {
    workbench.show();
    workbench.LoadSchemeFile(folder + "/lab.skm");
    workbench.GetScheme().Parameters.DisplayStep = "0,01";
    workbench.findChild<QAction*>(QStringLiteral("mnuRepeatRuns"))->trigger();
    workbench.BlockPressed(1, Qt::LeftButton);
    int slot = 1;  // the slot block 3 feeds
    while (workbench.GetScheme().BlockAt(1).GetInputs(slot) != 3) ++slot;
    k = workbench.findChild<QLineEdit*>(QStringLiteral("txtInput%1").arg(slot));
    oscilloscope.show();
    vizorDialogs.path = folder + "/lab-1.dbn";
    QAction open;
    open.setData(1);
    oscilloscope.N2Click(&open);
    field.FitToFunction(1);
    oscilloscope.ReScale();
    QApplication::processEvents();
  }
  /// The next coefficient typed into the field, its edit not finished yet.
  void TypeNextK() {
    version ^= 1;
    k->setText(version ? QStringLiteral("2") : QStringLiteral("1"));
  }
  /// Enter in the field: the edit is finished.
  void FinishEdit() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(k, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(k, &release);
  }
  bool Ok() const { return dialogs.errors == 0 && vizorDialogs.errors == 0 && k != nullptr; }
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void KEditToTrace(benchmark::State& state) {
  LiveLab lab;
  for (auto _ : state) {
    lab.TypeNextK();
    const vizor::TFunction* before = lab.field.Function(1);
    const auto start = std::chrono::steady_clock::now();
    lab.FinishEdit();
    // The oscilloscope reads the replaced file and redraws within turns of its event loop.
    while (lab.field.Function(1) == before)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    state.SetIterationTime(Since(start));
  }
  if (!lab.Ok()) state.SkipWithError("a window reported an error");
}
BENCHMARK(KEditToTrace)->UseManualTime()->Unit(benchmark::kMillisecond);

void KEditToFiles(benchmark::State& state) {
  LiveLab lab;
  const std::string watch = lab.folder + "/lab-1.dbn";
  for (auto _ : state) {
    lab.TypeNextK();
    const auto written = fs::last_write_time(watch);
    const auto start = std::chrono::steady_clock::now();
    lab.FinishEdit();  // the repeated run is made within the key press
    state.SetIterationTime(Since(start));
    state.PauseTiming();
    if (fs::last_write_time(watch) == written) state.SkipWithError("lab-1.dbn was not replaced");
    QApplication::processEvents();  // the oscilloscope follows, out of the timing
    state.ResumeTiming();
  }
  if (!lab.Ok()) state.SkipWithError("a window reported an error");
}
BENCHMARK(KEditToFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

// The lab's scheme as the workbench holds it above, run without a window.
struct BareLab {
  std::string folder = LabFolder();
  BenchDialogs dialogs;
  orbalis::QuietRunObserver observer;
  orbalis::Scheme scheme;
  orbalis::SimulationRun run{scheme, dialogs, observer, ','};
  BareLab() {
    LiveLab lab;  // loads the scheme the same way
    scheme = lab.workbench.GetScheme();
    scheme.SchemeFileName = folder + "/lab.skm";
  }
  bool Run() {
    run.PrepareRun();
    run.CalculateAll();
    const bool finished = run.GetRunState() == orbalis::RunState::Finished;
    run.CancelRun();
    return finished && dialogs.errors == 0;
  }
};

void BareRun(benchmark::State& state) {
  BareLab bare;
  for (auto _ : state) {
    if (!bare.Run()) state.SkipWithError("the run did not finish");
  }
}
BENCHMARK(BareRun)->Unit(benchmark::kMillisecond);

void BareRunLoadRedraw(benchmark::State& state) {
  BareLab bare;
  vizorbench::SilentDialogs errors;
  vizor::TField field(errors);
  QImage picture = vizor::NewPicture();
  for (auto _ : state) {
    if (!bare.Run()) state.SkipWithError("the run did not finish");
    auto function = std::make_unique<vizor::TFunction>();
    vizor::LoadSignalFile(*function, bare.folder + "/lab-1.dbn", nullptr, errors);
    field.CloseSignal(1);
    field.AdoptFunction(1, std::move(function));
    if (state.iterations() == 0) field.FitToFunction(1);
    picture.fill(Qt::white);
    vizor::RedrawAll(field, picture, nullptr);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BareRunLoadRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
