/*
 * Checks how signal files, binary and text, become the samples of a TFunction. Most tests write
 * bytes made for the case into a temporary folder, load them through the fixture and look at four
 * results: the return value, the stored header and samples, the messages, and the progress values.
 * Loading can succeed and still leave a message, so the two are checked apart. Two tests with
 * random files work out the expected samples by a plain rule of their own and compare bit for bit.
 * The last ones cover files that cannot be opened, the decimal sign under other locales, and the
 * paths named in messages.
 */
#include "vizor/store/load_signal_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "signal/number_text.h"
#include "signal/oscilloscope_reader.h"
#include "tests/support/plain_lines.h"
#include "tests/support/recording_errors.h"
#include "tests/support/temp_dir.h"
#include "tests/vizor/store/signal_bytes.h"

namespace {

using testsupport::BinaryHeader;
using testsupport::LeFloat;
using testsupport::RecordingErrors;
using testsupport::RecordingProgress;
using testsupport::Singles;
using testsupport::WriteFileBytes;

// The fixture has the same name as the function under test, so calls to the function are written
// vizor::LoadSignalFile; the bare name would mean this class here.
class LoadSignalFile : public ::testing::Test {
 protected:
  // Keeps the full path in `path_`, which the tests need to build the expected messages.
  // `function_` and `errors_` are not reset, so a second Load in one test adds to the messages of
  // the first.
  bool Load(const std::string& name, const std::string& bytes) {
    path_ = dir_.File(name);
    WriteFileBytes(path_, bytes);
    return vizor::LoadSignalFile(function_, path_, &progress_, errors_);
  }

  testsupport::TempDir dir_;
  std::string path_;
  vizor::TFunction function_;
  RecordingErrors errors_;
  RecordingProgress progress_;
};

TEST_F(LoadSignalFile, BinaryGeneratorSignalKeepsItsHeaderAndGetsItsTimes) {
  std::vector<float> values;
  for (int i = 0; i <= 100; ++i) values.push_back(0.5f * i);
  ASSERT_TRUE(Load("sine.dbn", BinaryHeader("SINE", "Sin(t)", 100, 0, 0.0f) + Singles(values)));
  EXPECT_EQ(function_.Remark, "SINE                ");  // trailing blanks kept
  // Header texts of a binary file stay at their full width: 6 characters and 34 blanks make 40.
  // Text files differ, their blanks are trimmed.
  EXPECT_EQ(function_.FunctionX, "Sin(t)" + std::string(34, ' '));
  EXPECT_EQ(function_.FunctionY, std::string(40, ' '));
  EXPECT_EQ(function_.Freq, 100);
  EXPECT_FALSE(function_.TwoVariable);
  ASSERT_EQ(function_.Count(), 101);
  for (int i = 0; i <= 100; ++i) {
    // The file holds only Y here. X comes from the sample's index, worked out in double and then
    // narrowed, so sample 100 at 100 Hz is exactly 1.
    EXPECT_EQ(function_.Sample(i).X, static_cast<float>(i / 100.0)) << i;
    EXPECT_EQ(function_.Sample(i).Y, 0.5f * i) << i;
  }
  EXPECT_EQ(function_.Sample(100).X, 1.0f);
  EXPECT_TRUE(errors_.messages.empty());
  EXPECT_TRUE(progress_.values.empty());  // binary files show no progress
}

// The file's size tells the two layouts apart. 117 - 107 = 10 is no multiple of 4, so the header
// is the short one of 103 + 2 bytes, and the 12 bytes left are three singles. At 2 Hz from -2 the
// times are -2, -1.5 and -1.
TEST_F(LoadSignalFile, ShortHeaderLayoutTakesAWholeSecondsStartTime) {
  // 103 header bytes, StartTime -2 as 16 bits, three samples: 117 bytes, not 107 + 4k.
  const std::string header = BinaryHeader("OLD", "", 2, 0, 0.0f).substr(0, 103);
  ASSERT_TRUE(Load("old.dbn", header + testsupport::Le16(-2) + Singles({1, 2, 3})));
  ASSERT_EQ(function_.Count(), 3);
  EXPECT_EQ(function_.StartTime, -2.0f);
  EXPECT_EQ(function_.Sample(0).X, -2.0f);
  EXPECT_EQ(function_.Sample(1).X, -1.5f);
  EXPECT_EQ(function_.Sample(2).Y, 3.0f);
  EXPECT_TRUE(errors_.messages.empty());
}

// A header alone is a valid file in both layouts, 107 bytes and 105, and gives a start time but no
// samples. The second load also shows that the progress may be null.
TEST_F(LoadSignalFile, HeaderOnlyFilesLoadWithoutSamples) {
  ASSERT_TRUE(Load("empty.dbn", BinaryHeader("E", "", 10, 0, 1.5f)));
  EXPECT_EQ(function_.Count(), 0);
  EXPECT_EQ(function_.StartTime, 1.5f);
  vizor::TFunction shortOne;
  const std::string path = dir_.File("short.dbn");
  WriteFileBytes(path, BinaryHeader("E", "", 10, 0, 0.0f).substr(0, 103) + testsupport::Le16(7));
  ASSERT_TRUE(vizor::LoadSignalFile(shortOne, path, nullptr, errors_));
  EXPECT_EQ(shortOne.Count(), 0);
  EXPECT_EQ(shortOne.StartTime, 7.0f);
  EXPECT_TRUE(errors_.messages.empty());
}

// A pair takes 8 bytes, so the last 4 cannot be stored. The load still returns true and keeps the
// whole pair; the message is the one sign of the loss.
TEST_F(LoadSignalFile, AnIncompleteSampleIsReportedAndLoadingGoesOn) {
  // A pair signal: one whole pair and 4 more bytes (size 119 = 107 + 12, the full layout).
  ASSERT_TRUE(Load("pairs.dbn", BinaryHeader("P", "", 1, 1, 0.0f) + Singles({3, 4, 5})));
  EXPECT_TRUE(function_.TwoVariable);
  ASSERT_EQ(function_.Count(), 1);
  EXPECT_EQ(function_.Sample(0).X, 3.0f);
  EXPECT_EQ(function_.Sample(0).Y, 4.0f);
  EXPECT_EQ(errors_.messages,
            std::vector<std::string>{"Какая то ошибка при чтении файла " + path_});
}

TEST_F(LoadSignalFile, MoreThan1048576SamplesKeepsTheFirstAndSaysSo) {
  // Three samples more than the store takes. They are zeros but for marks at the first index, the
  // last one kept and the first one dropped; each mark is its own index, so Y = 1048575 at the end
  // proves that the front of the file was kept, not its tail.
  std::string samples(static_cast<std::size_t>(vizor::kMaxSamples + 3) * 4, '\0');
  for (int i : {0, vizor::kMaxSamples - 1, vizor::kMaxSamples}) {
    const std::string v = LeFloat(static_cast<float>(i));
    samples.replace(static_cast<std::size_t>(i) * 4, 4, v);
  }
  ASSERT_TRUE(Load("big.dbn", BinaryHeader("BIG", "", 1000, 0, 0.0f) + samples));
  EXPECT_EQ(function_.Count(), 1048576);
  EXPECT_EQ(function_.Sample(1048575).Y, 1048575.0f);
  EXPECT_EQ(errors_.messages, std::vector<std::string>{vizor::TooManySamplesMessage(path_)});
  EXPECT_NE(errors_.messages[0].find("1048576"), std::string::npos);
}

// Binary one-variable files of random lengths around the batch and block sizes, with random
// frequencies (0 among them) and start times (huge, tiny, negative, infinite, not a number):
// every stored sample is the literal rule's, X = Count / Freq + StartTime worked out in double
// and held within the single range, Y the value read, bit for bit; and the boxes of every chunk
// and of its quarters hold exactly the extremes of their samples.
TEST_F(LoadSignalFile, BinaryTimesAreTheLiteralFormulaAcrossBlocksAndBatches) {
  // The seed is fixed, so a failure comes back on the next run with the same round and sample
  // numbers.
  std::mt19937 random(107);
  const int lengths[] = {1, 2, 3, 63, 64, 65, 1023, 1024, 1025, 2047, 2049, 3001, 5000};
  const float starts[] = {0.0f, -0.0f, 0.1f, -123.456f, 1e30f, -3e38f, 1e-40f, INFINITY, NAN};
  for (int round = 0; round < 60; ++round) {
    const int count = lengths[random() % std::size(lengths)];
    const int freq = round % 7 == 0 ? 0 : static_cast<int>(random() % 65536);
    // Each third round takes a start from the list of extremes; the others scale a number between
    // -1000000 and 999999 by a power of two from -20 to 19.
    const float start = round % 3 == 0 ? starts[random() % std::size(starts)]
                                       : std::ldexp(static_cast<float>(random() % 2000000) - 1e6f,
                                                    static_cast<int>(random() % 40) - 20);
    std::vector<float> values(count);
    for (float& v : values) {
      // Random bits give NaNs and infinities as well as plain numbers. A NaN is not equal even to
      // itself, so the samples are compared with memcmp.
      std::uint32_t bits = static_cast<std::uint32_t>(random());
      std::memcpy(&v, &bits, 4);
    }
    vizor::TFunction function;
    const std::string path = dir_.File("random.dbn");
    WriteFileBytes(path, BinaryHeader("R", "", freq, 0, start) + Singles(values));
    ASSERT_TRUE(vizor::LoadSignalFile(function, path, nullptr, errors_));
    ASSERT_EQ(function.Count(), count);
    for (int i = 0; i < count; ++i) {
      const double offset = freq == 0 ? static_cast<double>(i) : static_cast<double>(i) / freq;
      const double t = offset + static_cast<double>(start);
      // An infinite start is held at FLT_MAX for the whole signal. With a NaN start both
      // comparisons are false, so the NaN passes through to X.
      const float x = t > FLT_MAX ? FLT_MAX : (t < -FLT_MAX ? -FLT_MAX : static_cast<float>(t));
      const vizor::TSample& s = function.Sample(i);
      ASSERT_EQ(std::memcmp(&s.X, &x, 4), 0) << "round " << round << " sample " << i;
      ASSERT_EQ(std::memcmp(&s.Y, &values[i], 4), 0) << "round " << round << " sample " << i;
    }
    // The boxes of every chunk held whole and of its quarters: the literal extremes.
    auto expectBox = [&](const vizor::SampleBox& box, int first, int n, const char* what) {
      // The expected box is built axis by axis: a NaN in Y sets the flag and is left out of the Y
      // extremes, but the X of that sample still counts. An axis with nothing but NaNs keeps the
      // starting values, +infinity as minimum and -infinity as maximum. An ASSERT in here ends the
      // lambda, not the test.
      bool nan = false;
      float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
      for (int i = first; i < first + n; ++i) {
        const vizor::TSample& s = function.Sample(i);
        nan = nan || std::isnan(s.X) || std::isnan(s.Y);
        if (!std::isnan(s.X)) minX = std::min(minX, s.X), maxX = std::max(maxX, s.X);
        if (!std::isnan(s.Y)) minY = std::min(minY, s.Y), maxY = std::max(maxY, s.Y);
      }
      ASSERT_EQ(box.NaN, nan) << "round " << round << " " << what << " at " << first;
      ASSERT_EQ(box.MinX, minX);
      ASSERT_EQ(box.MaxX, maxX);
      ASSERT_EQ(box.MinY, minY);
      ASSERT_EQ(box.MaxY, maxY);
      // Eight bytes are both coordinates of the last sample, compared as bits because either may
      // be NaN.
      ASSERT_EQ(std::memcmp(&box.Last, &function.Sample(first + n - 1), 8), 0);
    };
    // The integer division leaves out a last chunk that is not full, and a signal shorter than one
    // chunk has no box to check. Chunk c covers the quarters 4c to 4c + 3.
    for (int c = 0; c < count / vizor::kChunkSize; ++c) {
      expectBox(function.ChunkBox(c), c * vizor::kChunkSize, vizor::kChunkSize, "chunk");
      for (int q = 4 * c; q < 4 * c + 4; ++q) {
        expectBox(function.QuarterBox(q), q * vizor::kQuarterSize, vizor::kQuarterSize, "quarter");
      }
    }
  }
  EXPECT_TRUE(errors_.messages.empty());
}

// A frequency of 0 would divide by zero, so the index itself serves as the offset: 10, 11, 12. The
// stored Freq stays 0.
TEST_F(LoadSignalFile, FreqZeroSpacesSamplesAsAtOneHertz) {
  ASSERT_TRUE(Load("zero.dbn", BinaryHeader("Z", "", 0, 0, 10.0f) + Singles({5, 6, 7})));
  EXPECT_EQ(function_.Freq, 0);
  ASSERT_EQ(function_.Count(), 3);
  EXPECT_EQ(function_.Sample(0).X, 10.0f);
  EXPECT_EQ(function_.Sample(2).X, 12.0f);
}

TEST_F(LoadSignalFile, TextFileSkipsLinesThatAreNotSamples) {
  const std::string text =
      "junk before the header\r\n[Init]\r\nRemark= my sig \r\nFunctionX=sin(t)\r\nFunctionY=\r\n"
      "Type= 0\r\nFreq=33,3333\r\nStartTime=0,25\r\n\r\n[data]\r\n"
      "1.5\r\n  1.5\r\n1.5 \r\n1,5\r\n\r\n-.25\r\n2E+1\r\nabc\r\n";
  // Four lines are samples: "1.5", "  1.5", "-.25" and "2E+1". Blanks in front are allowed, but
  // the blank after "1.5 " and the comma in "1,5" rule those lines out. In the header the comma
  // does count as a decimal sign: StartTime=0,25 gives 0.25, and Freq=33,3333 is cut to 33.
  ASSERT_TRUE(Load("t.dxt", text));
  EXPECT_EQ(function_.Remark, "MY SIG");
  EXPECT_EQ(function_.FunctionX, "SIN(T)");
  EXPECT_EQ(function_.FunctionY, "");
  EXPECT_EQ(function_.Freq, 33);
  EXPECT_EQ(function_.StartTime, 0.25f);
  ASSERT_EQ(function_.Count(), 4);
  EXPECT_EQ(function_.Sample(0).Y, 1.5f);
  EXPECT_EQ(function_.Sample(1).Y, 1.5f);
  EXPECT_EQ(function_.Sample(2).Y, -0.25f);
  EXPECT_EQ(function_.Sample(3).Y, 20.0f);
  // Lines passed over take up no time: "2E+1" is the fourth sample and gets index 3, whatever
  // stood between.
  EXPECT_EQ(function_.Sample(3).X, static_cast<float>(3.0 / 33 + 0.25));
  EXPECT_TRUE(errors_.messages.empty());
}

// In "1,2,3" the split leaves "1" and "2,3", which is no number, and "7" has no comma, so both
// lines are passed over. The times are the file's own X values, not worked out from Freq.
TEST_F(LoadSignalFile, TextPairsSplitAtTheFirstComma) {
  ASSERT_TRUE(
      Load("xy.dxt", "[INIT]\r\nType=f(x,y)\r\n[DATA]\r\n .5, 1.5\r\n-1,-.25\r\n1,2,3\r\n7\r\n"));
  EXPECT_TRUE(function_.TwoVariable);
  ASSERT_EQ(function_.Count(), 2);
  EXPECT_EQ(function_.Sample(0).X, 0.5f);
  EXPECT_EQ(function_.Sample(0).Y, 1.5f);
  EXPECT_EQ(function_.Sample(1).X, -1.0f);
  EXPECT_EQ(function_.Sample(1).Y, -0.25f);
}

// The file has 27 + 500 * 10 = 5027 bytes, so one percent is 50 bytes and the first value shown is
// 5, at 257 bytes read.
TEST_F(LoadSignalFile, TextProgressGrowsInStepsOfMoreThanFourAndEndsAtZero) {
  std::string text = "[Init]\r\nFreq=10\r\n\r\n[Data]\r\n";
  for (int i = 0; i < 500; ++i) text += " .841471\r\n";
  ASSERT_TRUE(Load("long.dxt", text));
  EXPECT_EQ(function_.Count(), 500);
  ASSERT_GE(progress_.values.size(), 3u);
  EXPECT_EQ(progress_.values.back(), 0);
  int last = 0;
  // Stops before the last value, the closing 0, which would break the rule that each value is
  // above the one before.
  for (std::size_t i = 0; i + 1 < progress_.values.size(); ++i) {
    EXPECT_GT(progress_.values[i], last + 4);
    EXPECT_LE(progress_.values[i], 100);
    last = progress_.values[i];
  }
  EXPECT_GE(last, 95);
}

// Text files of random sample lines (the common form, exponents, spaces, junk, empty lines, all
// three line ends), over a megabyte, with random frequencies and start times: the store holds
// exactly the samples of a plain line-by-line reading, X by the literal formula and Y by
// ParseOscilloscopeReal, bit for bit, and the bar shows exactly the percentages of the rule
// (bytes read, each line's length plus 2, over size div 100; shown when more than 4 above the
// last shown), then 0.
TEST_F(LoadSignalFile, TextSamplesAndProgressAreThoseOfALineByLineReading) {
  std::mt19937 random(1251);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // CRLF stands three times so that it is picked in three cases of five.
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  for (int round = 0; round < 3; ++round) {
    const int freq = round == 0 ? 0 : 1 + pick(32767);
    const float start = round == 2 ? -1234.5f : 0.25f * pick(100);
    std::string text = "[Init]\r\nFreq=" + std::to_string(freq) +
                       "\r\nStartTime=" + std::to_string(start) + "\r\n\r\n[Data]\r\n";
    // Odd lines often, or seldom, so that runs of common lines fill whole batches.
    const int odd = round == 0 ? 40 : 4000;
    // 3 << 19 is 1572864 bytes.
    while (text.size() < (3u << 19)) {
      std::string line;
      // Four of the `odd` outcomes are special lines: one line in ten in round 0, one in a
      // thousand later. Of these "1,5" and " 7 " are no samples, while "  -1.25E-3" is one.
      switch (pick(odd)) {
        case 0:
          break;  // empty
        case 1:
          line = "1,5";
          break;
        case 2:
          line = "  -1.25E-3";
          break;
        case 3:
          line = " 7 ";
          break;
        default:
          line = signalfile::NumberText(
              static_cast<float>(std::ldexp(pick(2000001) - 1000000, pick(20) - 20)));
          break;
      }
      text += line + ends[pick(5)];
    }
    // The plain reading.
    std::vector<float> values;
    std::vector<int> shown;
    // The expected samples are read back from the finished text, not collected while it is made,
    // because line ends can join: a line ended by "\r" before an empty one ended by "\n" leaves a
    // single "\r\n".
    const auto size = static_cast<std::int64_t>(text.size());
    const std::int64_t step = size / 100;
    std::int64_t read = 0;
    std::int64_t last = 0;
    bool data = false;
    for (const std::string_view line : testsupport::PlainLines(text)) {
      // Two bytes are counted for each line end, even for a lone "\n" or "\r", so `read` can run
      // past the file's size. That is why the value shown is held at 100, while `last` keeps the
      // unlimited one for the next comparison.
      read += static_cast<std::int64_t>(line.size()) + 2;
      // An empty line adds its bytes but shows nothing; a percentage reached there appears with
      // the next line that has text.
      if (line.empty()) continue;
      float value = 0.0f;
      if (data && signalfile::ParseOscilloscopeReal(line, value)) values.push_back(value);
      // Set after the parsing step, so reading starts with the line below the section name.
      if (line == "[Data]") data = true;
      // With a step of 15728 bytes the first value, 5, is due once 78640 bytes are counted.
      if (step > 0 && read / step > last + 4) {
        last = read / step;
        shown.push_back(static_cast<int>(std::min<std::int64_t>(last, 100)));
      }
    }
    shown.push_back(0);

    vizor::TFunction function;
    RecordingProgress progress;
    const std::string path = dir_.File("random.dxt");
    WriteFileBytes(path, text);
    ASSERT_TRUE(vizor::LoadSignalFile(function, path, &progress, errors_));
    ASSERT_EQ(function.Count(), static_cast<std::int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double offset = freq == 0 ? static_cast<double>(i) : static_cast<double>(i) / freq;
      // Uses the start time as the loader stored it, so this line checks the formula and not the
      // reading of the header text.
      const auto x = static_cast<float>(offset + static_cast<double>(function.StartTime));
      const vizor::TSample& s = function.Sample(static_cast<std::int32_t>(i));
      ASSERT_EQ(std::memcmp(&s.X, &x, 4), 0) << "round " << round << " sample " << i;
      ASSERT_EQ(std::memcmp(&s.Y, &values[i], 4), 0) << "round " << round << " sample " << i;
    }
    EXPECT_EQ(progress.values, shown) << "round " << round;
  }
  EXPECT_TRUE(errors_.messages.empty());
}

// The file has 22 bytes, so a hundredth of it is 0 in whole numbers. No percentage can be worked
// out from that, and the closing 0 alone is sent.
TEST_F(LoadSignalFile, ShortTextFileShowsOnlyTheFinalZero) {
  ASSERT_TRUE(Load("tiny.dxt", "[Init]\r\n[Data]\r\n1\r\n2\r\n"));
  EXPECT_EQ(function_.Count(), 2);
  EXPECT_EQ(progress_.values, std::vector<int>{0});
}

TEST_F(LoadSignalFile, AFileThatCannotBeOpenedIsReportedAndLoadsNothing) {
  path_ = dir_.File("gone.dxt");
  EXPECT_FALSE(vizor::LoadSignalFile(function_, path_, &progress_, errors_));
  EXPECT_EQ(errors_.messages, std::vector<std::string>{"Файл " + path_ + " не найден."});
  EXPECT_EQ(function_.Count(), 0);

  errors_.messages.clear();
  const std::string folder = dir_.File("folder.dbn");
  // A folder with a signal file's name exists but cannot be read as a file. The test asks for one
  // message that names it and leaves the wording open.
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(vizor::LoadSignalFile(function_, folder, nullptr, errors_));
  ASSERT_EQ(errors_.messages.size(), 1u);
  EXPECT_NE(errors_.messages[0].find(folder), std::string::npos);
}

// A text watch file written on a Russian system holds "StartTime=0,5": the comma and the point
// give the same trace, whatever the locale of the oscilloscope's own process. The sample lines
// keep their one form ("1,5" is still no sample).
struct SeparatorCase {
  const char* locale;
  const char* startTime;
};

class StartTimeSeparator : public LoadSignalFile,
                           public ::testing::WithParamInterface<SeparatorCase> {
 protected:
  // The locale belongs to the whole process, so without this the tests that run later would
  // inherit it. It runs after a skipped test too.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(StartTimeSeparator, CommaAndPointGiveTheSameTrace) {
  // setlocale returns null and changes nothing when the system lacks the locale, so the case is
  // skipped, not failed.
  if (std::setlocale(LC_ALL, GetParam().locale) == nullptr)
    GTEST_SKIP() << "no locale " << GetParam().locale << " on this system";
  ASSERT_TRUE(
      Load("watch.dxt", std::string("[Init]\r\nRemark=x\r\nType=0\r\nFreq=10\r\nStartTime=") +
                            GetParam().startTime + "\r\n\r\n[Data]\r\n1\r\n,5\r\n1,5\r\n-1\r\n"));
  EXPECT_EQ(function_.StartTime, 0.5f);
  // ",5" and "1,5" are no samples even where the locale's decimal sign is a comma. The "-1"
  // therefore becomes the second sample, at 0.1 + 0.5.
  ASSERT_EQ(function_.Count(), 2);
  EXPECT_EQ(function_.Sample(0).X, 0.5f);
  EXPECT_EQ(function_.Sample(1).X, static_cast<float>(0.1 + 0.5));
  EXPECT_EQ(function_.Sample(1).Y, -1.0f);
}

// Both spellings run under the C locale, whose decimal sign is the point, and under the Russian
// one, whose sign is the comma, so a reader that followed the locale would fail in one of them.
INSTANTIATE_TEST_SUITE_P(Locales, StartTimeSeparator,
                         ::testing::Values(SeparatorCase{"C", "0,5"}, SeparatorCase{"C", "0.5"},
                                           SeparatorCase{"C.UTF-8", "0,5"},
                                           SeparatorCase{"ru_RU.UTF-8", "0,5"},
                                           SeparatorCase{"ru_RU.UTF-8", "0.5"}));

// Paths in messages are shown as they are: a system whose file names tell upper from lower case
// must find the file the message names.
TEST_F(LoadSignalFile, MessagesNameThePathAsItIs) {
  // The folder "Lab" was not made, so opening fails, and the mixed case shows whether the message
  // alters the path.
  const std::string missing = dir_.File("Lab/sine5.Dbn");
  EXPECT_FALSE(vizor::LoadSignalFile(function_, missing, nullptr, errors_));
  // Three bytes after the header make 110, which leaves part of a sample in either layout: 107 +
  // 3, or 105 + 4 + 1. So the load succeeds with a message, the second in `errors_`.
  ASSERT_TRUE(Load("Watch-1.dbn", BinaryHeader("x", "", 10, 0, 0.0f) + "\x01\x02\x03"));
  ASSERT_EQ(errors_.messages.size(), 2u);
  EXPECT_NE(errors_.messages[0].find(missing), std::string::npos) << errors_.messages[0];
  EXPECT_NE(errors_.messages[1].find(path_), std::string::npos) << errors_.messages[1];
  EXPECT_NE(path_.find("Watch-1.dbn"), std::string::npos);
}

}  // namespace
