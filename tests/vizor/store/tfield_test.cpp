/*
 * Drives a TField, which holds up to eight signals in numbered slots, through real signal files
 * written to a temporary folder. A test writes a file, queues its path as the scripted user's
 * answer and asks the field to open it; loading, the legend and the rescale question then follow
 * from that one call. The checks look at the slots, at the view window in Position and at the
 * messages recorded on the way. Slot number 0 leaves the choice to the field: the first free slot
 * when opening, the highest loaded one when closing. The closing tests format the information
 * texts of signals built in memory.
 */
#include "vizor/store/tfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "tests/support/recording_errors.h"
#include "tests/support/scripted_slot_dialogs.h"
#include "tests/support/temp_dir.h"
#include "tests/vizor/store/signal_bytes.h"

namespace {

using testsupport::BinaryHeader;
using testsupport::RecordingErrors;
using testsupport::ScriptedSlotDialogs;
using testsupport::Singles;

class Slots : public ::testing::Test {
 protected:
  // The header says 100 Hz, type 0 and start 0, so the values lie at 0, 0.01, 0.02 s and so on.
  // The same name used twice overwrites the earlier file.
  std::string Signal(const std::string& name, const std::string& remark = "REMARK",
                     const std::vector<float>& values = {1, 2, 3}) {
    const std::string path = dir_.File(name);
    testsupport::WriteFileBytes(path,
                                BinaryHeader(remark, "Sin(t)", 100, 0, 0.0f) + Singles(values));
    return path;
  }
  bool Open(int slot, const std::string& path) {
    // The path must be queued before the call, because OpenSignal asks for the file while it runs;
    // with nothing queued the scripted dialog counts as cancelled.
    dialogs_.files.push_back(path);
    return field_.OpenSignal(slot, dialogs_, nullptr);
  }

  testsupport::TempDir dir_;
  RecordingErrors errors_;
  // Built from errors_, so it has to stay declared after it: members are constructed in order of
  // declaration and destroyed in reverse.
  vizor::TField field_{errors_};
  ScriptedSlotDialogs dialogs_;
};

TEST_F(Slots, StartFreeWithTheInitialWindowAndFixedAxes) {
  // Slots count from 1, which leaves 0 free to mean "none" in results and "choose for me" in
  // arguments.
  for (int slot = 1; slot <= 8; ++slot) EXPECT_FALSE(field_.Loaded(slot));
  EXPECT_EQ(field_.FirstFreeSlot(), 1);
  EXPECT_EQ(field_.Position.LeftTime(), -20.0);
  EXPECT_EQ(field_.Position.TimeScale(), 1.0);
  EXPECT_EQ(field_.ValueAxis.Y1, 360);
  EXPECT_EQ(field_.TimeAxis.X2, 440);
}

TEST_F(Slots, OpenFillsTheFirstFreeSlotAndCloseEmptiesTheHighest) {
  ASSERT_TRUE(Open(1, Signal("a.dbn")));
  // Slot 2 is skipped on purpose, so that the next automatic choice has a gap to fill.
  ASSERT_TRUE(Open(3, Signal("c.dbn")));
  EXPECT_EQ(field_.FirstFreeSlot(), 2);
  ASSERT_TRUE(Open(0, Signal("b.dbn")));
  EXPECT_TRUE(field_.Loaded(2));
  EXPECT_EQ(field_.Function(2)->Color, 0x008000u);  // clGreen
  // The colour goes with the slot and not with the order of opening: slot 3 was opened second and
  // slot 2 third. The lowest byte is blue.
  EXPECT_EQ(field_.Function(3)->Color, 0x000080u);  // clNavy
  // The highest loaded slot goes first, although slot 2 was opened later.
  EXPECT_EQ(field_.CloseSignal(0), 3);
  EXPECT_FALSE(field_.Loaded(3));
  EXPECT_EQ(field_.CloseSignal(0), 2);
  EXPECT_EQ(field_.CloseSignal(1), 1);
  EXPECT_TRUE(errors_.messages.empty());
  // With nothing loaded the automatic choice has no slot to give, so the result is 0 and a message
  // appears.
  EXPECT_EQ(field_.CloseSignal(0), 0);
  EXPECT_EQ(errors_.messages, std::vector<std::string>{"Не могу удалить функцию"});
}

TEST_F(Slots, AllEightLoadedRefusesBeforeAnyDialog) {
  const std::string path = Signal("a.dbn");
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Open(0, path));
  EXPECT_EQ(field_.FirstFreeSlot(), 0);
  // The dialog count is compared around the call, so a refusal that came only after the user had
  // picked a file would fail.
  const int dialogsBefore = dialogs_.fileDialogs;
  EXPECT_FALSE(field_.OpenSignal(0, dialogs_, nullptr));
  EXPECT_EQ(dialogs_.fileDialogs, dialogsBefore);
  EXPECT_EQ(errors_.messages,
            std::vector<std::string>{"Нет свободных мест для загружаемой функции"});
  EXPECT_EQ(field_.Function(8)->Color, 0xFF00FFu);  // clFuchsia
}

TEST_F(Slots, CancelOrAnUnreadableFileLeavesTheSlotFree) {
  EXPECT_FALSE(field_.OpenSignal(0, dialogs_, nullptr));  // cancelled
  EXPECT_TRUE(errors_.messages.empty());
  EXPECT_FALSE(Open(0, dir_.File("missing.dbn")));
  EXPECT_FALSE(field_.Loaded(1));
  // A failed load must end the opening there: no question about rescaling and no legend for a slot
  // that stayed free.
  EXPECT_EQ(dialogs_.rescaleQuestions, 0);
  EXPECT_TRUE(dialogs_.legends.empty());
  ASSERT_EQ(errors_.messages.size(), 1u);
  EXPECT_NE(errors_.messages[0].find("missing.dbn"), std::string::npos);
}

TEST_F(Slots, LegendShowsRemarkThenFormulaThenPath) {
  ASSERT_TRUE(Open(0, Signal("a.dbn", "Integrator 1")));
  // The binary header pads even an empty remark to 20 blanks, so it never reads back as empty and
  // neither formula nor path gets its turn.
  ASSERT_TRUE(Open(0, Signal("b.dbn", "")));  // 20 blanks count as a remark
  const std::string text = dir_.File("c.dxt");
  testsupport::WriteFileBytes(text, "[Init]\r\nRemark=x\r\nFunctionX=\r\n[Data]\r\n1\r\n");
  ASSERT_TRUE(Open(0, text));
  const std::string formula = dir_.File("d.dxt");
  // A text file can leave the remark truly empty, and then the formula serves, in upper case as
  // the text loader gives it. The signal opens even though no samples follow.
  testsupport::WriteFileBytes(formula, "[Init]\r\nRemark=\r\nFunctionX=cos(t)\r\n[Data]\r\n");
  ASSERT_TRUE(Open(0, formula));
  ASSERT_EQ(dialogs_.legends.size(), 4u);
  EXPECT_EQ(dialogs_.legends[0], std::make_pair(1, std::string("Integrator 1        ")));
  EXPECT_EQ(dialogs_.legends[1], std::make_pair(2, std::string(20, ' ')));
  EXPECT_EQ(dialogs_.legends[2], std::make_pair(3, text));
  EXPECT_EQ(dialogs_.legends[3], std::make_pair(4, std::string("COS(T)")));
}

TEST_F(Slots, RescaleYesFitsTheViewToTheNewSignal) {
  dialogs_.rescaleAnswer = true;
  ASSERT_TRUE(Open(0, Signal("a.dbn", "A", {-1, 3, 2, 0.5})));
  EXPECT_EQ(dialogs_.rescaleQuestions, 1);
  EXPECT_EQ(field_.Position.LeftTime(), 0.0);
  // Four samples at 100 Hz end at 3 / 100 s. X is held in single precision, hence the float
  // literal in an exact comparison.
  EXPECT_EQ(field_.Position.RightTime(), 0.03f);
  EXPECT_EQ(field_.Position.TopValue(), 3.0);
  EXPECT_EQ(field_.Position.BottomValue(), -1.0);
  // The span from -1 to 3 is 4, and 95 * 4 = 380; the pair test below has a span of 5 and 76 * 5 =
  // 380, the same window height.
  EXPECT_DOUBLE_EQ(field_.Position.ValueScale(), 95.0);

  dialogs_.rescaleAnswer = false;
  ASSERT_TRUE(Open(0, Signal("b.dbn", "B", {100, 200})));
  EXPECT_EQ(field_.Position.TopValue(), 3.0);  // No leaves the view alone
}

TEST_F(Slots, FitToASignalWithoutAFiniteSampleSaysSo) {
  // Opening such signals is allowed and shows no message; only the two fits below add to the list.
  ASSERT_TRUE(Open(0, Signal("nan.dbn", "N", std::vector<float>(100, NAN))));
  ASSERT_TRUE(Open(0, Signal("inf.dbn", "I", {INFINITY, -INFINITY, NAN})));
  ASSERT_TRUE(Open(0, Signal("some.dbn", "S", {NAN, 2, INFINITY, 4})));
  const double scale = field_.Position.ValueScale();
  EXPECT_FALSE(field_.FitToFunction(1));
  EXPECT_FALSE(field_.FitToFunction(2));
  // One message for each refused fit: infinities are left out just as NaN is.
  EXPECT_EQ(errors_.messages, std::vector<std::string>(2, vizor::kNoFiniteSamplesToFit));
  EXPECT_EQ(field_.Position.ValueScale(), scale);
  // The finite samples alone set the window.
  EXPECT_TRUE(field_.FitToFunction(3));
  EXPECT_EQ(field_.Position.TopValue(), 4.0);
  EXPECT_EQ(field_.Position.BottomValue(), 2.0);
}

TEST_F(Slots, FitRefusesASlotWithoutSamples) {
  ASSERT_TRUE(Open(0, Signal("empty.dbn", "E", {})));
  // The view is moved off its initial state first, so a refusal that reset it would be noticed.
  ASSERT_TRUE(field_.Position.ZoomIn(100, 100));
  const double left = field_.Position.LeftTime();
  const double scale = field_.Position.ValueScale();
  EXPECT_FALSE(field_.FitToFunction(1));
  EXPECT_FALSE(field_.FitToFunction(5));  // free slot
  // A loaded signal without samples and a free slot are told apart by their messages.
  EXPECT_EQ(errors_.messages,
            std::vector<std::string>({vizor::kNoSamplesToFit, vizor::kNoSignalToFit}));
  EXPECT_EQ(field_.Position.LeftTime(), left);
  EXPECT_EQ(field_.Position.ValueScale(), scale);
}

// A constant signal (or a single sample) is an ordinary thing to fit: its span of zero becomes
// one around the value, +-1 around 0, else +-10 % of its magnitude, with no message.
struct ConstantFitCase {
  std::vector<float> values;
  // The cases fill these by position, so their order matters: left, right, top, bottom.
  double left, right, top, bottom;
};

class ConstantFit : public Slots, public ::testing::WithParamInterface<ConstantFitCase> {};

TEST_P(ConstantFit, FitsToASpanAroundTheValue) {
  const ConstantFitCase& c = GetParam();
  ASSERT_TRUE(Open(0, Signal("flat.dbn", "F", c.values)));
  EXPECT_TRUE(field_.FitToFunction(1));
  EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
  EXPECT_FLOAT_EQ(field_.Position.LeftTime(), c.left);
  EXPECT_FLOAT_EQ(field_.Position.RightTime(), c.right);
  EXPECT_FLOAT_EQ(field_.Position.TopValue(), c.top);
  EXPECT_FLOAT_EQ(field_.Position.BottomValue(), c.bottom);
}

// For 4 the margin is 0.4, giving 3.6 to 4.4; for -2 it is 0.2, giving -2.2 to -1.8; for 0 it is
// 1. The single sample 5 has no length in time either, so its time 0 widens to -1 to 1 while its
// value gets 4.5 to 5.5.
INSTANTIATE_TEST_SUITE_P(Values, ConstantFit,
                         ::testing::Values(ConstantFitCase{{4, 4, 4}, 0, 0.02, 4.4, 3.6},
                                           ConstantFitCase{{0, 0}, 0, 0.01, 1, -1},
                                           ConstantFitCase{{-2, -2, -2, -2}, 0, 0.03, -1.8, -2.2},
                                           ConstantFitCase{{5}, -1, 1, 5.5, 4.5}));

// A span that is not zero but too small for the largest scale is widened about its middle to the
// smallest the scale allows.
TEST_F(Slots, FitToANearlyConstantSignalWidensToTheLargestScale) {
  // The middle value rounds to the next float above 1, about 1.2e-7 higher, so the span is tiny
  // but not zero.
  ASSERT_TRUE(Open(0, Signal("near.dbn", "N", {1.0f, 1.0000001f, 1.0f})));
  EXPECT_TRUE(field_.FitToFunction(1));
  EXPECT_TRUE(errors_.messages.empty());
  // The limit may be approached but not passed, so the upper bound is checked apart from the
  // closeness.
  EXPECT_LE(field_.Position.ValueScale(), vizor::kMaxScale);
  EXPECT_NEAR(field_.Position.ValueScale(), vizor::kMaxScale, vizor::kMaxScale * 1e-6);
  EXPECT_NEAR((field_.Position.TopValue() + field_.Position.BottomValue()) / 2,
              (1.0 + static_cast<double>(1.0000001f)) / 2, 1e-12);
}

TEST_F(Slots, ClosingAGivenFreeSlotShowsNothingAndKeepsTheOthers) {
  ASSERT_TRUE(Open(0, Signal("a.dbn")));
  // A slot named outright is returned even if it was free, with no message, unlike the automatic
  // choice with nothing loaded.
  EXPECT_EQ(field_.CloseSignal(4), 4);
  EXPECT_TRUE(errors_.messages.empty());
  EXPECT_TRUE(field_.Loaded(1));
  EXPECT_EQ(field_.FirstFreeSlot(), 2);
}

TEST_F(Slots, FitToAPairSignalTakesItsBoxOfXAndYWithNoMargin) {
  const std::string path = dir_.File("pairs.dbn");
  // Type 1 makes the singles read as pairs: (2, -1), (-3, 0.5), (1.5, 4), (0, 0). X then spans -3
  // to 2 and Y -1 to 4.
  testsupport::WriteFileBytes(
      path, BinaryHeader("XY", "Cos(t)", 100, 1, 0.0f) + Singles({2, -1, -3, 0.5f, 1.5f, 4, 0, 0}));
  ASSERT_TRUE(Open(0, path));
  ASSERT_TRUE(field_.FitToFunction(1));
  EXPECT_EQ(field_.Position.LeftTime(), -3.0);
  EXPECT_EQ(field_.Position.RightTime(), 2.0);
  EXPECT_EQ(field_.Position.TopValue(), 4.0);
  EXPECT_EQ(field_.Position.BottomValue(), -1.0);
  // Both spans are 5, so the scales reflect a window 460 wide and 380 high.
  EXPECT_DOUBLE_EQ(field_.Position.TimeScale(), 92.0);
  EXPECT_DOUBLE_EQ(field_.Position.ValueScale(), 76.0);
  EXPECT_TRUE(errors_.messages.empty());
}

TEST(SignalInfo, TextsOfAGeneratorSignal) {
  vizor::TFunction f;
  f.Remark = "SINE";
  f.FunctionX = "Sin(t)";
  f.Freq = 100;
  f.StartTime = 0.0f;
  f.Color = 0x800000;
  for (int i = 0; i <= 100; ++i) f.Append(i / 100.0f, 0);
  const vizor::SignalInfoTexts info = vizor::SignalInfo(f);
  EXPECT_EQ(info.FunctionX, "Sin(t)");
  EXPECT_EQ(info.Remark, "SINE");
  EXPECT_EQ(info.Freq, "100.0");
  EXPECT_EQ(info.Kind, "функция вида x(t)");
  EXPECT_EQ(info.StartTime, "0.000 (в секундах)");
  // The duration is the sample count over the frequency, 101 / 100, and not the 1.00 s between the
  // first and last sample.
  EXPECT_EQ(info.Duration, "1.01000 (в секундах)");
  EXPECT_EQ(info.Color, 0x800000u);
}

TEST(SignalInfo, PairsAndFreqZero) {
  vizor::TFunction f;
  f.TwoVariable = true;
  // Division by this zero has to be avoided: the duration falls back to a spacing of one second, 3
  // / 1, while the frequency is still shown as 0.0.
  f.Freq = 0;
  f.StartTime = -1.2345f;
  for (int i = 0; i < 3; ++i) f.Append(i, i);
  const vizor::SignalInfoTexts info = vizor::SignalInfo(f);
  EXPECT_EQ(info.Kind, "функция вида f(x,y)");
  EXPECT_EQ(info.Freq, "0.0");
  EXPECT_EQ(info.StartTime, "-1.234 (в секундах)");
  EXPECT_EQ(info.Duration, "3.00000 (в секундах)");  // spaced as at 1 Hz
}

}  // namespace
