/*
 * Runs small block schemes through SimulationRun and checks the output files byte by byte, along
 * with the messages, states and block outputs. The usual path is to build blocks in the RunTest
 * fixture, set the time texts, call PrepareRun and then press CalculateAll or CalculateStep; the
 * run starts, and checks its parameters, at the first press. RecordingObserver and the scripted
 * dialogs collect what a window would have shown. Later fixtures split a press into BeginPress,
 * Compute on another thread and EndPress, stop it with a flag, or feed blocks from input files.
 * Many expected values rest on a ramp whose output equals the integrated time, so a sample shows
 * directly when it was taken.
 */
#include "orbalis/core/simulation_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "signal/number_text.h"
#include "signal/output_file.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::LeFloat;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Keeps texts, states and focus requests in the order they arrive, so a test can compare a
// complete sequence and notice an extra or missing notification. Redraws and normalisations are
// just counted.
class RecordingObserver : public RunObserver {
 public:
  void ShowStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void RedrawScheme() override { ++redraws; }
  void RunStateChanged(RunState state) override { states.push_back(state); }
  void RunParametersNormalised() override { ++normalisations; }
  void FocusRunParameter(int index) override { focused.push_back(index); }

  std::vector<std::string> statusTexts;
  std::vector<int> focused;
  std::vector<RunState> states;
  int redraws = 0;
  int normalisations = 0;
};

// "№ 1" in Windows-1251, fitted to the 100 bytes of the binary name fields.
std::string NameField(const std::string& cp1251Name) {
  // The name may take at most 100 bytes, because the unsigned subtraction would wrap for a longer
  // one.
  return cp1251Name + std::string(100 - cp1251Name.size(), ' ');
}

// The parts add up to 107 bytes: 100 for the name, 2 for the frequency, 1 zero byte and 4 for the
// start time. The zero byte is built with a count because the literal "\0" would convert to an
// empty string.
std::string BinaryHeader(const std::string& cp1251Name, int freq, float startTime) {
  return NameField(cp1251Name) + testsupport::Le16(freq) + std::string(1, '\0') +
         LeFloat(startTime);
}

// The samples of a binary output file, after its 107-byte header.
std::vector<float> BinarySamples(const std::string& bytes) {
  std::vector<float> samples;
  // The bound drops an incomplete sample at the end. memcpy is used because offset 107 is not
  // aligned for a float.
  for (std::size_t at = 107; at + 4 <= bytes.size(); at += 4) {
    float value;
    std::memcpy(&value, bytes.data() + at, 4);
    samples.push_back(value);
  }
  return samples;
}

// The sample lines of a text output file, after its "[Data]" line.
std::string SampleLines(const std::string& path) {
  const std::string text = ReadFileBytes(path);
  const auto data = text.find("[Data]\r\n");
  // The 8 skips "[Data]" with its CR and LF. A file without that line gives an empty text, which
  // then fails the comparison in the test.
  return data == std::string::npos ? std::string() : text.substr(data + 8);
}

class RunTest : public ::testing::Test {
 protected:
  // Output names are derived from the scheme's file name, so pointing it into the temporary folder
  // keeps each test's files there. The scheme file itself is not created.
  RunTest() : run(scheme, dialogs, observer, ',') { scheme.SchemeFileName = dir.File("lab.skm"); }

  // Appends the block and returns its number for later wiring. For an integrator nu is the output
  // it starts from; without inputs it holds that value and serves as a constant source.
  int Add(BlockType type, double nu = 0.0) {
    const int n = scheme.BlockCount + 1;
    EXPECT_TRUE(scheme.AddBlock(n, type, false, nullptr));
    scheme.BlockAt(n).SetNU(nu);
    return n;
  }
  // Connects two blocks and gives the new line its coefficient.
  void Line(int source, int target, double k) {
    ASSERT_TRUE(scheme.AddLine(source, target, false));
    Block& block = scheme.BlockAt(target);
    // AddLine takes the first free slot, so among repeated lines from one source the newest is the
    // highest in a block without gaps. Searching downwards finds that one and leaves the
    // coefficients of earlier lines alone.
    for (int s = SlotCount; s >= 1; --s) {
      if (block.GetInputs(s) == source) {
        block.SetK(s, k);
        return;
      }
    }
  }
  // Block 1 integrates the constant 1 (block 2 holds −1 and feeds it with k = 1): its output is
  // the time integrated so far. Block 1 carries watch 1.
  void MakeRamp() {
    // An integrator subtracts its weighted inputs, so the input −1 with k = 1 adds one step length
    // per step: 0, then 0.01, then 0.02 with a compute step of 0.01.
    Add(BlockType::Integrator, 0.0);
    Add(BlockType::Integrator, -1.0);
    Line(2, 1, 1.0);
    ASSERT_TRUE(scheme.AddWatch(1));
  }
  // The times stay texts, as typed by a user; the run parses them when a press starts it.
  void SetTimes(const char* tStart, const char* tEnd, const char* compute, const char* display) {
    scheme.Parameters.TStart = tStart;
    scheme.Parameters.TEnd = tEnd;
    scheme.Parameters.ComputeStep = compute;
    scheme.Parameters.DisplayStep = display;
  }
  // Spells the name out instead of calling OutputFileName, so a mistake in that function cannot
  // hide itself.
  std::string Output(int watch = 1, const char* ext = ".dbn") const {
    return dir.File("lab-" + std::to_string(watch) + ext);
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages) texts.push_back(m.text);
    return texts;
  }

  // The order of these members matters: the run is built from the scheme, dialogs and observer
  // declared before it, and it is destroyed before them.
  testsupport::TempDir dir;
  Scheme scheme;
  testsupport::ScriptedDialogs dialogs;
  RecordingObserver observer;
  SimulationRun run;
};

// The number after the dash is that of the watch, not of the block, and the format picks the
// extension.
TEST(OutputFileNameTest, DropsTheExtensionAndAddsTheWatchNumber) {
  EXPECT_EQ(OutputFileName("/home/u/lab/lab1.skm", 1, FileFormat::Binary),
            "/home/u/lab/lab1-1.dbn");
  EXPECT_EQ(OutputFileName("Untitled.skm", 12, FileFormat::Text), "Untitled-12.dxt");
  EXPECT_EQ(OutputFileName("/д/схема.skm", 2, FileFormat::Binary), "/д/схема-2.dbn");
  // Only an extension is dropped: a name without one keeps every character, and a "." in a
  // folder's name is not an extension.
  EXPECT_EQ(OutputFileName("a.b", 3, FileFormat::Binary), "a-3.dbn");
  EXPECT_EQ(OutputFileName("e/fg/h", 1, FileFormat::Binary), "e/fg/h-1.dbn");
  EXPECT_EQ(OutputFileName("/lab.v2/lab", 1, FileFormat::Text), "/lab.v2/lab-1.dxt");
  // Just the last extension goes, so the dot inside the name survives.
  EXPECT_EQ(OutputFileName("lab.old.skm", 4, FileFormat::Binary), "lab.old-4.dbn");
}

// The default times run from 0 to 10 with a display step of 0.1: 100 intervals give 101 samples,
// counting both ends, and a frequency of 1 / 0.1 = 10. The integrator has no inputs, so its output
// stays at 2.5.
TEST_F(RunTest, DefaultRunWritesAHeaderAnd101Samples) {
  Add(BlockType::Integrator, 2.5);
  ASSERT_TRUE(scheme.AddWatch(1));
  ASSERT_TRUE(run.PrepareRun());
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  run.CalculateAll();

  std::string expected = BinaryHeader("\xB9 1", 10, 0.0f);
  for (int i = 0; i < 101; ++i) expected += LeFloat(2.5f);
  EXPECT_EQ(ReadFileBytes(Output()), expected);
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(run.CurrentTime(), 10.0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Сообщение");
  EXPECT_EQ(dialogs.messages[0].text, "Вычисления закончены.");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  // PrepareRun itself reports NotStarted. With a start time of 0 there is nothing to approach, so
  // Recording follows directly.
  EXPECT_EQ(observer.states,
            (std::vector<RunState>{RunState::NotStarted, RunState::Recording, RunState::Finished}));
  // The empty text at the end clears the waiting message.
  EXPECT_EQ(observer.statusTexts,
            (std::vector<std::string>{"Идут вычисления. Пожалуйста, ждите...", ""}));
  EXPECT_EQ(scheme.Parameters.TEnd, "10");
  EXPECT_EQ(scheme.Parameters.ComputeStep, "0,01");
}

// Fed by itself with k = 1, the integrator solves x' = −x, so one step of 0.01 multiplies it by
// 0.99. The samples at 0, 0.1 and 0.2 are therefore 1, 0.99^10 and 0.99^20.
TEST_F(RunTest, EulerDecayMatchesTheExplicitEulerValue) {
  Add(BlockType::Integrator, 1.0);
  Line(1, 1, 1.0);
  ASSERT_TRUE(scheme.AddWatch(1));
  SetTimes("0", "0,2", "0,01", "0,1");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0], 1.0f);
  // (1 − 0.01)^10 = 0.9043820750088...
  EXPECT_NEAR(samples[1], 0.904382075, 1e-7);
  // Equality holds to the last bit because the steps run in double precision and the value is
  // narrowed to a single once, on writing.
  EXPECT_EQ(samples[1], static_cast<float>(0.9043820750088045));
  EXPECT_NEAR(samples[2], std::pow(0.99, 20), 1e-7);
}

// PrepareRun makes a pass of zero length that brings the outputs into agreement before time moves.
// Block 1 inverts the 5 of block 2 and becomes −5; block 2 then inverts this new −5 and becomes 5.
// Had it read the old 3 of block 1, it would be −3.
TEST_F(RunTest, ZeroStepUpdatesBlocksInOrderWithTheNewOutputsOfLowerBlocks) {
  Add(BlockType::Invertor, 3.0);
  Add(BlockType::Invertor, 5.0);
  Line(2, 1, 1.0);
  Line(1, 2, 1.0);
  const int source = Add(BlockType::Integrator, -3.0);
  const int plus = Add(BlockType::Integrator, 1.0);
  // The bound is applied after each input, in slot order. With −3 first, 3 is cut to 0 and the 1
  // then gives −1. Applied to the finished sum of 2, it would give 0.
  const int det = Add(BlockType::Determinator, 7.0);
  Line(source, det, 1.0);
  Line(plus, det, 1.0);
  const int five = Add(BlockType::Integrator, -5.0);
  const int lim = Add(BlockType::Limitator);
  // Slot 3 is written directly because AddLine would choose slot 1, and LineCount is raised by
  // hand to match. The input −5 counts as +5 and is cut to the upper bound of 1.
  scheme.BlockAt(lim).SetInputs(3, static_cast<std::uint8_t>(five));
  ++scheme.LineCount;
  const int integ = Add(BlockType::Integrator, 4.0);
  Line(five, integ, 2.0);
  // Bounds that exclude 0 clamp before the first fed slot: 0 → 0,5, then 0,5 + 0,3.
  const int minus = Add(BlockType::Integrator, -0.3);
  // Its upper bound stays at the default 1. Clamping the finished sum alone would turn 0.3 into
  // 0.5, so the expected 0.8 shows that the bound is applied before the first input as well.
  const int high = Add(BlockType::Limitator);
  scheme.BlockAt(high).SetBlockMin(0.5);
  scheme.BlockAt(high).SetInputs(3, static_cast<std::uint8_t>(minus));
  ++scheme.LineCount;
  // A source beyond BlockCount, as only an unchecked scheme file holds, reads as 0.
  const int stray = Add(BlockType::Invertor, 9.0);
  scheme.BlockAt(stray).SetInputs(1, 40);
  ++scheme.LineCount;
  ASSERT_TRUE(run.PrepareRun());
  EXPECT_EQ(scheme.BlockAt(high).GetCurState(), 0.5 + 0.3);
  EXPECT_EQ(scheme.BlockAt(stray).GetCurState(), 0.0);
  EXPECT_EQ(scheme.BlockAt(1).GetCurState(), -5.0);
  EXPECT_EQ(scheme.BlockAt(2).GetCurState(), 5.0);
  EXPECT_EQ(scheme.BlockAt(det).GetCurState(), -1.0);  // +3 clamped to 0, then −1
  EXPECT_EQ(scheme.BlockAt(lim).GetCurState(), 1.0);
  EXPECT_EQ(scheme.BlockAt(integ).GetCurState(), 4.0);  // integrators keep NU in the zero step

  // Calls one step without any press. The integrator moves by 5 · 2 · 0.5 = 5, from 4 to 9, while
  // the two inverters already agree with each other and stay put.
  run.StepAll(0.5);
  EXPECT_EQ(scheme.BlockAt(integ).GetCurState(), 4.0 - (-5.0 * 2.0) * 0.5);
  EXPECT_EQ(scheme.BlockAt(1).GetCurState(), -5.0);
  EXPECT_EQ(scheme.BlockAt(2).GetCurState(), 5.0);
}

// With a start of 0.015 the time goes 0.01 and then lands on 0.015, yet both steps integrate a
// full 0.01. The ramp is thus at 0.02 when the first sample is taken, and the samples for 0.015,
// 0.025 and 0.035 hold 0.02, 0.03 and 0.04. The header keeps the requested 0.015.
TEST_F(RunTest, ApproachingTakesFullStepsAndLandsOnTStart) {
  MakeRamp();
  SetTimes("0,015", "0,035", "0,01", "0,01");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  // The sums are written out as repeated additions so that they round exactly as the integrator's
  // own additions do.
  const std::string expected = BinaryHeader("\xB9 1", 100, 0.015f) +
                               LeFloat(static_cast<float>(0.01 + 0.01)) +
                               LeFloat(static_cast<float>(0.01 + 0.01 + 0.01)) +
                               LeFloat(static_cast<float>(0.01 + 0.01 + 0.01 + 0.01));
  EXPECT_EQ(ReadFileBytes(Output()), expected);
  EXPECT_EQ(run.CurrentTime(), 0.035);
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
}

// The first press covers the entire approach and ends with the sample at the start time, without
// going on to the next display step. The next two presses add one sample apiece.
TEST_F(RunTest, ApproachingStepByStepRecordsTStartFirstThenOneSamplePerPress) {
  MakeRamp();
  SetTimes("0,015", "0,035", "0,01", "0,01");
  ASSERT_TRUE(run.PrepareRun());
  // PrepareRun may redraw too, so the count is taken after it.
  const int redrawsBefore = observer.redraws;
  run.CalculateStep();
  EXPECT_EQ(run.GetRunState(), RunState::Recording);
  EXPECT_EQ(run.CurrentTime(), 0.015);
  EXPECT_EQ(run.LastRecordTime(), 0.015);
  EXPECT_EQ(observer.states, (std::vector<RunState>{RunState::NotStarted, RunState::Approaching,
                                                    RunState::Recording}));
  EXPECT_EQ(observer.statusTexts,
            (std::vector<std::string>{"Идут вычисления. Пожалуйста, ждите...", ""}));
  EXPECT_EQ(observer.redraws, redrawsBefore + 1);
  // At 0.025 the end has not been reached, so no closing message may appear yet; the third press
  // arrives at 0.035 and brings it.
  run.CalculateStep();
  EXPECT_EQ(run.CurrentTime(), 0.025);
  EXPECT_TRUE(dialogs.messages.empty());
  run.CalculateStep();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())).size(), 3u);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вычисления закончены."});
}

// A display step of 0.2 gives samples at 0, 0.2 and 0.4. The remaining 0.1 is shorter than a
// display step, and the last sample is taken at the end time 0.5.
TEST_F(RunTest, DisplayStepThatDoesNotDivideTheRangeEndsWithASampleAtTEnd) {
  MakeRamp();
  SetTimes("0", "0,5", "0,1", "0,2");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0], 0.0f);
  EXPECT_NEAR(samples[1], 0.2, 1e-6);
  EXPECT_NEAR(samples[2], 0.4, 1e-6);
  EXPECT_NEAR(samples[3], 0.5, 1e-6);
}

TEST_F(RunTest, DisplayStepAMultipleOnlyWithinRoundingRecordsEveryThirdStep) {
  // 0,3 / 0,1 is 2.9999999999999996 in doubles; the samples follow round6 as for any multiple.
  MakeRamp();
  // Cutting the ratio down to a whole number would give 2 and record at 0.2, 0.4 and so on; the
  // expected times are 0, 0.3, 0.6, 0.9 and the end time 1.
  SetTimes("0", "1", "0,1", "0,3");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вычисления закончены."});
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  ASSERT_EQ(samples.size(), 5u);
  const float expected[] = {0.0f, 0.3f, 0.6f, 0.9f, 1.0f};
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(samples[i], expected[i], 1e-6) << i;
  EXPECT_EQ(ReadFileBytes(Output()).substr(100, 2), testsupport::Le16(3));  // 1 / 0,3 rounded
}

// The first press writes two samples, at 0 and at 0.1, and each later press one. Three presses
// therefore leave four samples, and CalculateAll adds the seven from 0.4 to 1. A repeated start or
// start sample would make the total more than 11.
TEST_F(RunTest, StepPressesWriteTheStartSampleOnceAndCalculateAllContinues) {
  MakeRamp();
  SetTimes("0", "1", "0,01", "0,1");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateStep();
  EXPECT_EQ(run.GetRunState(), RunState::Recording);
  EXPECT_EQ(run.CurrentTime(), 0.1);
  run.CalculateStep();
  run.CalculateStep();
  EXPECT_EQ(run.CurrentTime(), 0.3);
  EXPECT_EQ(observer.states, (std::vector<RunState>{RunState::NotStarted, RunState::Recording}));
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  ASSERT_EQ(samples.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(samples[i], i * 0.1, 1e-6) << i;
  EXPECT_EQ(observer.normalisations, 1);  // one start only
}

// Samples go to a temporary file beside the target, and an earlier output keeps its content
// between presses. Finishing puts the new file in place, and so does cancelling: two presses have
// recorded 0, 0.1 and 0.2, so a cancelled run keeps three samples, while the third press makes it
// four.
TEST_F(RunTest, StepByStepFilesStayTemporaryUntilTheRunFinishesOrIsCancelled) {
  MakeRamp();
  SetTimes("0", "0,3", "0,1", "0,1");
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "finished");
    WriteFileBytes(Output(), "the earlier run");
    ASSERT_TRUE(run.PrepareRun());
    run.CalculateStep();
    run.CalculateStep();
    EXPECT_EQ(ReadFileBytes(Output()), "the earlier run") << "between presses";
    EXPECT_EQ(signalfile::TemporaryFilesOf(Output()).size(), 1u);
    if (cancel) {
      run.CancelRun();
    } else {
      run.CalculateStep();
      EXPECT_EQ(run.GetRunState(), RunState::Finished);
    }
    EXPECT_EQ(BinarySamples(ReadFileBytes(Output())).size(), cancel ? 3u : 4u);
    EXPECT_TRUE(signalfile::TemporaryFilesOf(Output()).empty());
    // Puts the run back to its unprepared state before the next pass of the loop prepares it
    // again.
    run.CancelRun();
  }
}

// The parameter picks the button: true presses CalculateAll, false CalculateStep.
class EqualTimesTest : public RunTest, public ::testing::WithParamInterface<bool> {};

// With start and end both at 0 the start sample is also the last, and a single step press is
// enough to finish.
TEST_P(EqualTimesTest, ZeroLengthRunWritesOneSampleAndFinishesOnTheFirstPress) {
  MakeRamp();
  SetTimes("0", "0", "0,01", "0,1");
  ASSERT_TRUE(run.PrepareRun());
  if (GetParam()) {
    run.CalculateAll();
  } else {
    run.CalculateStep();
  }
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())).size(), 1u);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вычисления закончены."});
}

INSTANTIATE_TEST_SUITE_P(BothButtons, EqualTimesTest, ::testing::Bool());

// Differs from the zero case by the approach: the first press ends on reaching 0.05 and recording
// it, even though this is also the end time. The second press finds nothing left to compute and
// finishes; a second sample there would duplicate the time.
TEST_F(RunTest, EqualPositiveTimesStepByStepFinishOnTheSecondPressWithoutAnotherSample) {
  MakeRamp();
  SetTimes("0,05", "0,05", "0,01", "0,1");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateStep();
  EXPECT_EQ(run.GetRunState(), RunState::Recording);
  EXPECT_TRUE(dialogs.messages.empty());
  run.CalculateStep();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_NEAR(samples[0], 0.05, 1e-6);
}

// The header writes numbers with the decimal comma and keeps the frequency 1 / 0.03 unrounded. The
// sample lines use a point and drop the zero before it, so −0.25 becomes "-.25". Times typed with
// a point are accepted and come back with the comma.
TEST_F(RunTest, TextOutputHasTheWorkbenchHeaderAndSampleLines) {
  Add(BlockType::Integrator, -0.25);
  scheme.BlockAt(1).SetBlockName("выход");
  ASSERT_TRUE(scheme.AddWatch(1));
  scheme.Parameters.OutputFormat = FileFormat::Text;
  SetTimes("0.03", "0.06", "0,01", "0,03");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(ReadFileBytes(Output(1, ".dxt")),
            "[Init]\r\nRemark=\xE2\xFB\xF5\xEE\xE4\r\nType=0\r\nFreq=33,3333333333333\r\n"
            "StartTime=0,03\r\n\r\n[Data]\r\n-.25\r\n-.25\r\n");
  EXPECT_EQ(scheme.Parameters.TEnd, "0,06");
  // The text format replaces the binary file and does not add to it.
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

// The binary header has a whole-number frequency, so 33.33 becomes 33. The name of block 2 has 23
// characters; the first 20 are kept and padded with spaces to the fixed field.
TEST_F(RunTest, BinaryHeaderRoundsTheFrequencyAndCutsTheNameTo20Characters) {
  Add(BlockType::Integrator, 1.0);
  Add(BlockType::Integrator, 1.0);
  scheme.BlockAt(2).SetBlockName("Очень длинное имя блока");
  // Watch 1 goes to block 2 and watch 2 to block 1, so the files are seen to be numbered by watch.
  ASSERT_TRUE(scheme.AddWatch(2));
  ASSERT_TRUE(scheme.AddWatch(1));
  SetTimes("0", "0", "0,01", "0,03");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(ReadFileBytes(Output(2)), BinaryHeader("\xB9 1", 33, 0.0f) + LeFloat(1.0f));
  // "Очень длинное имя бл", the first 20 characters.
  EXPECT_EQ(ReadFileBytes(Output(1)),
            BinaryHeader("\xCE\xF7\xE5\xED\xFC \xE4\xEB\xE8\xED\xED\xEE\xE5 \xE8\xEC\xFF \xE1\xEB",
                         33, 0.0f) +
                LeFloat(1.0f));
}

// Time texts as typed, the output format, the expected refusal and the texts expected afterwards.
// The normalised texts are checked for refused cases too, because rewriting comes before checking.
struct CheckCase {
  const char* texts[4];  // TStart, TEnd, ComputeStep, DisplayStep
  FileFormat format;
  const char* message;  // "" when accepted
  const char* normalised[4];
};

class CheckRunParametersTest : public RunTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckRunParametersTest, NormalisesThenChecksInOrder) {
  const CheckCase& c = GetParam();
  Add(BlockType::Integrator);
  SetTimes(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
  scheme.Parameters.OutputFormat = c.format;
  // Succeeds even for times that will be refused, since preparation does not judge them.
  ASSERT_TRUE(run.PrepareRun());
  const bool accepted = run.CheckRunParameters();
  EXPECT_EQ(accepted, std::string(c.message).empty());
  if (accepted) {
    EXPECT_TRUE(dialogs.messages.empty());
  } else {
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.messages[0].text, c.message);
  }
  EXPECT_EQ(scheme.Parameters.TStart, c.normalised[0]);
  EXPECT_EQ(scheme.Parameters.TEnd, c.normalised[1]);
  EXPECT_EQ(scheme.Parameters.ComputeStep, c.normalised[2]);
  EXPECT_EQ(scheme.Parameters.DisplayStep, c.normalised[3]);
  // The window is told once that the texts were rewritten, whether or not the check then fails.
  EXPECT_EQ(observer.normalisations, 1);
}

constexpr FileFormat kBin = FileFormat::Binary;
constexpr FileFormat kText = FileFormat::Text;

// Parsing is lenient: "abc" reads as 0, and "1,5,3" stops at the second separator and reads as
// 1,5, which lies before the start 5. A ratio of 0,3000001 / 0,001 = 300.0001 is too far from a
// whole number to count as a multiple. The steps 0,04 and 0,000001 give a ratio of 40000, above
// 32767. A display step of 0,00002 means a frequency of 50000, which the binary format refuses and
// the text format accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRunParametersTest,
    ::testing::Values(
        CheckCase{{"0", "10", "0,01", "0,1"}, kBin, "", {"0", "10", "0,01", "0,1"}},
        CheckCase{{" 0.5 ", "1e1", "0.010", "abc"},
                  kBin,
                  "Шаг t для отображения должен быть больше 0 !",
                  {"0,5", "10", "0,01", "0"}},
        CheckCase{{"5", "1,5,3", "0,01", "0,1"},
                  kBin,
                  "t конечное меньше чем t начальное !",
                  {"5", "1,5", "0,01", "0,1"}},
        CheckCase{{"2", "2", "0,01", "0,1"}, kBin, "", {"2", "2", "0,01", "0,1"}},
        CheckCase{{"-,5", "1", "0,01", "0,1"},
                  kBin,
                  "t начальное не должно быть отрицательным !",
                  {"-0,5", "1", "0,01", "0,1"}},
        CheckCase{{"0", "1", "0,0000009", "0,1"},
                  kBin,
                  "Шаг t для вычислений должен быть не меньше 0,000001 !",
                  {"0", "1", "9E-07", "0,1"}},
        CheckCase{{"0", "1", "0,000001", "0,01"}, kBin, "", {"0", "1", "1E-06", "0,01"}},
        CheckCase{{"0", "1", "0,1", "-1"},
                  kBin,
                  "Шаг t для отображения должен быть больше 0 !",
                  {"0", "1", "0,1", "-1"}},
        // 0,3 / 0,1 is 2.9999999999999996 in doubles: a multiple within a relative 1e-9.
        CheckCase{{"0", "1", "0,1", "0,3"}, kBin, "", {"0", "1", "0,1", "0,3"}},
        CheckCase{{"0", "1", "0,1", "0,7"}, kBin, "", {"0", "1", "0,1", "0,7"}},
        CheckCase{{"0", "1", "0,1", "0,25"},
                  kBin,
                  "Шаг t для вычислений должен быть кратен шагу t для отображения !",
                  {"0", "1", "0,1", "0,25"}},
        CheckCase{{"0", "1", "0,001", "0,3000001"},
                  kBin,
                  "Шаг t для вычислений должен быть кратен шагу t для отображения !",
                  {"0", "1", "0,001", "0,3000001"}},
        CheckCase{{"0", "1", "0,01", "0,3"}, kBin, "", {"0", "1", "0,01", "0,3"}},
        CheckCase{{"0", "1", "0,000001", "0,04"},
                  kBin,
                  "Шаг t для отображения не должен превышать шаг t для вычислений более чем в "
                  "32767 раз !",
                  {"0", "1", "1E-06", "0,04"}},
        CheckCase{{"0", "1", "0,00001", "0,00002"},
                  kBin,
                  "Шаг t для отображения слишком мал для двоичного файла: частота записи 1 / шаг "
                  "t должна быть не больше 32767 !",
                  {"0", "1", "1E-05", "2E-05"}},
        CheckCase{{"0", "1", "0,00001", "0,00002"}, kText, "", {"0", "1", "1E-05", "2E-05"}}));

// An end time, a step, and whether adding the step near that end still moves the time on.
struct AdvanceCase {
  double tEnd;
  double step;
  bool advances;
};

class TimeAdvancesTest : public ::testing::TestWithParam<AdvanceCase> {};

// Doubles lie further apart as they grow, so the end time is where a step is most likely to be
// lost; a run that could stall there would not finish.
TEST_P(TimeAdvancesTest, IsDecidedAtTheEndTime) {
  const AdvanceCase& c = GetParam();
  EXPECT_EQ(TimeAdvances(c.tEnd, c.step), c.advances) << c.tEnd << " " << c.step;
  if (!c.advances) return;
  // Where it says so, the loop's own step passes t near the end, from grid and off-grid times.
  for (double t : {signalfile::Round6(c.tEnd - 1000 * c.step), std::nextafter(c.tEnd, 0.0)}) {
    // Starts 1000 steps before the end and at the last double below it. The limit of 1000 rounds
    // bounds the work, and the assertion stops the test at the first step that does not move the
    // time.
    for (int i = 0; i < 1000 && t < c.tEnd; ++i) {
      // Rounding to six decimals after the addition is part of what can swallow a step, so the
      // test repeats it here.
      const double next = signalfile::Round6(t + c.step);
      ASSERT_GT(next, t) << c.tEnd << " " << c.step;
      t = next;
    }
  }
}

// Near 1e16 neighbouring doubles are 2 apart, so adding 0.01 changes nothing while adding 3 does.
// At 3e9 they are about 4.8e-7 apart, which still lets a step of 0.000001 through. Adding 5e-324
// to 10 leaves 10, just as a step of 0 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeAdvancesTest,
    ::testing::Values(AdvanceCase{10, 0.01, true}, AdvanceCase{0, 0.000001, true},
                      AdvanceCase{1e8, 0.01, true}, AdvanceCase{3e9, 0.000001, true},
                      AdvanceCase{9e9, 0.000001, false}, AdvanceCase{1e12, 0.0002, true},
                      AdvanceCase{1e12, 0.0001, false}, AdvanceCase{1e16, 0.01, false},
                      AdvanceCase{1e16, 3, true}, AdvanceCase{1e30, 0.01, false},
                      AdvanceCase{10, 5e-324, false}, AdvanceCase{10, 0, false}));

// Times for which the loop would not reach its end, with the message that refuses them.
struct NoEndCase {
  const char* texts[4];  // TStart, TEnd, ComputeStep, DisplayStep
  const char* message;
};

class NoEndTest : public RunTest, public ::testing::WithParamInterface<NoEndCase> {};

TEST_P(NoEndTest, IsRefusedAtOnceBeforeAnyFileIsWritten) {
  MakeRamp();
  const NoEndCase& c = GetParam();
  SetTimes(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
  // Text output keeps the frequency limit of the binary format out of these cases, so the refusal
  // is about time standing still.
  scheme.Parameters.OutputFormat = FileFormat::Text;
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  EXPECT_FALSE(std::filesystem::exists(Output(1, ".dxt")));
  // The other button meets the same refusal; the first one left nothing half started.
  run.CalculateStep();
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
}

// In the first case start and end are equal, but 1e16 would still have to be approached in steps
// of 0.01. In the third the compute step of 1e300 is large enough, while 10 + 5e-324 is still 10,
// so the display step is blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoEndTest,
    ::testing::Values(
        NoEndCase{{"1e16", "1e16", "0,01", "0,1"},
                  "Шаг t для вычислений слишком мал: время не дойдёт до конечного значения !"},
        NoEndCase{{"0", "1e30", "0,01", "0,1"},
                  "Шаг t для вычислений слишком мал: время не дойдёт до конечного значения !"},
        NoEndCase{{"0", "10", "1e300", "5e-324"},
                  "Шаг t для отображения слишком мал: время не дойдёт до конечного значения !"}));

// A time text too large for a double, the field expected to get the focus, and the message.
struct BeyondCase {
  const char* texts[4];  // TStart, TEnd, ComputeStep, DisplayStep
  int field;             // txtT index
  const char* message;
};

class BeyondRangeTest : public RunTest, public ::testing::WithParamInterface<BeyondCase> {};

// Such a text is refused before normalisation: the four texts stay as typed, the observer hears of
// no rewriting, and the focus goes to the field at fault so that the user can correct it.
TEST_P(BeyondRangeTest, IsAWrongValueLeftAsTyped) {
  MakeRamp();
  const BeyondCase& c = GetParam();
  SetTimes(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
  EXPECT_EQ(observer.focused, std::vector<int>{c.field});
  EXPECT_EQ(scheme.Parameters.TStart, c.texts[0]);
  EXPECT_EQ(scheme.Parameters.TEnd, c.texts[1]);
  EXPECT_EQ(scheme.Parameters.ComputeStep, c.texts[2]);
  EXPECT_EQ(scheme.Parameters.DisplayStep, c.texts[3]);
  EXPECT_EQ(observer.normalisations, 0);
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

// Field 0 is the compute step, 1 the start, 2 the end and 3 the display step. When both steps are
// out of range, as in the last case, only the compute step is reported. The message quotes the
// number as typed, including its capital E or minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeyondRangeTest,
    ::testing::Values(
        BeyondCase{{"0", "1e400", "0,01", "0,1"},
                   2,
                   "Неправильное значение t конечное (= 1e400): число вне диапазона !"},
        BeyondCase{{"1E999", "1", "0,01", "0,1"},
                   1,
                   "Неправильное значение t начальное (= 1E999): число вне диапазона !"},
        BeyondCase{{"0", "1", "0,01", "-1e309"},
                   3,
                   "Неправильное значение шаг t для отображения (= -1e309): число вне диапазона !"},
        BeyondCase{{"0", "1", "1e400", "1e400"},
                   0,
                   "Неправильное значение шаг t для вычислений (= 1e400): число вне диапазона !"}));

TEST_F(RunTest, MessagesFollowTheSystemSeparator) {
  // A second run on the same scheme, with the point as system separator. Commas in the typed texts
  // are still read, but the rewritten texts and the limit in the message use the point.
  SimulationRun pointRun(scheme, dialogs, observer, '.');
  MakeRamp();
  SetTimes("0", "1", "0,0000009", "0,1");
  ASSERT_TRUE(pointRun.PrepareRun());
  EXPECT_FALSE(pointRun.CheckRunParameters());
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Шаг t для вычислений должен быть не меньше 0.000001 !"});
  EXPECT_EQ(scheme.Parameters.ComputeStep, "9E-07");
  EXPECT_EQ(scheme.Parameters.DisplayStep, "0.1");
}

// The refusal keeps the preparation, so correcting the display step and pressing again is enough.
// The samples then fall at 0, 0.5 and 1.
TEST_F(RunTest, FailedCheckLeavesTheRunNotStartedAndALaterPressStarts) {
  MakeRamp();
  SetTimes("0", "1", "0,1", "0,25");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  EXPECT_FALSE(std::filesystem::exists(Output()));
  EXPECT_EQ(
      MessageTexts(),
      std::vector<std::string>{"Шаг t для вычислений должен быть кратен шагу t для отображения !"});
  scheme.Parameters.DisplayStep = "0,5";
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())).size(), 3u);
}

TEST_F(RunTest, SaveDataOffWritesNothingButRunsTheSame) {
  MakeRamp();
  scheme.Parameters.SaveData = false;
  SetTimes("0", "1", "0,01", "0,1");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  // Proves that all 100 steps were computed although nothing was recorded.
  EXPECT_NEAR(scheme.BlockAt(1).GetCurState(), 1.0, 1e-9);
  // The folder has held no file from the start, so an empty folder also rules out forgotten
  // temporary files.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Both outputs would go into a folder that does not exist. The first failure ends the start, so
// there is one message, about watch 1, and the state does not leave NotStarted.
TEST_F(RunTest, OutputFileThatCannotBeCreatedIsReportedAndTheRunStaysNotStarted) {
  MakeRamp();
  Add(BlockType::Integrator);
  ASSERT_TRUE(scheme.AddWatch(3));
  scheme.SchemeFileName = dir.File("missing/lab.skm");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_NE(dialogs.messages[0].text.find(dir.File("missing/lab-1.dbn")), std::string::npos)
      << dialogs.messages[0].text;
  EXPECT_EQ(observer.states, std::vector<RunState>{RunState::NotStarted});

  // Once the folder exists, the same prepared run starts and writes both files.
  std::filesystem::create_directory(dir.path() / "missing");
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  // The default times give 101 samples, and both files have to be complete: the failed start must
  // not have cost either of them its first sample.
  EXPECT_EQ(BinarySamples(ReadFileBytes(dir.File("missing/lab-1.dbn"))).size(), 101u);
  EXPECT_EQ(BinarySamples(ReadFileBytes(dir.File("missing/lab-2.dbn"))).size(), 101u);
}

// The factor per step is about 1e298: the output is near 1e298 at 0.01 and exceeds the double
// range at 0.02, which is the time reported. The next display step would have been at 0.1, so the
// file holds the start sample alone, and it is still put in place.
TEST_F(RunTest, OverflowStopsTheRunNamingTheBlockAndTimeAndKeepsTheWrittenSamples) {
  Add(BlockType::Integrator, 1.0);
  scheme.BlockAt(1).SetBlockName("рост");
  Line(1, 1, -1e300);
  ASSERT_TRUE(scheme.AddWatch(1));
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].text,
            "Выход блока \"рост\" вышел за пределы диапазона чисел при t = 0,02.\r\n"
            "Вычисления остановлены.");
  EXPECT_EQ(ReadFileBytes(Output()), BinaryHeader("\xF0\xEE\xF1\xF2", 10, 0.0f) + LeFloat(1.0f));
  EXPECT_EQ(observer.states.back(), RunState::Finished);
}

class SingleOverflowTest : public RunTest, public ::testing::WithParamInterface<FileFormat> {};

// x' = 1E+20·x from 1, a step of 0,01: 1, 1E+18, 1E+36, then 1E+54, which no single holds.
TEST_P(SingleOverflowTest, AWatchedOutputBeyondTheSingleRangeStopsTheRunBeforeItIsWritten) {
  Add(BlockType::Integrator, 1.0);
  scheme.BlockAt(1).SetBlockName("рост");
  // An input coefficient of −1e20 and a step of 0.01 multiply the output by 1 + 1e18 per step.
  Line(1, 1, -1e20);
  ASSERT_TRUE(scheme.AddWatch(1));
  scheme.Parameters.OutputFormat = GetParam();
  SetTimes("0", "1", "0,01", "0,01");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{
                "Выход блока \"рост\" вышел за пределы диапазона чисел при t = 0,03.\r\n"
                "Вычисления остановлены."});
  if (GetParam() == FileFormat::Binary) {
    const auto samples = BinarySamples(ReadFileBytes(Output()));
    ASSERT_EQ(samples.size(), 3u);
    // About 1e36 still fits a single, whose largest value is about 3.4e38. The next value would
    // not, so three samples remain.
    EXPECT_EQ(samples[2], static_cast<float>((1.0 + 1e18) * (1.0 + 1e18)));
  } else {
    // Text output stops at the same point although its digits could express the larger number;
    // both layouts follow one limit.
    EXPECT_EQ(SampleLines(Output(1, ".dxt")), " 1\r\n 1E+18\r\n 1E+36\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, SingleOverflowTest,
                         ::testing::Values(FileFormat::Binary, FileFormat::Text));

// The single range matters just for what is recorded. Block 1 holds 1e300, an ordinary double, and
// has no watch, so it does not stop the run. Watch 1 is on block 2, with samples at 0 and 0.1.
TEST_F(RunTest, AnUnwatchedOutputBeyondTheSingleRangeRunsOn) {
  Add(BlockType::Integrator, 1e300);
  Add(BlockType::Integrator, 2.0);
  ASSERT_TRUE(scheme.AddWatch(2));
  SetTimes("0", "0,1", "0,01", "0,1");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вычисления закончены."});
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())), (std::vector<float>{2.0f, 2.0f}));
}

// Two presses have recorded 0, 0.1 and 0.2, and cancelling keeps them in the file. The next
// preparation sets the integrator back to its starting value and the time to 0, and its run
// replaces the short file with a full one.
TEST_F(RunTest, CancelClosesTheFilesAndANewPreparationStartsFromNU) {
  MakeRamp();
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateStep();
  run.CalculateStep();
  run.CancelRun();
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  EXPECT_FALSE(run.Prepared());
  EXPECT_EQ(observer.states.back(), RunState::NotStarted);
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_NEAR(samples[2], 0.2, 1e-6);

  ASSERT_TRUE(run.PrepareRun());
  EXPECT_EQ(scheme.BlockAt(1).GetCurState(), 0.0);
  EXPECT_EQ(run.CurrentTime(), 0.0);
  run.CalculateAll();
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())).size(), 101u);
}

// ---- presses computed on a thread of their own, and stopped ----------------------------------

struct PressCase {
  // Becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores.
  const char* name;
  const char* tStart;
  const char* tEnd;
  const char* compute;
  const char* display;
  FileFormat format;
  int stepPresses;  ///< 0: one press of "Вы&числить все"
};

class ComputedAwayTest : public RunTest, public ::testing::WithParamInterface<PressCase> {};

// The window computes a long press on a thread of its own between BeginPress and EndPress: the
// same presses made so write the same bytes, show the same messages and tell the observer the
// same states as presses made in one call.
TEST_P(ComputedAwayTest, WritesWhatTheSamePressesInOneCallWrite) {
  const PressCase& c = GetParam();
  MakeRamp();
  // A harmonic pair beside the ramp, watched too.
  const int x = Add(BlockType::Integrator, 1.0);
  const int v = Add(BlockType::Integrator, 0.0);
  const int minusV = Add(BlockType::Invertor);
  // With the inverter the signs come out as x' = v and v' = −x. The two blocks depend on each
  // other, so a difference in the order or number of steps would spread through the later samples.
  Line(minusV, x, 1.0);
  Line(x, v, 1.0);
  Line(v, minusV, 1.0);
  ASSERT_TRUE(scheme.AddWatch(v));
  SetTimes(c.tStart, c.tEnd, c.compute, c.display);
  scheme.Parameters.OutputFormat = c.format;

  testsupport::TempDir otherDir;
  // The copy is taken after the wiring and the times are set, so both runs start out equal. It
  // needs a folder of its own because both would write files of the same names.
  Scheme other = scheme;
  other.SchemeFileName = otherDir.File("lab.skm");
  testsupport::ScriptedDialogs otherDialogs;
  RecordingObserver otherObserver;
  SimulationRun away(other, otherDialogs, otherObserver, ',');

  ASSERT_TRUE(run.PrepareRun());
  ASSERT_TRUE(away.PrepareRun());
  const int presses = c.stepPresses == 0 ? 1 : c.stepPresses;
  for (int press = 0; press < presses; ++press) {
    const bool all = c.stepPresses == 0;
    if (all) {
      run.CalculateAll();
    } else {
      run.CalculateStep();
    }
    // BeginPress returning false means there is nothing to compute, as for the presses in the last
    // case that come after the end has been reached. Otherwise the order is fixed: Compute runs on
    // the other thread, is joined, and EndPress follows on the calling thread.
    if (away.BeginPress(all)) {
      std::thread computing([&away] { away.Compute(); });
      computing.join();
      away.EndPress();
    }
  }
  EXPECT_EQ(away.CurrentTime(), run.CurrentTime());
  EXPECT_EQ(away.GetRunState(), run.GetRunState());
  run.CancelRun();  // the files of an unfinished run take their names
  away.CancelRun();
  const std::string ext = c.format == FileFormat::Binary ? ".dbn" : ".dxt";
  for (const int watch : {1, 2}) {
    const std::string name = "lab-" + std::to_string(watch) + ext;
    // Without this check two missing or empty files would compare as equal.
    EXPECT_FALSE(ReadFileBytes(dir.File(name)).empty()) << name;
    EXPECT_EQ(ReadFileBytes(otherDir.File(name)), ReadFileBytes(dir.File(name))) << name;
  }
  EXPECT_EQ(otherObserver.states, observer.states);
  EXPECT_EQ(otherObserver.statusTexts, observer.statusTexts);
  ASSERT_EQ(otherDialogs.messages.size(), dialogs.messages.size());
  for (std::size_t i = 0; i < dialogs.messages.size(); ++i)
    EXPECT_EQ(otherDialogs.messages[i].text, dialogs.messages[i].text);
  EXPECT_FALSE(away.Stopped());
}

// The cases cover a start at 0, an approach, text output, an unfinished run and pressing past the
// end. With a start of 0,5 the four presses record 0.5, 0.6, 0.7 and 0.8, so that run ends by
// cancelling; 0 to 0,3 needs three presses, and the other three come after the finish.
INSTANTIATE_TEST_SUITE_P(
    Presses, ComputedAwayTest,
    ::testing::Values(PressCase{"from_0", "0", "10", "0,01", "0,1", FileFormat::Binary, 0},
                      PressCase{"approaching", "0,015", "2", "0,01", "0,01", FileFormat::Binary, 0},
                      PressCase{"text", "0", "1", "0,01", "0,03", FileFormat::Text, 0},
                      PressCase{"step_presses", "0,5", "1", "0,01", "0,1", FileFormat::Binary, 4},
                      PressCase{"step_presses_to_the_end", "0", "0,3", "0,01", "0,1",
                                FileFormat::Text, 6}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

class StoppedRunTest : public RunTest {
 protected:
  // Begins "Вы&числить все" on a run far too long to end, computes it on a thread of its own
  // and sets the stop flag once the run has reached `time`.
  void RunAndStopAt(double time, StopAction action) {
    std::atomic<bool> stop{false};
    run.StopWhen(&stop, action);
    ASSERT_TRUE(run.PrepareRun());
    ASSERT_TRUE(run.BeginPress(true));
    std::thread computing([this] { run.Compute(); });
    // Progress is read while the other thread computes. The time limit keeps a stalled run from
    // hanging the test: the flag is set in either case, and a run that did not get far enough is
    // left to the checks that follow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (run.Progress() < time && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    // EndPress may follow only when the computing thread is done. It finishes the stopped run and
    // clears the status text.
    computing.join();
    run.EndPress();
    EXPECT_TRUE(run.Stopped());
    EXPECT_EQ(run.GetRunState(), RunState::Finished);
    EXPECT_EQ(observer.states.back(), RunState::Finished);
    EXPECT_EQ(observer.statusTexts.back(), "");
  }
  // A stopped run has to deal with its temporary file too, by putting it in place or removing it.
  bool NoPartialFile() const { return signalfile::TemporaryFilesOf(Output()).empty(); }
};

TEST_F(StoppedRunTest, AStopWhileRecordingFinishesTheRunAtTheStopTimeWithEverySample) {
  MakeRamp();
  SetTimes("0", "100000", "0,001", "0,5");  // 10^8 steps
  WriteFileBytes(Output(), "earlier");
  RunAndStopAt(20.0, StopAction::FinishHere);
  // The flag is noticed at some moment after 20, so the exact stop time is unknown; the later
  // expectations are derived from this value.
  const double t = run.CurrentTime();
  EXPECT_GE(t, 20.0);
  EXPECT_LT(t, 100000.0);
  // The run stops between display steps: its last sample is the one at the stop time.
  EXPECT_EQ(run.LastRecordTime(), t);
  const auto samples = BinarySamples(ReadFileBytes(Output()));
  // One sample per 0.5 plus the one at 0: a stop at 20 gives 41. lround absorbs a quotient that
  // falls just below a whole number.
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(t / 0.5)) + 1);
  // The allowed error grows with the sample, since both the rounding to a single and the summed
  // steps scale with the time reached.
  for (std::size_t i = 0; i < samples.size(); ++i)
    ASSERT_NEAR(samples[i], 0.5 * static_cast<double>(i), 1e-5 * static_cast<double>(i)) << i;
  EXPECT_EQ(ReadFileBytes(Output()).substr(0, 107), BinaryHeader("\xB9 1", 2, 0.0f));
  EXPECT_TRUE(NoPartialFile());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вычисления остановлены при t = " +
                                                     signalfile::SystemNumberText(t, ',') + "."});
  // Finished: another press only says so.
  run.CalculateAll();
  EXPECT_EQ(dialogs.messages.back().text, "Вычисления закончены.");
}

// Recording would begin at 100000 and the stop comes soon after 5, so no sample exists. The
// earlier file is still replaced, by a header of 107 bytes carrying the requested start time.
TEST_F(StoppedRunTest, AStopWhileApproachingLeavesFilesWithTheirHeaderOnly) {
  MakeRamp();
  SetTimes("100000", "100001", "0,001", "0,5");
  WriteFileBytes(Output(), "earlier");
  RunAndStopAt(5.0, StopAction::FinishHere);
  EXPECT_LT(run.CurrentTime(), 100000.0);
  EXPECT_EQ(ReadFileBytes(Output()), BinaryHeader("\xB9 1", 2, 100000.0f));
  EXPECT_TRUE(NoPartialFile());
}

// With this action the stopped run vanishes: its temporary file is removed, the earlier output
// keeps its bytes and no message is shown. The state is Finished all the same.
TEST_F(StoppedRunTest, AStopThatKeepsTheEarlierFilesDropsTheRunsOwn) {
  MakeRamp();
  SetTimes("0", "100000", "0,001", "0,5");
  WriteFileBytes(Output(), "earlier");
  RunAndStopAt(5.0, StopAction::KeepEarlierFiles);
  EXPECT_EQ(ReadFileBytes(Output()), "earlier");
  EXPECT_TRUE(NoPartialFile());
  EXPECT_TRUE(dialogs.messages.empty());
}

class ExternalInputRunTest : public RunTest {
 protected:
  // The block is added as an inverter and changed afterwards, because adding an external input
  // without a file step is refused. The tests pass file type 1 for binary inputs and 2 for text
  // inputs.
  int AddInput(const std::string& path, std::uint8_t fileNameType, double nu = 0.0) {
    const int n = Add(BlockType::Invertor, nu);
    Block& block = scheme.BlockAt(n);
    block.SetBlockType(BlockType::ExternalInput);
    block.SetFileName(path);
    block.SetFileNameType(fileNameType);
    return n;
  }
};

// One input sample is used per step of 0.01: 1.5 at 0, −2 at 0.01 and 3.25 at 0.02, held up to
// 0.05. The two trailing bytes are too few for a sample and are ignored.
TEST_F(ExternalInputRunTest, BinaryInputReplaysItsSamplesAndHoldsTheLast) {
  const std::string input = dir.File("in.dbn");
  WriteFileBytes(input, BinaryHeader("in", 100, 0.0f) + LeFloat(1.5f) + LeFloat(-2.0f) +
                            LeFloat(3.25f) + "\x01\x02");  // a cut-off fourth sample
  AddInput(input, 1);
  ASSERT_TRUE(scheme.AddWatch(1));
  SetTimes("0", "0,05", "0,01", "0,01");
  ASSERT_TRUE(run.PrepareRun());
  // Preparation has already read the first sample, so the output is right before any press.
  EXPECT_EQ(scheme.BlockAt(1).GetCurState(), 1.5);
  run.CalculateAll();
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())),
            (std::vector<float>{1.5f, -2.0f, 3.25f, 3.25f, 3.25f, 3.25f}));
}

// Section names match in any letter case, and samples may use a comma or a point. The line "x"
// reads as 0, and being the last one it is held. The second file has no samples at all, so its
// block keeps the 7 it was given.
TEST_F(ExternalInputRunTest, TextInputReadsCommasAndAnEmptyFileHoldsNU) {
  const std::string input = dir.File("in.dxt");
  WriteFileBytes(input, "[init]\r\nFreq=100\r\n\r\n[DATA]\r\n0,5\r\n-1.25\r\nx\r\n");
  const std::string empty = dir.File("empty.dxt");
  WriteFileBytes(empty, "[Init]\r\n[Data]\r\n");
  AddInput(input, 2);
  AddInput(empty, 2, 7.0);
  ASSERT_TRUE(scheme.AddWatch(1));
  ASSERT_TRUE(scheme.AddWatch(2));
  scheme.Parameters.OutputFormat = FileFormat::Text;
  SetTimes("0", "0,04", "0,01", "0,01");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(SampleLines(Output(1, ".dxt")), " .5\r\n-1.25\r\n 0\r\n 0\r\n 0\r\n");
  EXPECT_EQ(SampleLines(Output(2, ".dxt")), " 7\r\n 7\r\n 7\r\n 7\r\n 7\r\n");
}

// The samples 1 and 2 serve the times 0 and 0.01, and the third, 1e400, fits no double, so the run
// stops at 0.02 before recording it. The later 1e999 is not reached and brings no second message.
TEST_F(ExternalInputRunTest, ASampleBeyondTheDoubleRangeStopsTheRunOnceWithTheFile) {
  const std::string input = dir.File("in.dxt");
  WriteFileBytes(input, "[Init]\r\n[Data]\r\n1\r\n2\r\n1e400\r\n4\r\n1e999\r\n");
  AddInput(input, 2);
  scheme.BlockAt(1).SetBlockName("вход");
  ASSERT_TRUE(scheme.AddWatch(1));
  SetTimes("0", "1", "0,01", "0,01");
  ASSERT_TRUE(run.PrepareRun());
  run.CalculateAll();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Файл внешнего входа \"вход\" (" + input +
                                                     ") содержит число вне диапазона чисел при "
                                                     "t = 0,02.\r\nВычисления остановлены."});
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())), (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(ExternalInputRunTest, InputFileThatCannotBeOpenedIsReportedAndNothingStarts) {
  const std::string good = dir.File("good.dbn");
  WriteFileBytes(good, BinaryHeader("in", 100, 0.0f) + LeFloat(1.0f));
  AddInput(good, 1);
  // The first input opens and the second is missing; one failure is enough to refuse the whole
  // preparation.
  AddInput(dir.File("gone.dbn"), 1);
  scheme.BlockAt(2).SetBlockName("синус");
  ASSERT_TRUE(scheme.AddWatch(1));
  EXPECT_FALSE(run.PrepareRun());
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message.
  EXPECT_EQ(
      dialogs.messages[0].text.rfind("Не удалось открыть файл внешнего входа \"синус\".\r\n", 0),
      0u)
      << dialogs.messages[0].text;
  EXPECT_NE(dialogs.messages[0].text.find(dir.File("gone.dbn")), std::string::npos);

  // A press tries the preparation again; it fails the same way and creates no output.
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(Output()));

  // With the file back, the next press prepares and runs.
  WriteFileBytes(dir.File("gone.dbn"), BinaryHeader("in", 100, 0.0f) + LeFloat(2.0f));
  SetTimes("0", "0,02", "0,01", "0,01");
  // No separate PrepareRun is needed, since the press prepares a run that is not prepared. The
  // input holds a single sample, which is repeated at 0, 0.01 and 0.02.
  run.CalculateAll();
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_EQ(BinarySamples(ReadFileBytes(Output())), (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace orbalis
