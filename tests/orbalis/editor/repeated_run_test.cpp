// The repeated runs without a window: a run of a copy of the scheme that writes what
// "Вы&числить все" writes, leaves the scheme's texts as typed, refuses without a trace, says why
// a run failed on its way, and stops where it is.

#include "orbalis/editor/repeated_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "tests/support/quiet_run_observer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class RepeatedRunTest : public ::testing::Test {
 protected:
  // The harmonic lab: x (watch 1) and x' (watch 2) integrated in a ring through −x'.
  RepeatedRunTest() {
    scheme.NewScheme(',');
    scheme.SchemeFileName = dir.File("lab.skm");
    for (const BlockType type : {BlockType::Integrator, BlockType::Integrator, BlockType::Invertor})
      EXPECT_TRUE(scheme.AddBlock(scheme.BlockCount + 1, type, false, nullptr));
    scheme.BlockAt(1).SetNU(1.0);
    EXPECT_TRUE(scheme.AddLine(3, 1, false));
    EXPECT_TRUE(scheme.AddLine(1, 2, false));
    EXPECT_TRUE(scheme.AddLine(2, 3, false));
    EXPECT_TRUE(scheme.AddWatch(1));
    EXPECT_TRUE(scheme.AddWatch(2));
  }

  // What "Вы&числить все" writes for `copy` in a folder of its own: the bytes of watch `watch`.
  std::string CalculatedAll(Scheme copy, int watch) {
    copy.SchemeFileName = other.File("lab.skm");
    testsupport::ScriptedDialogs dialogs;
    testsupport::QuietRunObserver observer;
    SimulationRun run(copy, dialogs, observer, ',');
    EXPECT_TRUE(run.PrepareRun());
    run.CalculateAll();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    finalStates.clear();
    for (int n = 1; n <= copy.BlockCount; ++n) finalStates.push_back(copy.BlockAt(n).GetCurState());
    return ReadFileBytes(other.File("lab-" + std::to_string(watch) + ".dbn"));
  }

  RepeatedRun::Result RunWhole() {
    if (repeat.Begin(scheme)) repeat.Compute();
    return repeat.End(&scheme);
  }

  testsupport::TempDir dir;
  testsupport::TempDir other;
  Scheme scheme;
  RepeatedRun repeat{','};
  std::vector<double> finalStates;
};

TEST_F(RepeatedRunTest, WritesWhatCalculateAllWritesAndLeavesTheSchemeAsTyped) {
  scheme.Parameters.TEnd = "10.0";  // normalised to "10" by a run, but not in the window's scheme
  scheme.BlockAt(1).SetK(1, 1.5);
  const RepeatedRun::Result result = RunWhole();
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(scheme.Parameters.TEnd, "10.0");
  EXPECT_EQ(repeat.Time(), 10.0);
  for (const int watch : {1, 2}) {
    const std::string file = dir.File("lab-" + std::to_string(watch) + ".dbn");
    EXPECT_EQ(ReadFileBytes(file).size(), 107u + 4u * 101u);
    EXPECT_EQ(ReadFileBytes(file), CalculatedAll(scheme, watch)) << watch;
  }
  for (int n = 1; n <= scheme.BlockCount; ++n)
    EXPECT_EQ(scheme.BlockAt(n).GetCurState(), finalStates[static_cast<std::size_t>(n - 1)]) << n;
  EXPECT_EQ(testsupport::NamesIn(dir.path()), (std::set<std::string>{"lab-1.dbn", "lab-2.dbn"}));

  // Changed: by a coefficient, a run parameter, the file's name; not by the outputs.
  EXPECT_FALSE(repeat.Changed(scheme));
  Scheme changed = scheme;
  changed.BlockAt(3).SetCurState(42.0);
  EXPECT_FALSE(repeat.Changed(changed));
  changed.BlockAt(1).SetK(1, 2.0);
  EXPECT_TRUE(repeat.Changed(changed));
  changed = scheme;
  changed.Parameters.DisplayStep = "0,2";
  EXPECT_TRUE(repeat.Changed(changed));
  changed = scheme;
  changed.SchemeFileName = dir.File("other.skm");
  EXPECT_TRUE(repeat.Changed(changed));
  repeat.Forget();
  EXPECT_TRUE(repeat.Changed(scheme));
}

struct Refusal {
  const char* name;
  std::function<void(Scheme&, const std::string& folder)> make;
};

class RepeatedRunRefusalTest : public RepeatedRunTest,
                               public ::testing::WithParamInterface<Refusal> {};

// A scheme that is not complete runs nothing: no box, the earlier watch files byte for byte, no
// file made, the scheme's outputs untouched.
TEST_P(RepeatedRunRefusalTest, ChangesNoFile) {
  WriteFileBytes(dir.File("lab-1.dbn"), "earlier 1");
  WriteFileBytes(dir.File("lab-2.dbn"), "earlier 2");
  GetParam().make(scheme, dir.path().string());
  const std::set<std::string> before = testsupport::NamesIn(dir.path());
  scheme.BlockAt(1).SetCurState(7.0);
  const RepeatedRun::Result result = RunWhole();
  EXPECT_FALSE(result.ran);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")), "earlier 1");
  EXPECT_EQ(ReadFileBytes(dir.File("lab-2.dbn")), "earlier 2");
  EXPECT_EQ(testsupport::NamesIn(dir.path()), before);
  EXPECT_EQ(scheme.BlockAt(1).GetCurState(), 7.0);
  // The next run of the same scheme is refused the same way; a changed one is tried.
  EXPECT_FALSE(repeat.Changed(scheme));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RepeatedRunRefusalTest,
    ::testing::Values(
        Refusal{"no_watch",
                [](Scheme& s, const std::string&) {
                  s.DeleteWatch(1);
                  s.DeleteWatch(2);
                }},
        Refusal{"end_before_start",
                [](Scheme& s, const std::string&) { s.Parameters.TEnd = "-1"; }},
        Refusal{"compute_step_too_small",
                [](Scheme& s, const std::string&) { s.Parameters.ComputeStep = "0,0000001"; }},
        Refusal{"display_step_not_a_multiple",
                [](Scheme& s, const std::string&) { s.Parameters.DisplayStep = "0,015"; }},
        Refusal{"number_beyond_the_range",
                [](Scheme& s, const std::string&) { s.Parameters.TEnd = "1e999"; }},
        Refusal{"input_file_missing",
                [](Scheme& s, const std::string& folder) {
                  Block& input = s.BlockAt(3);
                  input.SetBlockType(BlockType::ExternalInput);
                  input.SetFileName(folder + "/gone.dbn");
                  input.SetFileNameType(1);
                }},
        Refusal{"watch_file_in_a_missing_folder",
                [](Scheme& s, const std::string& folder) {
                  s.SchemeFileName = folder + "/missing/lab.skm";
                }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(RepeatedRunTest, ARunThatFailsOnItsWaySaysWhyAndShowsItsValues) {
  scheme.BlockAt(1).SetNU(1e300);
  scheme.BlockAt(1).SetK(1, -1e300);  // x grows beyond the double range at once
  const RepeatedRun::Result result = RunWhole();
  EXPECT_TRUE(result.ran);
  EXPECT_NE(result.failure.find("вышел за пределы диапазона чисел"), std::string::npos)
      << result.failure;
}

TEST_F(RepeatedRunTest, AStopEndsTheRunWhereItIsAsAFinishedOne) {
  scheme.Parameters.TEnd = "100000";  // 10^7 steps
  std::atomic<bool> stop{false};
  repeat.Run().StopWhen(&stop, StopAction::FinishHere);
  ASSERT_TRUE(repeat.Begin(scheme));
  std::thread computing([this] { repeat.Compute(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (repeat.Run().Progress() < 3.0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  computing.join();
  const RepeatedRun::Result result = repeat.End(&scheme);
  EXPECT_TRUE(result.ran);
  EXPECT_EQ(result.failure, "");
  EXPECT_GE(repeat.Time(), 3.0);
  EXPECT_LT(repeat.Time(), 100000.0);
  const auto samples = static_cast<double>(ReadFileBytes(dir.File("lab-1.dbn")).size() - 107) / 4;
  EXPECT_EQ(samples, std::round(repeat.Time() / 0.1) + 1);
  EXPECT_EQ(testsupport::NamesIn(dir.path()), (std::set<std::string>{"lab-1.dbn", "lab-2.dbn"}));
}

}  // namespace
}  // namespace orbalis
