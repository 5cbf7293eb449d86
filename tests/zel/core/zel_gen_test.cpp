// zel-gen as a script runs it: exit codes, what it prints on standard error and the files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/system_locale.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LeFloat;
using testsupport::ReadFileBytes;

// The tests expect exit codes 0, 1 and 2, so the -1 set here cannot be taken for a result of the
// program.
struct Outcome {
  int exitCode = -1;
  std::string errors;  ///< standard error
};

class ZelGenTest : public ::testing::Test {
 protected:
  // Each element of args is one argument of the program, so "t t" reaches it as a single formula
  // with a space in it.
  Outcome Run(const std::vector<std::string>& args) {
    const testsupport::ProcessOutcome run = testsupport::RunProcess(ZEL_GEN_PATH, args);
    return Outcome{run.exitCode, run.errors};
  }

  // Google Test builds a new fixture for each test, so output names may repeat between tests
  // without meeting an older file.
  testsupport::TempDir dir;
};

// At 100 Hz from 0 to 1 with both ends counted there are 101 samples of 4 bytes, 404 in all,
// behind a header of 107 bytes.
TEST_F(ZelGenTest, DefaultsGive101SamplesAndDone) {
  const std::string out = dir.File("sine.dbn");
  const Outcome outcome = Run({"Cos(t)+Sin(2*t)", out});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.errors, "Done\n");
  EXPECT_EQ(ReadFileBytes(out).size(), 107u + 404u);
}

// Time is accumulated in single precision. Ten additions of 0.1 give about 1.0000001, which is
// past the end time 1, so the samples run from 0 to 0.9: ten of them, 40 bytes.
TEST_F(ZelGenTest, TenHertzGivesTenSamples) {
  const std::string out = dir.File("t.dbn");
  EXPECT_EQ(Run({"--freq", "10", "t", out}).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(out).size(), 107u + 40u);
}

// The formula 2/t cannot be computed at t = 0, the first point, so the answer to a failed point
// decides all that follows.
TEST_F(ZelGenTest, FailedPointsFollowTheChosenAnswer) {
  const std::string skipped = dir.File("skip.dbn");
  const Outcome skip = Run({"--on-error", "skip", "2/t", skipped});
  EXPECT_EQ(skip.exitCode, 0);
  EXPECT_EQ(skip.errors, "Произошло деление на 0\nDone\n");
  // The two samples right after the header: 0 is written in place of the failed point, then 2/0.01
  // = 200.
  EXPECT_EQ(ReadFileBytes(skipped).substr(107, 8), LeFloat(0) + LeFloat(200));

  const std::string stopped = dir.File("stop.dbn");
  // Without --on-error the run stops at the failed point: no "Done", exit code 1, and a file that
  // holds the header alone.
  const Outcome stop = Run({"2/t", stopped});
  EXPECT_EQ(stop.exitCode, 1);
  EXPECT_EQ(stop.errors, "Произошло деление на 0\n");
  EXPECT_EQ(ReadFileBytes(stopped).size(), 107u);

  const std::string all = dir.File("all.dbn");
  // With skip-all the message is expected once for the whole run, and the run still ends with
  // "Done".
  const Outcome skipAll = Run({"--on-error", "skip-all", "--end", "2", "1/(t-1)+1/t", all});
  EXPECT_EQ(skipAll.exitCode, 0);
  EXPECT_EQ(skipAll.errors, "Произошло деление на 0\nDone\n");
}

// Two seconds at 20000 Hz make about 40000 samples, enough to need several blocks; a block lost,
// repeated or out of place would change the bytes.
TEST_F(ZelGenTest, ManyBlocksAreWrittenInOrder) {
  const std::string out = dir.File("long.dbn");
  ASSERT_EQ(Run({"--freq", "20000", "--end", "2", "t", out}).exitCode, 0);
  std::string expected;
  // The times are summed in float just as the program sums them. Computing i / 20000 instead would
  // round differently at some points, and the byte comparison would fail.
  for (float t = 0.0f; t <= 2.0f; t = t + 1.0f / 20000.0f) expected += LeFloat(t);
  // Guards the test itself: the data must be longer than twice 16383 samples, 131064 bytes, or the
  // order of blocks would hardly be tried.
  EXPECT_GT(expected.size(), 2u * 16383u * 4u);
  EXPECT_EQ(ReadFileBytes(out).substr(107), expected);
}

TEST_F(ZelGenTest, TwoVariablesInTheTextLayout) {
  const std::string out = dir.File("pair.dxt");
  // "--" ends the options, so "-(t)" after it is a formula, while "-t" is taken as the value of
  // --y. At 2 Hz from 1 to 2 the times are 1, 1.5 and 2, which gives three lines of two equal
  // values.
  const Outcome outcome = Run({"--text", "--y", "-t", "--remark", "Круг", "--freq", "2", "--start",
                               "1", "--end", "2", "--", "-(t)", out});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(out), "[Init]\r\nRemark=\xca\xf0\xf3\xe3" + std::string(17, ' ') +
                                    "\r\nFunctionX=-(t)" + std::string(37, ' ') +
                                    "\r\nFunctionY=-t" + std::string(39, ' ') +
                                    "\r\nType= 1\r\nFreq= 2\r\nStartTime= 1\r\n\r\n[data]\r\n"
                                    "-1,-1\r\n-1.5,-1.5\r\n-2,-2\r\n");
}

// --freq, --start and --end take "," and "." alike on a system with either separator, and give
// the same file; a time that is no number is refused, never read as 0.
TEST_F(ZelGenTest, ACommaAndAPointGiveTheSameFileWhateverTheSystemSeparator) {
  // Holds the bytes of the first run; the three later combinations of locale and separator must
  // match them.
  std::string first;
  for (const char* name : {testsupport::kPointLocale, testsupport::kCommaLocale}) {
    const testsupport::SystemLocale locale(name);
    ASSERT_TRUE(locale.ok()) << name;
    testsupport::ProcessOptions options;
    // The program is a separate process, so it learns the locale from the environment it is given,
    // not from the one set in this test.
    options.environment = testsupport::LocaleEnvironment(name);
    for (const char* separator : {",", "."}) {
      // Swaps the point for the separator under test: "0.5" becomes "0,5" for a comma and stays as
      // it is for a point.
      auto typed = [separator](std::string text) {
        for (char& c : text) {
          if (c == '.') c = *separator;
        }
        return text;
      };
      const std::string out = dir.File("t.dxt");
      const testsupport::ProcessOutcome run = testsupport::RunProcess(
          ZEL_GEN_PATH,
          {"--freq", typed("4.0"), "--start", typed("0.5"), "--end", typed("1.5"), "2*t", out},
          options);
      EXPECT_EQ(run.exitCode, 0) << name << " " << separator << ": " << run.errors;
      const std::string bytes = ReadFileBytes(out);
      // The step 1/4 is exact in binary, so the times 0.5, 0.75, 1, 1.25 and 1.5 include the end,
      // and 2*t gives 1 to 3 in halves. Numbers below 1 are written without the leading zero.
      EXPECT_NE(bytes.find("StartTime= .5\r\n\r\n[data]\r\n 1\r\n 1.5\r\n 2\r\n 2.5\r\n 3\r\n"),
                std::string::npos)
          << name << " " << separator << ": " << bytes;
      if (first.empty()) first = bytes;
      EXPECT_EQ(bytes, first) << name << " " << separator;
    }
    // "1,5x" starts with a valid number, so this shows that the whole text must be a number, and
    // that the refusal comes before the output file is created.
    const testsupport::ProcessOutcome junk =
        testsupport::RunProcess(ZEL_GEN_PATH, {"--end", "1,5x", "t", dir.File("j.dbn")}, options);
    EXPECT_EQ(junk.exitCode, 1) << name;
    EXPECT_EQ(junk.errors, "Требуется числовое значение в поле \"Конечное время\"\n") << name;
    EXPECT_FALSE(std::filesystem::exists(dir.File("j.dbn"))) << name;
  }
}

TEST_F(ZelGenTest, RefusalsExitOneAndUsageErrorsTwo) {
  const std::string out = dir.File("x.dbn");
  // "-1" is consumed as the value of --start, so it is refused as a start time with code 1 and not
  // as an unknown option with code 2.
  const Outcome refused = Run({"--start", "-1", "t", out});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.errors, "Требуется числовое значение в поле \"Начальное время\"\n");
  const Outcome rejected = Run({"t t", out});
  EXPECT_EQ(rejected.exitCode, 1);
  EXPECT_EQ(rejected.errors, "Mistake code  9\n");

  // In order: nothing at all, no output name, one name too many, an unknown option, an unknown
  // answer, an option without its value, and a formula that begins with "-" but has no "--" before
  // it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"t"},
                                               {"t", out, "extra"},
                                               {"--bogus", "t", out},
                                               {"--on-error", "ignore", "t", out},
                                               {"t", out, "--freq"},
                                               {"-t", out}}) {
    const Outcome usage = Run(args);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.errors.rfind("usage: zel-gen", 0), 0u) << usage.errors;
  }
}

TEST_F(ZelGenTest, TheLayoutFollowsTheExtensionUnlessAFlagSays) {
  struct Case {
    std::vector<std::string> flags;
    const char* name;
    int exitCode;
    bool text;  ///< the file holds the text layout
  };
  // A flag settles the layout for a neutral extension such as .dat, but one that contradicts .dbn
  // or .dxt is a usage error, as are both flags together. In the rows with code 2 the last field
  // is not looked at.
  for (const Case& c : std::vector<Case>{{{}, "a.dxt", 0, true},
                                         {{}, "b.DBN", 0, false},
                                         {{}, "c.dat", 0, false},
                                         {{}, "d", 0, false},
                                         {{"--text"}, "e.dat", 0, true},
                                         {{"--text"}, "f.dxt", 0, true},
                                         {{"--binary"}, "g.dbn", 0, false},
                                         {{"--binary"}, "h.dxt", 2, false},
                                         {{"--text"}, "i.dbn", 2, false},
                                         {{"--text", "--binary"}, "j.dat", 2, false}}) {
    std::vector<std::string> args = c.flags;
    const std::string out = dir.File(c.name);
    // The flags must come before the formula and the output name; an end time of 0.05 keeps the
    // runs short.
    args.insert(args.end(), {"--end", "0.05", "t", out});
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << ": " << outcome.errors;
    if (c.exitCode == 2) {
      EXPECT_NE(outcome.errors.find("usage: zel-gen"), std::string::npos) << c.name;
      EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    } else {
      EXPECT_EQ(ReadFileBytes(out).rfind("[Init]", 0) == 0, c.text) << c.name;
    }
  }
}

TEST_F(ZelGenTest, AFormulaTooDeepForTheStacksIsRefusedBeforeTheFileIsTouched) {
  const std::string out = dir.File("keep.dbn");
  // Leaves a finished file under the name the refused runs will use, so that truncating or
  // rewriting it would show.
  ASSERT_EQ(Run({"--end", "10", "Sin(t)", out}).exitCode, 0);
  const std::string earlier = ReadFileBytes(out);
  const std::string deep = std::string(200, '(') + "t" + std::string(200, ')');
  // Even skip-all does not get past this: the depth is refused for the formula as a whole, not
  // handled as a failed point.
  for (const char* answer : {"stop", "skip-all"}) {
    const Outcome outcome = Run({"--on-error", answer, deep, out});
    EXPECT_EQ(outcome.exitCode, 1) << answer;
    EXPECT_EQ(outcome.errors,
              "Формула слишком сложна: больше 128 незавершённых операций или значений\n")
        << answer;
    EXPECT_EQ(ReadFileBytes(out), earlier) << answer;
  }
  // 127 pending brackets and the frame still fit.
  const std::string fits = std::string(126, '(') + "t" + std::string(126, ')');
  // This run replaces keep.dbn, so it has to follow the comparisons with the earlier bytes.
  EXPECT_EQ(Run({"--end", "0.05", fits, out}).exitCode, 0);
}

}  // namespace
