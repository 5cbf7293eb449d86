/*
 * Checks how signal files become external input blocks, from writing small binary and text files
 * to reading back the block and the scheme's run parameters. The fixture keeps a temporary folder,
 * scripted dialogs and one InputFiles object over both, so a test sets the answers first, loads,
 * and then looks at the messages recorded. Loading alone comes first, with its questions, number
 * forms and refusals. Later tests go through a Scheme, where choosing, changing or losing a file
 * also adds, keeps or removes blocks and their connections.
 */
#include "orbalis/core/input_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "signal/cp1251.h"
#include "signal/number_text.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::Le16;
using testsupport::LeFloat;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

constexpr auto Yes = MessageAnswer::Yes;
constexpr auto No = MessageAnswer::No;

// A binary signal file spelled out: 20 + 40 + 40 characters, frequency, type, start, samples.
std::string BinarySignal(const std::string& remark, const std::string& function, int freq,
                         float start, int samples, int type = 0) {
  // The fields have fixed widths: 100 bytes of text, two for the frequency, one for the type and
  // four for the start make a header of 107. The texts are fitted before they become CP1251, where
  // a character is one byte.
  std::string bytes = signalfile::ToCp1251(signalfile::FitText(remark, 20)) +
                      signalfile::ToCp1251(signalfile::FitText(function, 40)) +
                      std::string(40, ' ') + Le16(freq) + static_cast<char>(type) + LeFloat(start);
  // The samples are a plain ramp; the loader's results checked here depend on how many there are,
  // not on their values.
  for (int i = 0; i < samples; ++i) bytes += LeFloat(static_cast<float>(i));
  return bytes;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line is ended too, so the number of lines after the data heading is the number of
  // samples.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class InputFilesTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  // The generator's sine: remark sine, SIN(t), 100 Hz from 0, 1001 samples (0 to 10 s).
  std::string Sine() { return Write("sine.dbn", BinarySignal("sine", "SIN(t)", 100, 0.0f, 1001)); }

  TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  Options options;
  // This is built from the dialogs, the options and the folder, so it must be declared after them:
  // members are initialized in order of declaration.
  InputFiles inputs{dialogs, options, dir.path().string(), ','};
  Block block = Block::NewBlock(1, BlockType::ExternalInput);
  // The defaults run from 0 to 10 with a step of 0,01, exactly the time base of the sine file,
  // which is why loading that file asks nothing.
  RunParameters parameters;
};

TEST_F(InputFilesTest, GeneratorFileFillsTheBlockWithoutQuestions) {
  block.SetK(2, 3.5);
  block.SetNU(7.0);
  const std::string path = Sine();
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetFileName(), path);
  EXPECT_EQ(block.GetFileNameType(), 1);
  EXPECT_EQ(block.GetBlockName(), "sine");
  EXPECT_EQ(block.GetInputFn(), "SIN(t)");
  // Despite its name the value is the period in seconds: 100 Hz gives 1 / 100. The end time
  // follows as start + (samples - 1) * period, here 0 + 1000 * 0.01 = 10.
  EXPECT_EQ(block.GetFreq(), 0.01);
  EXPECT_EQ(block.GetStartTime(), 0.0);
  EXPECT_EQ(block.GetEndTime(), 10.0);
  EXPECT_EQ(block.GetK(2), 3.5);
  EXPECT_EQ(block.GetNU(), 7.0);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Start, end and step are compared in that order, and only a difference is asked about. The start
// is 0 on both sides, so two questions remain, and the two answers go to the end and the step.
TEST_F(InputFilesTest, TwoQuestionsInOrderAndYesTakesTheBlockValues) {
  parameters.TEnd = "5";
  parameters.ComputeStep = "0,001";
  dialogs.answers = {Yes, Yes};
  ASSERT_TRUE(inputs.LoadInputFile(block, Sine(), parameters));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Конечное время у блока \"sine\" (= 10) и у схемы (= 5) не совпадают.\r\n"
            "Исправить конечное время схемы ?");
  EXPECT_EQ(dialogs.messages[1].text,
            "Шаг t для вычислений у блока \"sine\" (= 0,01) и у схемы (= 0,001) не совпадают.\r\n"
            "Исправить шаг t для вычислений у схемы ?");
  for (const auto& message : dialogs.messages) {
    EXPECT_EQ(message.caption, "Сообщение");
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, MessageButtons::YesNo);
  }
  EXPECT_EQ(parameters.TEnd, "10");
  EXPECT_EQ(parameters.ComputeStep, "0,01");
  EXPECT_EQ(parameters.TStart, "0");
}

// On a system whose separator is a point the questions and the corrected texts use the point,
// also for a scheme written on a Russian system, whose texts hold commas.
TEST_F(InputFilesTest, QuestionsAndCorrectionsFollowTheSystemSeparator) {
  InputFiles pointInputs(dialogs, options, dir.path().string(), '.');
  // The end is 0.5 + 1000 * 0.001 = 1.5, so start, end and step all differ from the scheme's and
  // three questions come.
  const std::string path = Write("fast.dbn", BinarySignal("fast", "SIN(t)", 1000, 0.5f, 1001));
  for (const char* stored : {"0.01", "0,01"}) {
    SCOPED_TRACE(stored);
    RunParameters point = DefaultRunParameters('.');
    EXPECT_EQ(point.ComputeStep, "0.01");
    EXPECT_EQ(point.DisplayStep, "0.1");
    point.ComputeStep = stored;
    // The comma is there on purpose: the question shows the number as 2.5 in the system's form,
    // while the stored text is rewritten only after a Yes.
    point.TEnd = "2,5";
    // The recorded messages pile up over the loop, so they are emptied before the second pass to
    // keep the count at three.
    dialogs.messages.clear();
    dialogs.answers = {Yes, No, Yes};
    ASSERT_TRUE(pointInputs.LoadInputFile(block, path, point));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Начальное время у блока \"fast\" (= 0.5) и у схемы (= 0) не совпадают.\r\n"
              "Исправить начальное время схемы ?");
    EXPECT_EQ(dialogs.messages[1].text,
              "Конечное время у блока \"fast\" (= 1.5) и у схемы (= 2.5) не совпадают.\r\n"
              "Исправить конечное время схемы ?");
    EXPECT_EQ(dialogs.messages[2].text,
              "Шаг t для вычислений у блока \"fast\" (= 0.001) и у схемы (= 0.01) не совпадают."
              "\r\nИсправить шаг t для вычислений у схемы ?");
    EXPECT_EQ(point.TStart, "0.5");
    EXPECT_EQ(point.TEnd, "2,5");  // No keeps the text as typed
    EXPECT_EQ(point.ComputeStep, "0.001");
  }
  EXPECT_EQ(DefaultRunParameters(',').ComputeStep, "0,01");
  EXPECT_EQ(DefaultRunParameters(',').DisplayStep, "0,1");
}

// Only the text that was refused a correction stays; the following question is still asked and its
// Yes takes effect. The step already agrees and is not mentioned.
TEST_F(InputFilesTest, NoKeepsTheRunParameters) {
  parameters.TStart = "0,5";
  parameters.TEnd = "5";
  dialogs.answers = {No, Yes};
  ASSERT_TRUE(inputs.LoadInputFile(block, Sine(), parameters));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Начальное время у блока \"sine\" (= 0) и у схемы (= 0,5) не совпадают.\r\n"
            "Исправить начальное время схемы ?");
  EXPECT_EQ(parameters.TStart, "0,5");
  EXPECT_EQ(parameters.TEnd, "10");
}

TEST_F(InputFilesTest, QuestionsNameTheBlockByTheRemarkBeforeItFallsBackToTheFunction) {
  // Blank remark, start 0,5, 1001 samples at 100 Hz: the end is 10,5.
  const std::string path = Write("late.dbn", BinarySignal("", "COS(t)", 100, 0.5f, 1001));
  // The name in the questions is the remark as read, here blank, because they are asked before the
  // block takes the function as its name.
  dialogs.answers = {Yes, No};
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Начальное время у блока \"\" (= 0,5) и у схемы (= 0) не совпадают.\r\n"
            "Исправить начальное время схемы ?");
  EXPECT_EQ(dialogs.messages[1].text,
            "Конечное время у блока \"\" (= 10,5) и у схемы (= 10) не совпадают.\r\n"
            "Исправить конечное время схемы ?");
  EXPECT_EQ(parameters.TStart, "0,5");
  EXPECT_EQ(parameters.TEnd, "10");
  EXPECT_EQ(block.GetBlockName(), "COS(t)");

  // The numbers follow the system's decimal separator, in the questions and in the answers.
  testsupport::ScriptedDialogs pointDialogs;
  InputFiles pointInputs{pointDialogs, options, dir.path().string(), '.'};
  RunParameters pointParameters;
  // The step is made to differ so that the third question comes up as well, and its number can be
  // checked with a point.
  pointParameters.ComputeStep = "0.001";
  pointDialogs.answers = {Yes, Yes, Yes};
  ASSERT_TRUE(pointInputs.LoadInputFile(block, path, pointParameters));
  ASSERT_EQ(pointDialogs.messages.size(), 3u);
  EXPECT_EQ(pointDialogs.messages[2].text,
            "Шаг t для вычислений у блока \"\" (= 0.01) и у схемы (= 0.001) не совпадают.\r\n"
            "Исправить шаг t для вычислений у схемы ?");
  EXPECT_EQ(pointParameters.TStart, "0.5");
  EXPECT_EQ(pointParameters.TEnd, "10.5");
  EXPECT_EQ(pointParameters.ComputeStep, "0.01");
}

TEST_F(InputFilesTest, SinglePrecisionStartTimeReadsAsItsDecimalValue) {
  // 0.1f is 0.100000001490116 as a double; the block keeps 0.1, so "0,1" asks nothing.
  parameters.TStart = "0,1";
  parameters.TEnd = "0,1";
  // A single sample makes the end equal to the start, so both are compared with "0,1". Kept as the
  // widened single, either would differ from the scheme's 0.1 and add a question.
  const std::string path = Write("late.dbn", BinarySignal("late", "t", 10, 0.1f, 1));
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetStartTime(), 0.1);
  EXPECT_EQ(block.GetEndTime(), 0.1);
  EXPECT_EQ(dialogs.messages.size(), 1u);  // only the compute step 0,1 against 0,01
}

TEST_F(InputFilesTest, BlankRemarkTakesTheFunctionAndBlankFunctionIsUnknown) {
  // The spaces around the function are dropped as well, both for the name and for the function
  // itself.
  ASSERT_TRUE(inputs.LoadInputFile(
      block, Write("a.dbn", BinarySignal("", "  COS(t) ", 100, 0.0f, 1001)), parameters));
  EXPECT_EQ(block.GetBlockName(), "COS(t)");
  EXPECT_EQ(block.GetInputFn(), "COS(t)");

  ASSERT_TRUE(inputs.LoadInputFile(block, Write("b.dbn", BinarySignal("", "", 100, 0.0f, 1001)),
                                   parameters));
  EXPECT_EQ(block.GetBlockName(), "Неизвестная функция");
  EXPECT_EQ(block.GetInputFn(), "Неизвестная функция");
}

// With no samples the formula for the end would give 2 - 0.5 = 1.5, before the start; the end is
// held at the start instead. The extension in capitals is accepted like the small one.
TEST_F(InputFilesTest, BinaryHeaderWithoutSamplesEndsAtItsStart) {
  parameters.TStart = "2";
  parameters.TEnd = "2";
  parameters.ComputeStep = "0,5";
  ASSERT_TRUE(inputs.LoadInputFile(block, Write("empty.DBN", BinarySignal("e", "f", 2, 2.0f, 0)),
                                   parameters));
  EXPECT_EQ(block.GetFileNameType(), 1);
  EXPECT_EQ(block.GetStartTime(), 2.0);
  EXPECT_EQ(block.GetEndTime(), 2.0);
  EXPECT_EQ(block.GetFreq(), 0.5);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(InputFilesTest, TextHeaderValuesAreTrimmedAndTheNameFallsBackToTheFunction) {
  const std::string path = Write(
      "sin.dxt", Lines({"[Init]", "Remark=   ", "FunctionX= SIN(t)", "FunctionY=", "Type= 0",
                        "Freq= 100", "StartTime= 0", "", "[data]", " 0", " .841471", "", " .9"}));
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetFileNameType(), 2);
  EXPECT_EQ(block.GetInputFn(), "SIN(t)");
  EXPECT_EQ(block.GetBlockName(), "SIN(t)");
  EXPECT_EQ(block.GetFreq(), 0.01);
  EXPECT_EQ(block.GetStartTime(), 0.0);
  EXPECT_EQ(block.GetEndTime(), 0.03);  // four lines after [data], the empty one included
}

// Section and key names are matched without regard to case. Three samples from 0.5 end at 0.5 + 2
// * 0.01 = 0.52.
TEST_F(InputFilesTest, LowerCaseTextHeaderIsReadTheSame) {
  const std::string path =
      Write("low.dxt", Lines({"[init]", "remark=low", "functionx=t*t", "type=0", "freq=100",
                              "starttime=0.5", "[data]", "1", "2", "3"}));
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetBlockName(), "low");
  EXPECT_EQ(block.GetInputFn(), "t*t");
  EXPECT_EQ(block.GetFreq(), 0.01);
  EXPECT_EQ(block.GetStartTime(), 0.5);
  EXPECT_EQ(block.GetEndTime(), 0.52);
}

// The two header texts as written in the file, and the period and start time the block must hold
// after reading them.
struct HeaderNumbers {
  const char* freq;
  const char* startTime;
  double period;
  double start;
};

class TextHeaderNumbersTest : public InputFilesTest,
                              public ::testing::WithParamInterface<HeaderNumbers> {};

// The header's numbers take a comma or a point alike, as every number the suite reads: a file
// written on a Russian system ("Freq=33,3333333333333", the workbench's own text output) is read
// as written.
TEST_P(TextHeaderNumbersTest, TakeACommaOrAPoint) {
  const HeaderNumbers& c = GetParam();
  const std::string path =
      Write("c.dxt", Lines({"[Init]", "Type=0,0", std::string("Freq=") + c.freq,
                            std::string("StartTime=") + c.startTime, "", "[Data]", "1", "2"}));
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetFreq(), c.period);
  EXPECT_EQ(block.GetStartTime(), c.start);
  // Two samples lie one period apart, so the end is a single period after the start, rounded to
  // six decimals like the other times.
  EXPECT_EQ(block.GetEndTime(), signalfile::Round6(c.start + c.period));
}

// The period is rounded to six decimals: 1 / 33.3 = 0.030030... becomes 0.03003, and 1 /
// 33.3333333333333 becomes 0.03. The last case covers an exponent, a leading space and a number
// without a digit before its comma: 25 Hz gives 0.04.
INSTANTIATE_TEST_SUITE_P(Separators, TextHeaderNumbersTest,
                         ::testing::Values(HeaderNumbers{"33,3", "1,5", 0.03003, 1.5},
                                           HeaderNumbers{"33.3", "1.5", 0.03003, 1.5},
                                           HeaderNumbers{"33,3333333333333", "0,015", 0.03, 0.015},
                                           HeaderNumbers{" 2,5E+1", "-,25", 0.04, -0.25}));

// Reading must not stop at the comma: that would give type 0, which is accepted, while 0.5 is
// refused.
TEST_F(InputFilesTest, TextTypeWithACommaIsReadAsANumber) {
  const std::string path = Write("t.dxt", Lines({"[Init]", "Type=0,5", "[Data]", "1"}));
  EXPECT_FALSE(inputs.LoadInputFile(block, path, parameters));
}

TEST_F(InputFilesTest, TextWithoutSectionsTakesTheDefaults) {
  const std::string path = Write("plain.dxt", Lines({"1", "2", "3"}));
  // Without a data heading no line counts as a sample, so the end equals the start, 0. The
  // scheme's end is set to match, which leaves nothing to ask.
  parameters.TEnd = "0";
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetFreq(), 0.01);
  EXPECT_EQ(block.GetStartTime(), 0.0);
  EXPECT_EQ(block.GetEndTime(), 0.0);
  EXPECT_EQ(block.GetBlockName(), "Неизвестная функция");
  EXPECT_TRUE(dialogs.messages.empty());
}

struct TextStart {
  const char* value;
  double startTime;
};

class TextStartTimeTest : public InputFilesTest, public ::testing::WithParamInterface<TextStart> {};

// The text start time is read at single precision, then rounded to six decimals.
TEST_P(TextStartTimeTest, IsASingleRoundedToSixDecimals) {
  const std::string path = Write(
      "s.dxt", Lines({"[Init]", std::string("StartTime=") + GetParam().value, "[Data]", "1"}));
  ASSERT_TRUE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetStartTime(), GetParam().startTime);
  EXPECT_EQ(block.GetEndTime(), GetParam().startTime);
}

// 16777217 is 2^24 + 1, the first whole number a single cannot hold, and it becomes 16777216. The
// last case shows that spaces before and after the sign do not matter.
INSTANTIATE_TEST_SUITE_P(Values, TextStartTimeTest,
                         ::testing::Values(TextStart{"16777217", 16777216.0}, TextStart{"0.1", 0.1},
                                           // 1.5E-6 as a single lies above the tie, as a double
                                           // below it.
                                           TextStart{"0.0000015", 0.000002},
                                           TextStart{" - 1.25", -1.25}));

// The name becomes part of the test's name, so it may hold only letters, digits and underscores;
// the file name brings the extension under test.
struct Refused {
  const char* name;
  const char* file;
  std::string bytes;
};

class InputFileRefused : public InputFilesTest, public ::testing::WithParamInterface<Refused> {};

// A refused file leaves the block exactly as it was and asks nothing.
TEST_P(InputFileRefused, LeavesTheBlockAsItWas) {
  // The block is filled from a good file first. On an empty block, values that a refused file had
  // half written or reset could go unnoticed.
  ASSERT_TRUE(inputs.LoadInputFile(block, Sine(), parameters));
  const Block before = block;
  const std::string path = Write(GetParam().file, GetParam().bytes);
  EXPECT_FALSE(inputs.LoadInputFile(block, path, parameters));
  EXPECT_EQ(block.GetFileName(), before.GetFileName());
  EXPECT_EQ(block.GetFileNameType(), before.GetFileNameType());
  EXPECT_EQ(block.GetBlockName(), before.GetBlockName());
  EXPECT_EQ(block.GetInputFn(), before.GetInputFn());
  EXPECT_EQ(block.GetFreq(), before.GetFreq());
  EXPECT_EQ(block.GetStartTime(), before.GetStartTime());
  EXPECT_EQ(block.GetEndTime(), before.GetEndTime());
  EXPECT_TRUE(dialogs.messages.empty());
}

// The cases cover the extension, cut headers, type, frequency and range. The cut header has 106
// bytes, one short of the full 107. With Freq=1e-308 the period is 1e308 and still finite, but the
// third sample lies at 2e308, beyond the largest double of about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Files, InputFileRefused,
    ::testing::Values(
        Refused{"OtherExtension", "data.txt", BinarySignal("x", "y", 100, 0.0f, 3)},
        Refused{"NoExtension", "data", BinarySignal("x", "y", 100, 0.0f, 3)},
        Refused{"EmptyBinary", "e.dbn", ""}, Refused{"BinaryNameCut", "n.dbn", "abc"},
        Refused{"BinaryHeaderCut", "h.dbn", BinarySignal("x", "y", 100, 0.0f, 0).substr(0, 106)},
        Refused{"BinaryType1", "t.dbn", BinarySignal("x", "y", 100, 0.0f, 4, 1)},
        Refused{"BinaryFreq0", "f.dbn", BinarySignal("x", "y", 0, 0.0f, 4)},
        Refused{"EmptyText", "e.dxt", ""},
        Refused{"TextType1", "t.dxt", Lines({"[Init]", "Type=1", "[Data]", "1"})},
        Refused{"TextFreq0", "f.dxt", Lines({"[Init]", "Freq=0", "[Data]", "1"})},
        Refused{"TextFreqNotANumber", "g.dxt", Lines({"[Init]", "Freq=abc", "[Data]"})},
        // Times that are no number: no time base a scheme could take.
        Refused{"BinaryStartInfinite", "i.dbn", BinarySignal("x", "y", 100, INFINITY, 3)},
        Refused{"BinaryStartNaN", "n.dbn", BinarySignal("x", "y", 100, NAN, 3)},
        Refused{"TextEndBeyondTheRange", "r.dxt",
                Lines({"[Init]", "Freq=1e-308", "[Data]", "1", "2", "3"})},
        // A header number beyond the double range is not read as 0.
        Refused{"TextStartBeyondTheRange", "s.dxt",
                Lines({"[Init]", "StartTime=1e400", "[Data]", "1"})},
        Refused{"TextTypeBeyondTheRange", "y.dxt", Lines({"[Init]", "Type=1e999", "[Data]", "1"})},
        Refused{"TextFreqBeyondTheRange", "q.dxt", Lines({"[Init]", "Freq=1e400", "[Data]", "1"})}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputFilesTest, MissingFileAndFolderAreRefused) {
  EXPECT_FALSE(inputs.LoadInputFile(block, dir.File("none.dbn"), parameters));
  // A folder with the right extension passes a check of the name alone, so it must be refused when
  // it is opened as a file.
  std::filesystem::create_directory(dir.File("folder.dbn"));
  EXPECT_FALSE(inputs.LoadInputFile(block, dir.File("folder.dbn"), parameters));
  EXPECT_EQ(block.GetFileName(), "");
}

TEST_F(InputFilesTest, ChooseInputFileAsksForAnExistingSignalFile) {
  dialogs.paths = {"/x/a.dbn"};
  EXPECT_EQ(inputs.ChooseInputFile("/start"), "/x/a.dbn");
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  const FileDialogRequest& request = dialogs.openRequests[0];
  EXPECT_EQ(request.title, "Укажите файл со значениями функции");
  EXPECT_EQ(request.filter,
            "Все файлы данных (*.dbn; *.dxt)|*.dbn; *.dxt|Двоичные файлы данных (*.dbn)|*.dbn|"
            "Текстовые файлы данных (*.dxt)|*.dxt|");
  EXPECT_EQ(request.folder, "/start");
  EXPECT_EQ(request.fileName, "");
  EXPECT_TRUE(request.mustExist);
  // The only scripted path is used up, so the dialog now answers as if cancelled, which comes back
  // as an empty path.
  EXPECT_EQ(inputs.ChooseInputFile("/start"), "");
}

class AddInputTest : public InputFilesTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scheme.AddBlock(1, BlockType::Integrator, true, nullptr));
    // The integrator feeds itself through slot 3. This connection shows whether block numbers
    // stored in inputs follow when a block is inserted before it or taken out again.
    ASSERT_TRUE(scheme.AddLine(1, 1, true));
  }
  Scheme scheme;
};

TEST_F(AddInputTest, ChosenFileLoadsIntoTheNewBlock) {
  dialogs.paths = {Sine()};
  // The new block takes position 1 and pushes the integrator to 2, so the input that named block 1
  // must now name block 2.
  EXPECT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, true, &inputs));
  ASSERT_EQ(scheme.BlockCount, 2);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockName(), "sine");
  EXPECT_EQ(scheme.BlockAt(2).GetInputs(3), 2);  // the integrator's self-feedback moved along
  EXPECT_EQ(dialogs.openRequests.at(0).folder, dir.path().string());
}

TEST_F(AddInputTest, CancelRemovesTheBlockSilently) {
  // No path is scripted, which stands for a cancelled dialog. The result is not ok but has an
  // empty message, so a caller can tell a cancel from an error. The integrator is back at position
  // 1 and its input names 1 again.
  const OperationResult result = scheme.AddBlock(1, BlockType::ExternalInput, true, &inputs);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(scheme.BlockCount, 1);
  EXPECT_EQ(scheme.BlockAt(1).GetInputs(3), 1);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Here the text is handed back in the result for the caller to show; ChangeInputFile below shows
// its message through the dialogs itself.
TEST_F(AddInputTest, RefusedFileRemovesTheBlockWithTheWrongFormatMessage) {
  const std::string path = Write("данные.txt", "1\r\n");
  dialogs.paths = {path};
  const OperationResult result = scheme.AddBlock(2, BlockType::ExternalInput, true, &inputs);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Файл " + FileNameInMessage(dir.path().string() + "/данные.txt") +
                                " имеет неправильный формат.");
  EXPECT_EQ(scheme.BlockCount, 1);
}

TEST_F(InputFilesTest, ChangeInputFileStartsInTheFileFolderAndKeepsTheBlockOnRejection) {
  Scheme scheme;
  dialogs.paths = {Sine()};
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, true, &inputs));
  // These two are set by hand after loading, so they show whether a change of file replaces only
  // what comes from the file.
  scheme.BlockAt(1).SetK(1, 4.0);
  scheme.BlockAt(1).SetNU(2.0);

  // Rejected: a message, and nothing of the block changes.
  const std::string bad = Write("bad.dxt", Lines({"[Init]", "Remark=bad", "Type=1"}));
  dialogs.paths = {bad};
  EXPECT_EQ(inputs.ChangeInputFile(scheme, 1), InputFiles::ChangeOutcome::Rejected);
  // The trailing slash tells the file's own folder from the work folder, which is passed on
  // without one; both are the same directory here.
  EXPECT_EQ(dialogs.openRequests.back().folder, dir.path().string() + "/");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text,
            "Файл " + FileNameInMessage(bad) + " имеет неправильный формат.");
  const Block& kept = scheme.BlockAt(1);
  EXPECT_EQ(kept.GetFileName(), dir.File("sine.dbn"));
  EXPECT_EQ(kept.GetBlockName(), "sine");
  EXPECT_EQ(kept.GetFileNameType(), 1);
  EXPECT_EQ(scheme.BlockCount, 1);

  // Accepted: the new values, K, NU and position kept.
  const std::string good =
      Write("cos.dxt",
            Lines({"[Init]", "Remark=cos", "FunctionX=COS(t)", "Freq=100", "[Data]", "1", "0"}));
  dialogs.paths = {good};
  parameters = scheme.Parameters;
  EXPECT_EQ(inputs.ChangeInputFile(scheme, 1), InputFiles::ChangeOutcome::Changed);
  const Block& changed = scheme.BlockAt(1);
  EXPECT_EQ(changed.GetFileName(), good);
  EXPECT_EQ(changed.GetBlockName(), "cos");
  EXPECT_EQ(changed.GetInputFn(), "COS(t)");
  EXPECT_EQ(changed.GetFileNameType(), 2);
  // Two samples at 100 Hz end one period after the start, at 0.01.
  EXPECT_EQ(changed.GetEndTime(), 0.01);
  EXPECT_EQ(changed.GetK(1), 4.0);
  EXPECT_EQ(changed.GetNU(), 2.0);
  EXPECT_EQ(changed.GetPosition(), 1);

  // Cancelled: nothing at all.
  EXPECT_EQ(inputs.ChangeInputFile(scheme, 1), InputFiles::ChangeOutcome::Cancelled);
  EXPECT_EQ(scheme.BlockAt(1).GetFileName(), good);
}

// The type and the path are set directly, so the block can name a folder that does not exist
// without any file being chosen. The dialog then opens in the work folder, seen by the missing
// trailing slash.
TEST_F(InputFilesTest, ChangeInputFileStartsInTheWorkFolderWhenTheFileFolderIsGone) {
  Scheme scheme;
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::Integrator, true, nullptr));
  scheme.BlockAt(1).SetBlockType(BlockType::ExternalInput);
  scheme.BlockAt(1).SetFileName("/no/such/folder/a.dbn");
  EXPECT_EQ(inputs.ChangeInputFile(scheme, 1), InputFiles::ChangeOutcome::Cancelled);
  EXPECT_EQ(dialogs.openRequests.back().folder, dir.path().string());
}

TEST_F(InputFilesTest, CheckInputFilesRemovesMissingInputsOneByOne) {
  Scheme scheme;
  const std::string a = Write("a.dbn", BinarySignal("A", "f", 100, 0.0f, 1001));
  const std::string b = Write("b.dbn", BinarySignal("B", "f", 100, 0.0f, 1001));
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::Integrator, true, nullptr));
  // The paths are taken in order, so the file A goes to block 2 and B to block 3.
  dialogs.paths = {a, b};
  ASSERT_TRUE(scheme.AddBlock(2, BlockType::ExternalInput, true, &inputs));
  ASSERT_TRUE(scheme.AddBlock(3, BlockType::ExternalInput, true, &inputs));
  ASSERT_TRUE(scheme.AddBlock(4, BlockType::Invertor, true, nullptr));
  scheme.BlockAt(4).SetBlockName("out");
  ASSERT_TRUE(scheme.AddLine(2, 1, false));
  ASSERT_TRUE(scheme.AddLine(3, 4, false));
  ASSERT_TRUE(scheme.AddLine(1, 4, false));
  // The files go only after both blocks were loaded from them, so the scheme is sound except for
  // the missing files.
  std::filesystem::remove(a);
  std::filesystem::remove(b);

  // Removing block 2 moves the other input from 3 to 2, so a walk that simply stepped on would
  // pass over it. The result is the number of blocks removed. Their two connections go with them,
  // and of the three lines only the one from the integrator to "out" is left.
  EXPECT_EQ(inputs.CheckInputFiles(scheme), 2);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Файл " + FileNameInMessage(a) + " не найден.\r\nСоответствующий блок будет удален.");
  EXPECT_EQ(dialogs.messages[1].text,
            "Файл " + FileNameInMessage(b) + " не найден.\r\nСоответствующий блок будет удален.");
  EXPECT_EQ(dialogs.messages[1].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Error);
  ASSERT_EQ(scheme.BlockCount, 2);
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "out");
  EXPECT_EQ(scheme.LineCount, 1);
  EXPECT_EQ(scheme.BlockAt(2).GetInputs(3), 1);  // sorted for display: the one source in slot 3
}

}  // namespace
}  // namespace orbalis
