// orbalis-run as a script sees it: exit status, standard error and the watch files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "signal/cp1251.h"
#include "signal/number_text.h"
#include "tests/support/process.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/system_locale.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::Le16;
using testsupport::LeFloat;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Builds the 107 bytes that precede the samples in a .dbn file: the name padded with blanks to
// 100, a 16-bit frequency, a zero byte and a 4-byte start time. The name must not exceed 100
// bytes, or the unsigned subtraction wraps round and the string constructor throws.
std::string BinaryHeader(const std::string& cp1251Name, int freq, float startTime) {
  return cp1251Name + std::string(100 - cp1251Name.size(), ' ') + Le16(freq) +
         std::string(1, '\0') + LeFloat(startTime);
}

// Whether orbalis-run can take the number format of `locale` on this machine. Built with Qt it
// reads the locale's name itself, on Windows the test sets the user's format; built without Qt
// on POSIX it asks the C library, which finds the Russian locale the build makes (LOCPATH) or
// an installed one, and neither where the build could not make it.
bool LocaleAvailable(const std::string& locale) {
#if defined(_WIN32) || defined(ORBALIS_RUN_QT_LOCALE)
  (void)locale;
  return true;
#else
  const testsupport::SystemLocale probe(locale);
  return probe.ok();
#endif
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body, and
// checks placed before it still count. The caller adds the semicolon.
#define SKIP_WITHOUT_LOCALE(locale)                                                              \
  if (!LocaleAvailable(locale))                                                                  \
  GTEST_SKIP() << "the locale " << (locale)                                                      \
               << " is neither installed nor made by the build here (no localedef or no locale " \
                  "sources), and orbalis-run built without Qt takes the number format from the " \
                  "C library"

struct Outcome {
  int status = -1;
  std::string errors;  ///< standard error
};

// Each test saves a scheme in its own temporary folder, runs the real program there as a separate
// process, and judges it by exit status, standard error and output files. The tests expect status
// 0 for a completed run, 1 for a refused scheme or a removed input block, and 2 for a wrong
// command line.
class OrbalisRunTest : public ::testing::Test {
 protected:
  // Runs orbalis-run in the test folder with `arguments`, under `locale` for the number format.
  // `arguments` are separated by blanks.
  Outcome Run(const std::string& arguments, const std::string& locale = "C") {
    // Splitting at blanks means that a path containing one would arrive as two arguments; an empty
    // string passes no arguments at all.
    std::vector<std::string> words;
    std::istringstream split(arguments);
    for (std::string word; split >> word;) words.push_back(word);
#ifdef _WIN32
    // A Windows program takes its number format from the user's settings, not from LC_ALL.
    const testsupport::UserDecimalSeparator separator(locale == "C" ? L"." : L",");
#endif
    const testsupport::ProcessOutcome run = testsupport::RunProcess(
        ORBALIS_RUN_PATH, words, dir.path().string(), testsupport::LocaleEnvironment(locale));
    return Outcome{run.exitCode, run.errors};
  }

  // A failed ASSERT leaves only this function: the calling test is marked as failed but goes on.
  void Save(const Scheme& scheme, const std::string& name = "lab.skm") {
    ASSERT_EQ(files.WriteSchemeFile(scheme, dir.File(name)), "");
  }

  // Appends a block under the next number, counting from 1, and returns that number. An integrator
  // without an incoming line keeps the value given here, which is how the tests obtain constant
  // signals.
  int Add(Scheme& scheme, BlockType type, double nu) {
    const int n = scheme.BlockCount + 1;
    EXPECT_TRUE(scheme.AddBlock(n, type, false, nullptr));
    scheme.BlockAt(n).SetNU(nu);
    return n;
  }

  // Block 1 integrates the constant 1 held by block 2: its output is the time integrated so far.
  Scheme Ramp(const char* tStart, const char* tEnd, const char* compute, const char* display) {
    Scheme scheme;
    Add(scheme, BlockType::Integrator, 0.0);
    // The sign turns over on the way: with -1 here the samples of block 1 rise, as in the expected
    // 0.02, 0.03, 0.04 of ApproachingTakesFullStepsAndLandsOnTStart.
    Add(scheme, BlockType::Integrator, -1.0);
    EXPECT_TRUE(scheme.AddLine(2, 1, false));
    EXPECT_TRUE(scheme.AddWatch(1));
    // The times stay text, exactly as given, so that tests can choose comma or point and pass
    // values that do not fit a double.
    scheme.Parameters.TStart = tStart;
    scheme.Parameters.TEnd = tEnd;
    scheme.Parameters.ComputeStep = compute;
    scheme.Parameters.DisplayStep = display;
    return scheme;
  }

  // The order of these members matters: they are initialised from top to bottom, and the last two
  // are built from the ones above them.
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  Options options;
  InputFiles inputs{dialogs, options, dir.path().string(), ','};
  SchemeFiles files{dialogs, options, inputs};
};

TEST_F(OrbalisRunTest, DefaultRunWritesAHeaderAnd101Samples) {
  Scheme scheme;
  Add(scheme, BlockType::Integrator, 2.5);
  ASSERT_TRUE(scheme.AddWatch(1));
  Save(scheme);
  const Outcome outcome = Run("lab.skm");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "Сообщение: Вычисления закончены.\n");
  // A block without a name of its own is written as "№ 1", where B9 is the Windows-1251 code of
  // the number sign. The default run covers 0 to 10 at 10 samples per second, both ends included,
  // hence 101 samples.
  std::string expected = BinaryHeader("\xB9 1", 10, 0.0f);
  for (int i = 0; i < 101; ++i) expected += LeFloat(2.5f);
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")), expected);
}

TEST_F(OrbalisRunTest, ApproachingTakesFullStepsAndLandsOnTStart) {
  Save(Ramp("0,015", "0,035", "0,01", "0,01"));
  EXPECT_EQ(Run(dir.File("lab.skm")).status, 0);
  // Reaching 0.015 from 0 takes two full steps of 0.01, not one and a half, so the first sample is
  // 0.02 although the header gives 0.015 as the start. Samples for 0.025 and 0.035 follow. The
  // sums repeat the additions of the integration so that rounding agrees to the last bit.
  const std::string expected = BinaryHeader("\xB9 1", 100, 0.015f) +
                               LeFloat(static_cast<float>(0.01 + 0.01)) +
                               LeFloat(static_cast<float>(0.01 + 0.01 + 0.01)) +
                               LeFloat(static_cast<float>(0.01 + 0.01 + 0.01 + 0.01));
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")), expected);
}

TEST_F(OrbalisRunTest, TextOutputUsesTheSystemDecimalSeparator) {
  Scheme scheme;
  Add(scheme, BlockType::Integrator, -0.25);
  scheme.BlockAt(1).SetBlockName("выход");
  ASSERT_TRUE(scheme.AddWatch(1));
  scheme.Parameters.OutputFormat = FileFormat::Text;
  // One scheme mixes a point here with a comma in the next line; both must be understood in the
  // same run.
  scheme.Parameters.TEnd = "0.06";
  scheme.Parameters.DisplayStep = "0,03";
  Save(scheme);
  SKIP_WITHOUT_LOCALE("ru_RU.UTF-8");
  EXPECT_EQ(Run("lab.skm", "ru_RU.UTF-8").status, 0);
  // Only the header lines follow the locale: the samples keep a point and drop the leading zero. A
  // step of 0.03 gives the frequency 33.3333333333333, cut to 15 digits, and three samples at 0,
  // 0.03 and 0.06.
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dxt")),
            "[Init]\r\nRemark=\xE2\xFB\xF5\xEE\xE4\r\nType=0\r\nFreq=33,3333333333333\r\n"
            "StartTime=0\r\n\r\n[Data]\r\n-.25\r\n-.25\r\n-.25\r\n");
  // The run normalised its texts in memory only: the scheme file is as it was written.
  EXPECT_EQ(ReadFileBytes(dir.File("lab.skm")), SchemeFileBytes(scheme));
}

// Times stored with a comma or a point give the same run and the same files under a locale with
// either separator: the binary files the same bytes everywhere, the text files the same bytes
// under one locale (their "Freq=" and "StartTime=" lines follow its separator).
TEST_F(OrbalisRunTest, CommaAndPointGiveTheSameFilesUnderEitherLocale) {
  // Stores the same ramp with the chosen separator, runs it and returns the bytes of the output
  // file. Every call reuses the same file names, so the status check matters: after a failed run,
  // the file of an earlier call could still be lying there.
  auto files = [&](const char* stored, const std::string& locale, FileFormat format) {
    Scheme scheme = Ramp("0,015", "0,5", "0,01", "0,03");
    for (std::string* text : {&scheme.Parameters.TStart, &scheme.Parameters.TEnd,
                              &scheme.Parameters.ComputeStep, &scheme.Parameters.DisplayStep}) {
      for (char& c : *text) {
        if (c == ',') c = *stored;
      }
    }
    scheme.Parameters.OutputFormat = format;
    Save(scheme);
    EXPECT_EQ(Run("lab.skm", locale).status, 0) << stored << " " << locale;
    return ReadFileBytes(dir.File(format == FileFormat::Binary ? "lab-1.dbn" : "lab-1.dxt"));
  };
  const std::string binary = files(",", "C", FileFormat::Binary);
  // The display step does not divide the span: 0.485 / 0.03 is about 16.2. The times 0.015 to
  // 0.495 give 17 samples, and one more closes the run. This file is the reference for all later
  // comparisons, so a wrong size ends the test.
  ASSERT_EQ(binary.size(), 107u + 18 * 4);
  for (const std::string locale : {"C", "ru_RU.UTF-8"}) {
    // A missing locale leaves out only its own round, so the comparisons under "C" still take
    // place.
    if (!LocaleAvailable(locale)) continue;
    const std::string point = locale == "C" ? "." : ",";
    const std::string text = files(".", locale, FileFormat::Text);
    EXPECT_NE(text.find("Freq=33" + point + "3333333333333\r\nStartTime=0" + point + "015\r\n"),
              std::string::npos)
        << text;
    for (const char* stored : {",", "."}) {
      EXPECT_EQ(files(stored, locale, FileFormat::Binary), binary) << stored << " " << locale;
      EXPECT_EQ(files(stored, locale, FileFormat::Text), text) << stored << " " << locale;
    }
  }
  // Placed last so that the checks under "C" have already run when the test is reported as
  // skipped.
  SKIP_WITHOUT_LOCALE("ru_RU.UTF-8");
}

// An external input stored as "s.dbn" without a folder, run from another work folder: the file
// beside the scheme is read first, then the work folder's; each holds a constant of its own.
TEST_F(OrbalisRunTest, BareInputNameIsLookedForBesideTheSchemeThenInTheWorkFolder) {
  // 1001 samples at 100 Hz span 0 to 10, the same as a default scheme, so no question about
  // differing times gets into the expected messages.
  auto signal = [](float value) {
    std::string bytes = BinaryHeader("s", 100, 0.0f);
    for (int i = 0; i < 1001; ++i) bytes += LeFloat(value);
    return bytes;
  };
  std::filesystem::create_directory(testsupport::Utf8Path(dir.File("лаб")));
  const std::string scheme = dir.File("лаб/lab.skm");
  const std::string beside = dir.File("лаб/s.dbn");
  const std::string inWork = dir.File("s.dbn");
  Scheme lab;
  // Created as another type and switched afterwards, because adding an external input directly
  // would take its file from the dialogs. This way the bare name can be set by hand, even though
  // no such file exists yet.
  ASSERT_TRUE(lab.AddBlock(1, BlockType::Invertor, false, nullptr));
  lab.BlockAt(1).SetBlockType(BlockType::ExternalInput);
  lab.BlockAt(1).SetFileName("s.dbn");
  ASSERT_TRUE(lab.AddWatch(1));
  ASSERT_EQ(files.WriteSchemeFile(lab, scheme), "");
  struct Row {
    bool beside, inWork;
    float value;  ///< the samples of the file taken; 0 for none
  };
  // The third row decides the order: with both files present, the value 1 of the one beside the
  // scheme must win over the 2 in the work folder.
  for (const Row row : {Row{true, false, 1.0f}, Row{false, true, 2.0f}, Row{true, true, 1.0f},
                        Row{false, false, 0.0f}}) {
    SCOPED_TRACE(std::to_string(row.beside) + std::to_string(row.inWork));
    std::filesystem::remove(testsupport::Utf8Path(beside));
    std::filesystem::remove(testsupport::Utf8Path(inWork));
    // The previous row's output has to go as well, or it could pass for the result of this one.
    std::filesystem::remove(testsupport::Utf8Path(dir.File("лаб/lab-1.dbn")));
    if (row.beside) WriteFileBytes(beside, signal(1.0f));
    if (row.inWork) WriteFileBytes(inWork, signal(2.0f));
    // The scheme is passed with its full path while the program still runs in the temporary
    // folder, which keeps the scheme's folder and the work folder apart.
    const Outcome outcome = Run(scheme);
    if (row.value == 0.0f) {
      EXPECT_EQ(outcome.status, 1);
      // With no file found, the block is removed and the calculation still finishes, yet the
      // status is 1, so a script can notice the loss.
      EXPECT_EQ(outcome.errors, "Ошибка: Файл " + FileNameInMessage("s.dbn") +
                                    " не существует, либо имеет неправильный формат.\n"
                                    "Соответствующий блок \"№ 1\" будет удален.\n"
                                    "Сообщение: Вычисления закончены.\n");
      continue;
    }
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "Сообщение: Вычисления закончены.\n");
    const std::string written = ReadFileBytes(dir.File("лаб/lab-1.dbn"));
    ASSERT_EQ(written.size(), 107u + 101 * 4);
    // Sample 50 of 0 to 100 lies at offset 307, in the middle of the run; since each signal is
    // constant, one sample tells which file was read.
    EXPECT_EQ(written.substr(107 + 50 * 4, 4), LeFloat(row.value));
  }
}

TEST_F(OrbalisRunTest, StepPressesAddOneDisplayStepEach) {
  Save(Ramp("0", "1", "0,01", "0,1"));
  const Outcome outcome = Run("--step 3 lab.skm");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "");  // not finished yet
  // Three steps give four samples, because the one at the start time is written too: 0, 0.1, 0.2
  // and 0.3.
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")).size(), 107u + 4 * 4);

  // Ten steps reach the end, and the other forty add nothing. The file holds 11 samples rather
  // than 15, so a new run starts over instead of appending.
  const Outcome finished = Run("--step 50 lab.skm");
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.errors, "Сообщение: Вычисления закончены.\n");
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")).size(), 107u + 11 * 4);
}

TEST_F(OrbalisRunTest, RefusedRunParametersExitWithOne) {
  // 0.25 / 0.1 is 2.5, so no whole number of compute steps makes up a display step. The refusal
  // must come before the output file is created.
  Save(Ramp("0", "1", "0,1", "0,25"));
  const Outcome outcome = Run("lab.skm");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "Ошибка: Шаг t для вычислений должен быть кратен шагу t для отображения !\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("lab-1.dbn")));
}

TEST_F(OrbalisRunTest, RefusedLoadExitsWithOne) {
  WriteFileBytes(dir.File("junk.skm"), "not a scheme");
  const Outcome outcome = Run("junk.skm");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "Ошибка: Загружаемый файл " + FileNameInMessage("junk.skm") +
                                " либо не файл схемы, либо старого формата.\n"
                                "Загрузить невозможно.\n");
  // A scheme file that does not exist ends with the same status as one that cannot be read.
  EXPECT_EQ(Run("missing.skm").status, 1);
}

TEST_F(OrbalisRunTest, QuestionsAreAnsweredNoOrYes) {
  // An input of 1001 samples at 100 Hz (0 to 10 s) in a scheme that ends at 5.
  std::string signal = BinaryHeader("in", 100, 0.0f);
  for (int i = 0; i < 1001; ++i) signal += LeFloat(1.0f);
  WriteFileBytes(dir.File("in.dbn"), signal);
  Scheme scheme;
  // The scripted dialogs hand out this path when the next line adds the external input, in place
  // of a user choosing a file.
  dialogs.paths = {dir.File("in.dbn")};
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, false, &inputs));
  ASSERT_TRUE(scheme.AddWatch(1));
  scheme.Parameters.TEnd = "5";
  Save(scheme);

  // The times in the question are whole numbers without a separator, so the text is the same in
  // either number format and the test needs no skip for a missing locale.
  const std::string question =
      "Сообщение: Конечное время у блока \"in\" (= 10) и у схемы (= 5) не совпадают.\n"
      "Исправить конечное время схемы ?\n";
  // Without --yes the question is printed and counts as answered No: the scheme still ends at 5,
  // which gives 51 samples at 10 per second.
  const Outcome no = Run("lab.skm", "ru_RU.UTF-8");
  EXPECT_EQ(no.status, 0);
  EXPECT_EQ(no.errors, question + "Сообщение: Вычисления закончены.\n");
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")).size(), 107u + 51 * 4);

  // Answered Yes, the end moves to the input's 10, and the sample count grows to 101.
  const Outcome yes = Run("--yes lab.skm", "ru_RU.UTF-8");
  EXPECT_EQ(yes.status, 0);
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")).size(), 107u + 101 * 4);
}

// Runs that could never end are refused at once; `timeout` only turns a regression into a
// failure instead of a hung test.
TEST_F(OrbalisRunTest, ATimeThatCannotAdvanceIsRefusedAtOnce) {
  // Near 1e16 neighbouring doubles are 2 apart, so adding 0.01 gives back the same time and a loop
  // waiting for the end would never finish.
  Save(Ramp("1e16", "1e16", "0,01", "0,1"));
  const Outcome outcome = Run("lab.skm");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "Ошибка: Шаг t для вычислений слишком мал: время не дойдёт до конечного значения !\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("lab-1.dbn")));

  // An input starting at 1e30 moves the scheme's start there when the questions are answered Yes.
  std::string signal = BinaryHeader("far", 100, 1e30f);
  for (int i = 0; i < 10; ++i) signal += LeFloat(1.0f);
  WriteFileBytes(dir.File("far.dbn"), signal);
  Scheme scheme;
  dialogs.paths = {dir.File("far.dbn")};
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, false, &inputs));
  ASSERT_TRUE(scheme.AddWatch(1));
  Save(scheme, "far.skm");
  // The saved scheme itself has ordinary times; the impossible start appears only once the
  // questions are answered. The check therefore has to cover the corrected times, not just the
  // stored ones. The message is searched for, not compared whole, because the questions are
  // printed as well.
  const Outcome far = Run("--yes far.skm");
  EXPECT_EQ(far.status, 1);
  EXPECT_NE(far.errors.find("Ошибка: Шаг t для вычислений слишком мал: время не дойдёт до "
                            "конечного значения !\n"),
            std::string::npos)
      << far.errors;
  EXPECT_FALSE(std::filesystem::exists(dir.File("far-1.dbn")));
}

TEST_F(OrbalisRunTest, ATimeBeyondTheDoubleRangeIsAWrongValue) {
  // The largest double is about 1.8e308, so 1e400 cannot be converted. It has to be reported as a
  // wrong value, quoting the stored text, and not as a time that cannot advance.
  Save(Ramp("0", "1e400", "0,01", "0,1"));
  const Outcome outcome = Run("lab.skm");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "Ошибка: Неправильное значение t конечное (= 1e400): число вне диапазона !\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("lab-1.dbn")));
}

TEST_F(OrbalisRunTest, MissingInputIsRemovedAndTheSettingsFileIsRead) {
  // This message is off by default, so its appearance in the output proves that the program read
  // Orbalis.dat from its work folder.
  options.MsgOpenSave = true;
  ASSERT_EQ(SaveOptions(dir.path().string(), options), "");
  Scheme scheme;
  Add(scheme, BlockType::Integrator, 1.0);
  ASSERT_TRUE(scheme.AddBlock(2, BlockType::Integrator, false, nullptr));
  scheme.BlockAt(2).SetBlockType(BlockType::ExternalInput);
  scheme.BlockAt(2).SetBlockName("пропал");
  scheme.BlockAt(2).SetFileName(dir.File("gone.dbn"));
  ASSERT_TRUE(scheme.AddWatch(1));
  Save(scheme);

  const Outcome outcome = Run("lab.skm");
  EXPECT_EQ(outcome.status, 1) << "a removed input block is a failure";
  // The order is part of the check: first the load message, then the removal of the block, then
  // the end of the calculation.
  EXPECT_EQ(outcome.errors, "Восстановление схемы из файла: Файл " + FileNameInMessage("lab") +
                                " успешно загружен.\n"
                                "Ошибка: Файл " +
                                FileNameInMessage(dir.File("gone.dbn")) +
                                " не существует, либо имеет неправильный формат.\n"
                                "Соответствующий блок \"пропал\" будет удален.\n"
                                "Сообщение: Вычисления закончены.\n");
  // Losing block 2 does not disturb the watch on block 1, which still gets its full 101 samples.
  EXPECT_EQ(ReadFileBytes(dir.File("lab-1.dbn")).size(), 107u + 101 * 4);
}

struct UsageCase {
  const char* name;
  const char* arguments;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class OrbalisRunUsage : public OrbalisRunTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(OrbalisRunUsage, ExitsWithTwo) {
  // The scheme saved here is valid, so only the arguments can be the reason for the refusal, and
  // the missing output file shows that no calculation was started.
  Save(Ramp("0", "1", "0,01", "0,1"));
  const Outcome outcome = Run(GetParam().arguments);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.errors.find("usage: orbalis-run [--yes] [--step N] [--picture FILE] SCHEME"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("lab-1.dbn")));
}

// "2x" must be refused as a whole, not read as 2, and a step count of zero is an error rather than
// a run without steps. The last row repeats a valid name, so the number of schemes is what is
// wrong.
INSTANTIATE_TEST_SUITE_P(Arguments, OrbalisRunUsage,
                         ::testing::Values(UsageCase{"Nothing", ""},
                                           UsageCase{"StepWithoutCount", "lab.skm --step"},
                                           UsageCase{"StepZero", "--step 0 lab.skm"},
                                           UsageCase{"StepNotANumber", "--step 2x lab.skm"},
                                           UsageCase{"UnknownOption", "--fast lab.skm"},
                                           UsageCase{"TwoSchemes", "lab.skm lab.skm"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orbalis
