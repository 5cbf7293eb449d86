// Out of memory is a message, not an abort: a load, a run and a redraw in each program ended by
// the allocation-limit seam, through each program's usual error path, with the program going on
// and its data as before. The command-line programs run as child processes whose copies refuse
// every allocation beyond a size; the windows and cores are limited in process.

#include "signal/out_of_memory.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "orbalis/ui/main_window.h"
#include "tests/limits/allocation_limit.h"
#include "tests/support/process.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_window_dialogs.h"
#include "tests/support/temp_dir.h"
#include "vizor/ui/main_window.h"
#include "zel/core/generation_run.h"

namespace {

using testsupport::ProcessOutcome;
using testsupport::RunProcess;

// Refuses allocations beyond a size while it lives, however the test ends.
struct Limited {
  explicit Limited(std::size_t bytes) { testsupport::RefuseAllocationsAbove(bytes); }
  ~Limited() { testsupport::UnlimitAllocations(); }
};

// Below the workbench's file buffers and the generator's block of samples.
constexpr std::size_t kSmallRoom = 16 << 10;

// ---- The command-line programs, each a child process.

TEST(OutOfMemory, CommandLineProgramsSayItAndExitWithOne) {
  testsupport::TempDir dir;
  const std::string folder = dir.path().string();
  // Large buffers only: the generator's block of samples, the oscilloscope's read chunk, the
  // workbench's file buffers.
  const ProcessOutcome zel =
      RunProcess(ZEL_GEN_PATH, {"Sin(t)", "out.dbn"}, folder, {"SUITE_ALLOCATION_MAX_KB=32"});
  EXPECT_EQ(zel.exitCode, 1);
  EXPECT_EQ(zel.errors, std::string(signalfile::kOutOfMemoryRun) + "\n");

  std::string text = "[INIT]\r\n[DATA]\r\n";
  while (text.size() < (2 << 20)) text += " .5\r\n";
  testsupport::WriteFileBytes(dir.File("big.dxt"), text);
  const ProcessOutcome vizor = RunProcess(VIZOR_RENDER_PATH, {"-o", "o.png", "big.dxt"}, folder,
                                          {"SUITE_ALLOCATION_MAX_KB=512"});
  EXPECT_EQ(vizor.exitCode, 1);
  EXPECT_EQ(vizor.errors, std::string(signalfile::kOutOfMemoryLoading) + "big.dxt\n");

  orbalis::Scheme scheme;
  ASSERT_TRUE(scheme.AddBlock(1, orbalis::BlockType::Integrator, false, nullptr));
  ASSERT_TRUE(scheme.AddWatch(1));
  testsupport::WriteFileBytes(dir.File("lab.skm"), orbalis::SchemeFileBytes(scheme));
  const ProcessOutcome orbalis =
      RunProcess(ORBALIS_RUN_PATH, {"lab.skm"}, folder, {"SUITE_ALLOCATION_MAX_KB=32"});
  EXPECT_EQ(orbalis.exitCode, 1);
  EXPECT_NE(orbalis.errors.find(signalfile::kOutOfMemoryStart), std::string::npos)
      << orbalis.errors;
  EXPECT_EQ(orbalis.errors.find("AddressSanitizer"), std::string::npos) << orbalis.errors;
}

// ---- The workbench window: the run.

TEST(OutOfMemory, TheWorkbenchRunEndsWithAnErrorBoxAndCanRunAgain) {
  testsupport::TempDir folder;
  testsupport::ScriptedDialogs dialogs;
  class NoLauncher : public orbalis::ToolLauncher {
    bool StartDetached(const std::string&, const std::string&) override { return true; }
  } launcher;
  orbalis::MainWindow window(dialogs, launcher, folder.path().string(), ',');
  window.show();
  auto button = [&](int command) {
    return window.findChild<QAction*>(QStringLiteral("tbrMode%1").arg(command));
  };
  // An integrator with a watch, placed and watched through the toolbar and the canvas.
  button(static_cast<int>(orbalis::BlockType::Integrator) + 4)->trigger();
  QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("imgBlock1")), Qt::LeftButton);
  button(orbalis::CmdAddWatch)->trigger();
  QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("imgBlock1")), Qt::LeftButton);
  orbalis::Scheme& scheme = window.GetScheme();
  ASSERT_EQ(scheme.WatchCount, 1);
  scheme.SchemeFileName = folder.File("lab.skm");
  button(orbalis::CmdCalculate)->trigger();
  auto* start = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));
  ASSERT_NE(start, nullptr);
  {
    const Limited limited(kSmallRoom);
    QTest::mouseClick(start, Qt::LeftButton);
  }
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().caption, "Ошибка");
  EXPECT_EQ(dialogs.messages.back().text, signalfile::kOutOfMemoryRun);
  EXPECT_EQ(scheme.BlockCount, 1);

  // Out of the calculation mode and in again, the same run goes through.
  button(orbalis::CmdCalculate)->trigger();
  button(orbalis::CmdCalculate)->trigger();
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(dialogs.messages.back().text, "Вычисления закончены.");
  EXPECT_EQ(testsupport::ReadFileBytes(folder.File("lab-1.dbn")).size(), 107u + 101 * 4);
}

// ---- The oscilloscope window: a load and a redraw.

std::string SineFile() {
  std::string bytes = "sine" + std::string(16, ' ') + std::string(80, ' ');
  bytes += testsupport::Le16(4) + std::string(1, '\0') + testsupport::LeFloat(0.0f);
  for (float v : {0.0f, 0.5f, -0.5f}) bytes += testsupport::LeFloat(v);
  return bytes;
}

TEST(OutOfMemory, TheOscilloscopeLoadAndRedrawShowTheErrorAndKeepTheSignals) {
  testsupport::TempDir dir;
  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field(dialogs);
  auto form = std::make_unique<vizor::TForm1>(field, dialogs);
  const std::string path = dir.File("sine.dbn");
  testsupport::WriteFileBytes(path, SineFile());
  QAction* open = form->findChild<QAction*>(QStringLiteral("N2"));
  ASSERT_NE(open, nullptr);
  dialogs.paths = {path};
  {
    // Below the new signal's table of blocks.
    const Limited limited(4 << 10);
    open->trigger();
  }
  EXPECT_EQ(dialogs.errors,
            std::vector<std::string>{std::string(signalfile::kOutOfMemoryLoading) + path});
  EXPECT_FALSE(field.Loaded(1));
  dialogs.paths = {path};
  open->trigger();
  EXPECT_TRUE(field.Loaded(1));
  EXPECT_EQ(field.Function(1)->Count(), 3);

  // A redraw that runs out: the signals and the view stay, the next redraw draws them.
  dialogs.errors.clear();
  const QImage before = form->Picture();
  testsupport::FailNextAllocation();
  form->ReScale();
  testsupport::UnlimitAllocations();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{signalfile::kOutOfMemoryRedraw});
  EXPECT_TRUE(field.Loaded(1));
  form->ReScale();
  EXPECT_TRUE(form->Picture() == before);
}

// ---- The generator's run, as its window and zel-gen call it.

TEST(OutOfMemory, TheGeneratorRunFailsWithItsMessage) {
  testsupport::TempDir dir;
  zel::Translator translator(ZEL_TABLE_DIR);
  zel::ErrorHandlingState errorState;
  testsupport::RecordingObserver observer;
  zel::GenerationParameters parameters;
  parameters.OutFileName = dir.File("out.dbn");
  zel::RunResult result;
  {
    const Limited limited(kSmallRoom);
    result = zel::RunGeneration(parameters, translator, errorState, observer);
  }
  EXPECT_EQ(result.outcome, zel::RunOutcome::Failed);
  EXPECT_EQ(observer.messages, std::vector<std::string>{signalfile::kOutOfMemoryRun});
  EXPECT_FALSE(observer.progressVisible);
  observer.messages.clear();
  EXPECT_EQ(zel::RunGeneration(parameters, translator, errorState, observer).samples, 101);
}

}  // namespace
