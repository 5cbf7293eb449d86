// The generation run, file by file: header and samples byte for byte, the error window's answers,
// the refusals, the block writes and the failures of the output file.

#include "zel/core/generation_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "signal/cp1251.h"
#include "tests/support/recording_sink.h"
#include "tests/support/system_locale.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Le16;
using testsupport::LeFloat;
using testsupport::ReadFileBytes;
using zel::ErrorChoice;
using zel::RunOutcome;

float Cos(float x) { return static_cast<float>(std::cos(double{x})); }
float Sin(float x) { return static_cast<float>(std::sin(double{x})); }

// The sample times of a run: t accumulated in single precision.
std::vector<float> SampleTimes(float start, float end, float freq) {
  std::vector<float> times;
  const float dt = 1.0f / freq;
  // Adding dt repeatedly carries its rounding along, which start + i * dt would not, and that can
  // change the number of samples as well as their values.
  for (float t = start; t <= end; t = t + dt) times.push_back(t);
  return times;
}

// The text must fit in width: the subtraction is unsigned, so a longer text would ask for a huge
// number of spaces. The length is counted in bytes.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// The fields take 20 + 40 + 40 + 2 + 1 + 4 = 107 bytes and start at offsets 0, 20, 60, 100, 102
// and 103; the tests below cut the file at these offsets. The type is 0 for one variable and 1 for
// two.
std::string BinaryHeader(const std::string& remark, const std::string& x, const std::string& y,
                         int freq, int type, float start) {
  return Padded(remark, 20) + Padded(x, 40) + Padded(y, 40) + Le16(freq) +
         std::string(1, static_cast<char>(type)) + LeFloat(start);
}

// GoogleTest builds a new fixture for each test, so the folder, the error flags and the recorded
// calls start fresh. Within one test, repeated runs share them, and a test that wants a clean
// second run has to reset observer and errorState itself.
class GenerationRunTest : public ::testing::Test {
 protected:
  zel::RunResult Run() { return zel::RunGeneration(parameters, translator, errorState, observer); }

  testsupport::TempDir dir;
  zel::Translator translator{ZEL_TABLE_DIR};
  zel::ErrorHandlingState errorState;
  testsupport::RecordingObserver observer;
  // The initializer calls dir.File, so dir has to stay declared above this member: members are
  // initialized in declaration order. The output name is the one setting changed; the rest keep
  // their defaults.
  zel::GenerationParameters parameters = [this] {
    zel::GenerationParameters p;
    p.OutFileName = dir.File("out.dbn");
    return p;
  }();
};

TEST_F(GenerationRunTest, DefaultsGive101SamplesBehindThe107ByteHeader) {
  const zel::RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  EXPECT_EQ(result.samples, 101);
  std::string expected = BinaryHeader("", "Cos(t)+Sin(2*t)", "", 100, 0, 0.0f);
  for (float t : SampleTimes(0.0f, 1.0f, 100.0f)) expected += LeFloat(Cos(t) + Sin(2.0f * t));
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), expected);
  EXPECT_EQ(expected.size(), 107u + 404u);
  EXPECT_EQ(observer.messages, std::vector<std::string>{"Done"});
  EXPECT_EQ(observer.progressMinimum, 1);
  EXPECT_EQ(observer.progressMaximum, 102);
  // For 101 samples the bar is set twice, at 50 and 100; the last sample sets no further position.
  EXPECT_EQ(observer.progressValues, (std::vector<int>{50, 100}));
  EXPECT_EQ(observer.events, (std::vector<std::string>{"progress shown", "progress hidden",
                                                       "notice on", "notice off"}));
}

// The step 0.1 has no exact single value, and ten additions of it reach about 1.0000001, just past
// the end. The samples therefore stop near 0.9, ten in number and 40 bytes long.
TEST_F(GenerationRunTest, TenHertzFromZeroToOneGivesTenSamples) {
  parameters.FormulaX = "t";
  parameters.FrequencyText = "10";
  EXPECT_EQ(Run().samples, 10);
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName).size(), 107u + 40u);
}

TEST_F(GenerationRunTest, TextLayoutWritesTheGeneratorsLines) {
  parameters.layout = signalfile::Layout::Text;
  parameters.OutFileName = dir.File("out.dxt");
  parameters.FormulaX = "2*t";
  parameters.Remark = "Проба";
  parameters.FrequencyText = "4";
  parameters.StartText = "0.5";
  parameters.EndText = "1.5";
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  // The remark takes 21 characters here (5 letters and 16 spaces) and the formula 41 (3 and 38),
  // one more than their binary fields, while the absent second formula gets no padding. The
  // numbers carry a leading space and drop the zero before the point, so 0.5 becomes .5 after a
  // space.
  const std::string expected =
      "[Init]\r\n"
      "Remark=\xcf\xf0\xee\xe1\xe0" +
      std::string(16, ' ') +
      "\r\n"
      "FunctionX=2*t" +
      std::string(38, ' ') +
      "\r\n"
      "FunctionY=\r\n"
      "Type= 0\r\nFreq= 4\r\nStartTime= .5\r\n\r\n[data]\r\n"
      " 1\r\n 1.5\r\n 2\r\n 2.5\r\n 3\r\n";
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), expected);
}

TEST_F(GenerationRunTest, TwoVariablesWritePairsAndAskForEachFailure) {
  parameters.TwoVariables = true;
  parameters.FormulaX = "1/t";
  parameters.FormulaY = "2/t";
  parameters.FrequencyText = "2";
  // At t = 0 both formulas fail, and each failure takes one answer from this list; Skip for the
  // first does not cover the second.
  observer.answers = {ErrorChoice::Skip, ErrorChoice::Skip};
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  EXPECT_EQ(observer.failures,
            (std::vector<std::string>{"Произошло деление на 0", "Произошло деление на 0"}));
  // At 2 Hz the times are 0, 0.5 and 1, which give the pairs (0, 0), (2, 4) and (1, 2), X before
  // Y. The zeros stand in for the two failed values, so the pairs stay aligned.
  const std::string expected = BinaryHeader("", "1/t", "2/t", 2, 1, 0.0f) + LeFloat(0) +
                               LeFloat(0) + LeFloat(2) + LeFloat(4) + LeFloat(1) + LeFloat(2);
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), expected);
}

TEST_F(GenerationRunTest, SkipWritesZeroAndStopLeavesTheHeaderOnly) {
  parameters.FormulaX = "2/t";
  observer.answers = {ErrorChoice::Skip};
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  const std::string bytes = ReadFileBytes(parameters.OutFileName);
  ASSERT_EQ(bytes.size(), 107u + 404u);
  EXPECT_EQ(bytes.substr(107, 8), LeFloat(0) + LeFloat(2.0f / 0.01f));
  EXPECT_TRUE(errorState.SkipOne);

  // The skip above left SkipOne set in errorState, which outlives the run, so it is cleared
  // together with the observer. With no answer queued, the failure at t = 0 now stops the run.
  observer = {};
  errorState = {};
  const zel::RunResult stopped = Run();
  EXPECT_EQ(stopped.outcome, RunOutcome::Stopped);
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), BinaryHeader("", "2/t", "", 100, 0, 0.0f));
  EXPECT_TRUE(observer.messages.empty());  // no "Done", no other box
  EXPECT_FALSE(observer.progressVisible);
}

TEST_F(GenerationRunTest, SkipAllLastsForLaterRuns) {
  parameters.FormulaX = "1/(t-0.5)";
  parameters.FrequencyText = "4";
  // At 4 Hz the times 0, 0.25, 0.5, 0.75 and 1 are exact, so t-0.5 is exactly zero at the third
  // sample and the window appears there once.
  observer.answers = {ErrorChoice::SkipAll};
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  EXPECT_EQ(observer.failures.size(), 1u);
  // This formula fails twice, at t = 0 through the first division and at t = 1 through the second.
  // The choice kept in errorState answers both, and zeros are written at both ends of the data.
  parameters.FormulaX = "2/t+1/(t-1)";
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  EXPECT_EQ(observer.failures.size(), 1u);  // the window did not appear again
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName).substr(107),
            LeFloat(0) + LeFloat(2.0f / 0.25f + 1.0f / (0.25f - 1.0f)) +
                LeFloat(2.0f / 0.5f + 1.0f / (0.5f - 1.0f)) +
                LeFloat(2.0f / 0.75f + 1.0f / (0.75f - 1.0f)) + LeFloat(0));
}

// Closing the window sets no flag, so the flags as they stand decide: with both false the run
// stops at t = 0, and with SkipOne left from earlier it goes on to the end.
TEST_F(GenerationRunTest, ClosingTheErrorWindowKeepsTheFlags) {
  parameters.FormulaX = "1/t";
  observer.answers = {ErrorChoice::Closed};
  EXPECT_EQ(Run().outcome, RunOutcome::Stopped);  // both flags were false
  errorState.SkipOne = true;                      // an earlier "Пропустить"
  observer.answers = {ErrorChoice::Closed};
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
}

TEST_F(GenerationRunTest, MoreThanOneBlockIsWrittenInOrder) {
  parameters.FormulaX = "t";
  parameters.FrequencyText = "10000";
  parameters.EndText = "3.5";
  // The count comes from the same accumulation as the run, since the rounding of some 35,000
  // additions makes a count worked out by division unreliable.
  const std::vector<float> times = SampleTimes(0.0f, 3.5f, 10000.0f);
  ASSERT_GT(times.size(), 2u * zel::kBlockSize);
  EXPECT_EQ(Run().samples, static_cast<std::int64_t>(times.size()));
  std::string expected = BinaryHeader("", "t", "", 10000, 0, 0.0f);
  for (float t : times) expected += LeFloat(t);
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName), expected);
  EXPECT_EQ(observer.blocksNoticed, 3);
}

TEST_F(GenerationRunTest, RejectedFormulaTouchesNoFile) {
  parameters.TwoVariables = true;
  parameters.FormulaX = "t +1";
  parameters.FormulaY = "x";
  const zel::RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Refused);
  // The order shows that FormulaY is checked first: its x gives the first message, and the space
  // in FormulaX gives code 9. A failure in one formula does not keep the other from being checked.
  EXPECT_EQ(observer.messages, (std::vector<std::string>{"Ошибка в формуле", "Mistake code  9"}));
  EXPECT_FALSE(std::filesystem::exists(parameters.OutFileName));
}

TEST_F(GenerationRunTest, ARejectedFormulaHidesTheProgressBarAgain) {
  parameters.FormulaX = "t+";
  EXPECT_EQ(Run().outcome, RunOutcome::Refused);
  EXPECT_EQ(observer.messages, std::vector<std::string>{"Ошибка в формуле"});
  // The bar appears before the syntax check and so has to be hidden on this early way out; the
  // block notice is not reached.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"progress shown", "progress hidden"}));
  EXPECT_FALSE(observer.progressVisible);
}

TEST_F(GenerationRunTest, TheHeaderCutsTheRemarkAndTheFormulasToTheirFields) {
  parameters.TwoVariables = true;
  parameters.Remark = "Сумма гармоник от первой до пятой";
  parameters.FormulaX = "Cos(t)+Sin(2*t)+Cos(3*t)+Sin(4*t)+Cos(5*t)";  // 42 characters
  parameters.FormulaY = "Sin(t)+Cos(2*t)+Sin(3*t)+Cos(4*t)+Sin(5*t)";
  parameters.FrequencyText = "1";
  // Completion shows that the cut applies to the header alone: the first 40 characters of FormulaX
  // end in Cos(5* and would be refused as a formula.
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  const std::string bytes = ReadFileBytes(parameters.OutFileName);
  ASSERT_GE(bytes.size(), 107u);
  // The remark is cut after 20 characters, which take one byte each in CP1251. In UTF-8 the
  // Cyrillic letters take two bytes, so a cut at 20 bytes would keep about half as much text.
  EXPECT_EQ(bytes.substr(0, 20), signalfile::ToCp1251("Сумма гармоник от пе"));
  EXPECT_EQ(bytes.substr(20, 40), "Cos(t)+Sin(2*t)+Cos(3*t)+Sin(4*t)+Cos(5*");
  EXPECT_EQ(bytes.substr(60, 40), "Sin(t)+Cos(2*t)+Sin(3*t)+Cos(4*t)+Sin(5*");
  EXPECT_EQ(bytes.substr(100, 3), Le16(1) + '\x01');
}

TEST_F(GenerationRunTest, TheHeaderFrequencyIsTheNearestWholeNumberHalvesToEven) {
  struct Row {
    const char* text;
    int headerFreq;
    float freqValue;
  };
  parameters.FormulaX = "t";
  // The ties 2.5 and 1.5 both go to 2 while 3.5 goes to 4. For 3.5 Hz the true step gives 4
  // samples up to about 0.857; a step taken from the header's 4 would give 5.
  for (const Row& row :
       {Row{"2.5", 2, 2.5f}, Row{"3.5", 4, 3.5f}, Row{"10.4", 10, 10.4f}, Row{"1,5", 2, 1.5f}}) {
    parameters.FrequencyText = row.text;
    const zel::RunResult result = Run();
    ASSERT_EQ(result.outcome, RunOutcome::Completed) << row.text;
    // The samples are spaced by the frequency as typed; only the header holds the whole number.
    const std::vector<float> times = SampleTimes(0.0f, 1.0f, row.freqValue);
    EXPECT_EQ(result.samples, static_cast<std::int64_t>(times.size())) << row.text;
    const std::string bytes = ReadFileBytes(parameters.OutFileName);
    EXPECT_EQ(bytes.substr(100, 2), Le16(row.headerFreq)) << row.text;
    ASSERT_EQ(bytes.size(), 107u + 4u * times.size()) << row.text;
    EXPECT_EQ(bytes.substr(107 + 4 * (times.size() - 1)), LeFloat(times.back())) << row.text;
  }
}

struct RefusalCase {
  const char* frequency;
  const char* start;
  const char* end;
  const char* message;
  zel::FocusBox focus;
};

class RefusalTest : public GenerationRunTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesBeforeAnythingIsWritten) {
  const RefusalCase& c = GetParam();
  parameters.FrequencyText = c.frequency;
  parameters.StartText = c.start;
  parameters.EndText = c.end;
  const zel::RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Refused);
  EXPECT_EQ(result.focus, c.focus);
  EXPECT_EQ(observer.messages, std::vector<std::string>{c.message});
  EXPECT_FALSE(std::filesystem::exists(parameters.OutFileName));
}

constexpr const char* kEndBeforeStart = "Конечное время должно быть больше начального";
constexpr const char* kFrequency = "Частота дискретизации должна быть от 1 до 32767 Гц";
// Shared by two situations: the refusal before the run, and the failure in mid-run when the
// accumulated time stops growing.
constexpr const char* kTooSmall =
    "Шаг по времени слишком мал: время не дойдёт до конечного значения";
// A field without a number, or with one beyond the single range, is named in the message.
constexpr const char* kStartNeedsNumber = "Требуется числовое значение в поле \"Начальное время\"";
constexpr const char* kEndNeedsNumber = "Требуется числовое значение в поле \"Конечное время\"";
constexpr const char* kFrequencyNeedsNumber =
    "Требуется числовое значение в поле \"Частота дискретизации\"";
constexpr const char* kStartRange =
    "Число в поле \"Начальное время\" вне диапазона чисел одинарной точности";
constexpr const char* kEndRange =
    "Число в поле \"Конечное время\" вне диапазона чисел одинарной точности";
// Beyond the double range, and beyond the single range only.
const std::string kHugeTime = "1" + std::string(309, '0');
// A double ends near 1.8e308 and a float near 3.4e38, so 1e309 and 1e39 each lie just beyond one
// of them. RefusalCase stores the c_str() pointers, so both strings must live as long as the cases
// do.
const std::string kLargeTime = "1" + std::string(39, '0');

// Reading a number comes before judging it: -10 Hz is read and refused by range, while a start of
// -1 is not accepted as a number at all. Equal times count as an error, and 1,5 equals 1.5 once
// read. Near a time of 1000000 neighbouring floats are 0.0625 apart, so a step of 0.01 rounds away
// and the run could not reach its end. A frequency of 1e400 gets the frequency's own range
// message, not the single-precision one.
INSTANTIATE_TEST_SUITE_P(
    Parameters, RefusalTest,
    ::testing::Values(RefusalCase{"100", "-1", "1", kStartNeedsNumber, zel::FocusBox::Start},
                      RefusalCase{"100", " 1", "2", kStartNeedsNumber, zel::FocusBox::Start},
                      RefusalCase{"100", "", "1", kStartNeedsNumber, zel::FocusBox::Start},
                      RefusalCase{"100", "0,5x", "1", kStartNeedsNumber, zel::FocusBox::Start},
                      RefusalCase{"100", "1,5,3", "2", kStartNeedsNumber, zel::FocusBox::Start},
                      RefusalCase{"100", "1e", "2", kStartNeedsNumber, zel::FocusBox::Start},
                      RefusalCase{"100", "0", "x", kEndNeedsNumber, zel::FocusBox::End},
                      RefusalCase{"100", "0", "1.02abc", kEndNeedsNumber, zel::FocusBox::End},
                      RefusalCase{"100", "0", ",", kEndNeedsNumber, zel::FocusBox::End},
                      RefusalCase{"100", "1", "1", kEndBeforeStart, zel::FocusBox::End},
                      RefusalCase{"100", "1,5", "1.5", kEndBeforeStart, zel::FocusBox::End},
                      RefusalCase{"100", "1,5", "1.2", kEndBeforeStart, zel::FocusBox::End},
                      RefusalCase{"0", "0", "1", kFrequency, zel::FocusBox::Frequency},
                      RefusalCase{"-10", "0", "1", kFrequency, zel::FocusBox::Frequency},
                      RefusalCase{"abc", "0", "1", kFrequencyNeedsNumber, zel::FocusBox::Frequency},
                      RefusalCase{"100 Гц", "0", "1", kFrequencyNeedsNumber,
                                  zel::FocusBox::Frequency},
                      RefusalCase{"", "0", "1", kFrequencyNeedsNumber, zel::FocusBox::Frequency},
                      RefusalCase{"0.4", "0", "1", kFrequency, zel::FocusBox::Frequency},
                      RefusalCase{"0,4", "0", "1", kFrequency, zel::FocusBox::Frequency},
                      RefusalCase{"44100", "0", "1", kFrequency, zel::FocusBox::Frequency},
                      RefusalCase{"32767,6", "0", "1", kFrequency, zel::FocusBox::Frequency},
                      RefusalCase{"100", "0", "1000000", kTooSmall, zel::FocusBox::End},
                      RefusalCase{"100", kHugeTime.c_str(), "1", kStartRange, zel::FocusBox::Start},
                      RefusalCase{"100", "0", kHugeTime.c_str(), kEndRange, zel::FocusBox::End},
                      RefusalCase{"100", "0", kLargeTime.c_str(), kEndRange, zel::FocusBox::End},
                      RefusalCase{"1e400", "0", "1", kFrequency, zel::FocusBox::Frequency}));

// "," and "." read alike, whatever the system's own separator: the same run, the same file.
class SeparatorTest : public GenerationRunTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(SeparatorTest, ACommaAndAPointGiveTheSameRunAndFile) {
  const testsupport::SystemLocale locale(GetParam());
  ASSERT_TRUE(locale.ok()) << GetParam();
  parameters.FormulaX = "2*t";
  parameters.layout = signalfile::Layout::Text;
  std::string written;
  for (const char* separator : {",", "."}) {
    // The inputs are written once with a point and converted, so the two passes differ in the
    // separator alone.
    auto typed = [separator](std::string text) {
      for (char& c : text) {
        if (c == '.') c = *separator;
      }
      return text;
    };
    parameters.OutFileName =
        dir.File(std::string("out") + (*separator == ',' ? "c" : "p") + ".dxt");
    parameters.StartText = typed("0.5");
    parameters.EndText = typed("1.5");
    parameters.FrequencyText = typed("4.0");
    observer = {};
    EXPECT_EQ(Run().samples, 5) << separator;
    const std::string bytes = ReadFileBytes(parameters.OutFileName);
    EXPECT_NE(
        bytes.find("Freq= 4\r\nStartTime= .5\r\n\r\n[data]\r\n 1\r\n 1.5\r\n 2\r\n 2.5\r\n 3\r\n"),
        std::string::npos)
        << separator << ": " << bytes;
    // The first pass has nothing to compare with, so it just stores its bytes.
    if (!written.empty()) EXPECT_EQ(bytes, written);
    written = bytes;
  }
  // The binary header's start time too.
  parameters.layout = signalfile::Layout::Binary;
  parameters.OutFileName = dir.File("out.dbn");
  parameters.StartText = "0,25";
  parameters.EndText = "1";
  EXPECT_EQ(Run().outcome, RunOutcome::Completed);
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName).substr(103, 4), LeFloat(0.25f));
}

INSTANTIATE_TEST_SUITE_P(Locales, SeparatorTest,
                         ::testing::Values(testsupport::kPointLocale, testsupport::kCommaLocale),
                         [](const auto& info) {
                           // Test names may hold just letters, digits and underscores and must
                           // differ, so the locale's own name is not used: one beginning with C
                           // becomes Point, the other Comma.
                           return std::string(info.param[0] == 'C' ? "Point" : "Comma");
                         });

// A syntax error shows its message, leaves the file alone, hides the progress bar again and
// names the formula at fault for the focus.
TEST_F(GenerationRunTest, ASyntaxErrorHidesTheProgressBarAgain) {
  struct Case {
    bool two;
    const char* x;
    const char* y;
    zel::FocusBox focus;
  };
  // The last row has faults in both formulas. FormulaY is checked first, so its fault takes the
  // focus even though FormulaX is wrong too.
  for (const Case& c : {Case{false, "Sin(", "", zel::FocusBox::FormulaX},
                        Case{true, "Sin(", "t", zel::FocusBox::FormulaX},
                        Case{true, "t", "t t", zel::FocusBox::FormulaY},
                        Case{true, "(", "t t", zel::FocusBox::FormulaY}}) {
    parameters.TwoVariables = c.two;
    parameters.FormulaX = c.x;
    parameters.FormulaY = c.y;
    observer = {};
    const zel::RunResult result = Run();
    EXPECT_EQ(result.outcome, RunOutcome::Refused) << c.x << " " << c.y;
    EXPECT_EQ(result.focus, c.focus) << c.x << " " << c.y;
    EXPECT_FALSE(observer.messages.empty()) << c.x << " " << c.y;
    EXPECT_FALSE(observer.progressVisible) << c.x << " " << c.y;
    EXPECT_FALSE(std::filesystem::exists(parameters.OutFileName));
  }
}

TEST_F(GenerationRunTest, ATimeThatStopsGrowingEndsTheRunWithWhatWasComputed) {
  // 2^24 + 1 rounds back to 2^24, though the end time itself still moves by dt.
  parameters.FormulaX = "t";
  parameters.FrequencyText = "1";
  parameters.StartText = "16777216";
  parameters.EndText = "16777218";
  const zel::RunResult result = Run();
  // The check before the run lets these values pass, so the stall is found after the first sample.
  // The outcome is Failed, not Refused: by then the file exists, and it keeps the one sample.
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(observer.messages, std::vector<std::string>{kTooSmall});
  EXPECT_EQ(ReadFileBytes(parameters.OutFileName).substr(107), LeFloat(16777216.0f));
}

TEST_F(GenerationRunTest, AnUnwritableFileEndsTheRunAsFailed) {
  parameters.OutFileName = dir.File("missing/out.dbn");
  const zel::RunResult result = Run();
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  ASSERT_EQ(observer.messages.size(), 1u);
  EXPECT_NE(observer.messages[0].find(parameters.OutFileName), std::string::npos);
  EXPECT_FALSE(observer.progressVisible);
}

TEST_F(GenerationRunTest, AMissingSemanticTableIsNamedAndNothingIsWritten) {
  testsupport::TempDir tables;
  // With the syntax table present the formula passes its check, so the run gets as far as the
  // semantic table before it is refused.
  std::filesystem::copy_file(std::string(ZEL_TABLE_DIR) + "/syntax.dat", tables.File("syntax.dat"));
  zel::Translator other(tables.path().string());
  const zel::RunResult result = zel::RunGeneration(parameters, other, errorState, observer);
  EXPECT_EQ(result.outcome, RunOutcome::Refused);
  EXPECT_EQ(observer.messages,
            std::vector<std::string>{"Не удаётся открыть файл таблицы транслятора " +
                                     tables.File("semantic.dat")});
  EXPECT_FALSE(std::filesystem::exists(parameters.OutFileName));
}

TEST_F(GenerationRunTest, AMissingSyntaxTableIsToldOnceForTwoFormulas) {
  testsupport::TempDir tables;  // neither table
  zel::Translator other(tables.path().string());
  const std::string message =
      "Не удаётся открыть файл таблицы транслятора " + tables.File("syntax.dat");
  // With two formulas both checks would meet the same missing file, yet one message is shown. The
  // same translator serves both rounds, so a failed load must be reported again on the next run.
  for (const bool two : {false, true}) {
    parameters.TwoVariables = two;
    observer = {};
    const zel::RunResult result = zel::RunGeneration(parameters, other, errorState, observer);
    EXPECT_EQ(result.outcome, RunOutcome::Refused);
    EXPECT_EQ(observer.messages, std::vector<std::string>{message}) << two;
    EXPECT_FALSE(std::filesystem::exists(parameters.OutFileName));
  }
}

}  // namespace
