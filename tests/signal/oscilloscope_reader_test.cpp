/*
 * Writes small signal files, loads them through LoadSignalFile and checks what reaches the sink:
 * one header, then samples with their times, read errors and progress. Binary files are built byte
 * by byte, and their size alone decides between the full and the short header; text files have an
 * [INIT] section with keys and a [DATA] section with one sample a line. Two random tests compare
 * the fast text path with plainer references: std::from_chars for single numbers, and a
 * line-by-line reading for whole files. The last test joins the writers to the reader and expects
 * the same values back.
 */
#include "signal/oscilloscope_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "signal/byte_source.h"
#include "signal/number_text.h"
#include "signal/signal_writer.h"
#include "tests/support/plain_lines.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

using testsupport::Le16;
using testsupport::LeFloat;
using testsupport::WriteFileBytes;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// Binary header bytes 0..102: remark, functions, freq, type.
std::string HeaderStart(int freq, int type) {
  // The texts take 20, 40 and 40 bytes, freq two and type one, 103 in all. The caller adds the
  // start time, four bytes for the full header of 107 or two for the short one of 105, and then
  // the samples.
  return "sine" + Spaces(16) + "SIN(t)" + Spaces(34) + Spaces(40) + Le16(freq) +
         std::string(1, static_cast<char>(type));
}

// Keeps each call the reader makes, in order, so a test can look at the results after loading.
struct RecordingSink : SignalSink {
  int headers = 0;
  OscilloscopeHeader header;
  std::vector<std::pair<float, float>> samples;
  std::vector<std::string> errors;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  // The largest size_t, so that by default loading is not stopped.
  std::size_t limit = static_cast<std::size_t>(-1);

  void Header(const OscilloscopeHeader& h) override {
    ++headers;
    header = h;
  }
  bool Sample(float x, float y) override {
    EXPECT_EQ(headers, 1) << "a sample before the header";
    samples.emplace_back(x, y);
    // The sample is stored before the check, so with a limit of 3 the third sample is kept and its
    // call returns false.
    return samples.size() < limit;
  }
  void ReadError(const std::string& message) override { errors.push_back(message); }
  void Progress(std::int64_t read, std::int64_t size) override {
    progress.emplace_back(read, size);
  }
};

class OscilloscopeReaderTest : public ::testing::Test {
 protected:
  // Each call starts with a fresh sink but overwrites path_, so a message naming the file must be
  // checked before the next Load. The check for one header applies to empty and cut files as well.
  RecordingSink Load(const std::string& name, std::string_view bytes) {
    path_ = dir_.File(name);
    WriteFileBytes(path_, bytes);
    RecordingSink sink;
    EXPECT_TRUE(LoadSignalFile(path_, sink));
    EXPECT_EQ(sink.headers, 1);
    return sink;
  }
  testsupport::TempDir dir_;
  std::string path_;
};

TEST_F(OscilloscopeReaderTest, HeaderOnlyFilesOfBothLayouts) {
  // 107 bytes leave 0 after the full header, a multiple of 4, so the start time is read as a
  // float.
  RecordingSink full = Load("a.dbn", HeaderStart(100, 0) + LeFloat(2.5f));
  EXPECT_FALSE(full.header.shortHeader);
  EXPECT_EQ(full.header.Remark, "sine" + Spaces(16));  // trailing blanks kept
  EXPECT_EQ(full.header.FunctionX, "SIN(t)" + Spaces(34));
  EXPECT_EQ(full.header.Freq, 100);
  EXPECT_EQ(full.header.StartTime, 2.5f);
  EXPECT_TRUE(full.samples.empty());
  EXPECT_TRUE(full.errors.empty());

  // Two bytes fewer: 105 - 107 is not a multiple of 4, so the start time is a signed 16-bit
  // integer instead.
  RecordingSink shortLayout = Load("b.dbn", HeaderStart(100, 0) + Le16(-3));
  EXPECT_TRUE(shortLayout.header.shortHeader);
  EXPECT_EQ(shortLayout.header.StartTime, -3.0f);
  EXPECT_TRUE(shortLayout.samples.empty());
  EXPECT_TRUE(shortLayout.errors.empty());
}

TEST_F(OscilloscopeReaderTest, OneVariableSamplesGetTheirTimes) {
  std::string bytes = HeaderStart(100, 0) + LeFloat(0.0f);
  for (int i = 0; i < 101; ++i) bytes += LeFloat(static_cast<float>(i) * 2.0f);
  RecordingSink sink = Load("t.dbn", bytes);
  ASSERT_EQ(sink.samples.size(), 101u);
  for (int i = 0; i <= 100; ++i) {
    // The time is the index divided by the frequency in double and rounded once. Adding 0.01 in
    // single precision would gather error, and sample 100 would not be sure to land on exactly 1.
    EXPECT_EQ(sink.samples[i].first, static_cast<float>(i / 100.0));
    EXPECT_EQ(sink.samples[i].second, i * 2.0f);
  }
  EXPECT_EQ(sink.samples[100].first, 1.0f);
}

TEST_F(OscilloscopeReaderTest, FreqZeroSpacesSamplesAsAtOneHertz) {
  // A frequency of zero cannot be divided by; the reader takes steps of one second, so the times
  // are 10 and 11.
  RecordingSink sink =
      Load("z.dbn", HeaderStart(0, 0) + LeFloat(10.0f) + LeFloat(1.0f) + LeFloat(2.0f));
  ASSERT_EQ(sink.samples.size(), 2u);
  EXPECT_EQ(sink.samples[0].first, 10.0f);
  EXPECT_EQ(sink.samples[1].first, 11.0f);

  // The text has no FREQ and no STARTTIME line, so both stay zero and the same rule gives times 0
  // and 1.
  RecordingSink text = Load("z.dxt", "[INIT]\r\nTYPE=0\r\n[DATA]\r\n1\r\n2\r\n");
  ASSERT_EQ(text.samples.size(), 2u);
  EXPECT_EQ(text.samples[1].first, 1.0f);
}

TEST_F(OscilloscopeReaderTest, ShortHeaderSamplesStartAtByte105) {
  // 105 + 8 bytes: (113 - 107) is not a multiple of 4, so the short layout.
  RecordingSink sink = Load("s.dbn", HeaderStart(2, 0) + Le16(1) + LeFloat(5.0f) + LeFloat(6.0f));
  EXPECT_TRUE(sink.header.shortHeader);
  ASSERT_EQ(sink.samples.size(), 2u);
  // The start time 1 plus one step of 1/2 second.
  EXPECT_EQ(sink.samples[1], std::make_pair(1.5f, 6.0f));
}

TEST_F(OscilloscopeReaderTest, ACutSampleIsReportedAndNotStored) {
  // Type 1, full layout (12 bytes of samples): one whole pair, then an X without its Y.
  RecordingSink sink = Load(
      "p.dbn", HeaderStart(10, 1) + LeFloat(0.0f) + LeFloat(1.0f) + LeFloat(2.0f) + LeFloat(3.0f));
  EXPECT_TRUE(sink.header.TwoVariable);
  ASSERT_EQ(sink.samples.size(), 1u);
  EXPECT_EQ(sink.samples[0], std::make_pair(1.0f, 2.0f));
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0], "Какая то ошибка при чтении файла " + path_);

  // Shorter than any header: the cut header is reported, nothing is stored.
  RecordingSink tiny = Load("tiny.dbn", "sine");
  EXPECT_EQ(tiny.header.Remark, "sine");
  EXPECT_TRUE(tiny.samples.empty());
  EXPECT_EQ(tiny.errors.size(), 1u);
}

TEST_F(OscilloscopeReaderTest, OnlyLowerCaseDbnMeansBinary) {
  EXPECT_TRUE(IsOscilloscopeBinary("/u/a.dbn"));
  // The ending is looked for anywhere in the path, so a folder name that contains it makes a text
  // file count as binary.
  EXPECT_TRUE(IsOscilloscopeBinary("/u/x.dbnold/a.txt"));
  EXPECT_FALSE(IsOscilloscopeBinary("/u/A.DBN"));
  RecordingSink sink = Load("A.DBN", HeaderStart(10, 0) + LeFloat(0.0f) + LeFloat(1.0f));
  EXPECT_TRUE(sink.samples.empty());  // read as a text without "[INIT]"
}

TEST_F(OscilloscopeReaderTest, TextHeaderKeysValuesAndSamples) {
  // Covers the header rules in one file: lines before [INIT] are ignored, key and section names
  // match in any letter case and with blanks around them, a repeated key takes its last value, and
  // unknown keys or lines without "=" are passed over.
  RecordingSink sink = Load("sine.dxt",
                            "ignored=before\r\n"
                            "[Init]\r\n"
                            "Remark=  sine wave  \r\n"
                            " functionx = sin(t)\r\n"
                            "Remark=\xD1\xE8\xED\xF3\xF1\r\n"  // Windows-1251
                            "Freq=33,3333\r\n"
                            "Type= 0\r\n"
                            "StartTime=1,5\r\n"
                            "no equals sign\r\n"
                            "Color=red\r\n"
                            "\r\n"
                            "[data]\r\n"
                            "1.5\r\n"
                            "  1.5\r\n"
                            "1.5 \r\n"
                            "1,5\r\n"
                            "\r\n"
                            "-.25E+1\r\n");
  EXPECT_EQ(sink.header.Remark, "Синус");  // the last value; Cyrillic is not upper-cased
  EXPECT_EQ(sink.header.FunctionX, "SIN(T)");
  // The fraction of 33,3333 is dropped, as the frequency is a whole number.
  EXPECT_EQ(sink.header.Freq, 33);
  EXPECT_FALSE(sink.header.TwoVariable);
  EXPECT_EQ(sink.header.StartTime, 1.5f);  // a comma is a decimal separator in the header
  // Of the five lines with text after [data] two are refused, "1.5 " for its trailing blank and
  // "1,5" for its comma: sample lines are read more strictly than header values.
  ASSERT_EQ(sink.samples.size(), 3u);
  EXPECT_EQ(sink.samples[0].second, 1.5f);
  EXPECT_EQ(sink.samples[1].second, 1.5f);
  EXPECT_EQ(sink.samples[2].second, -2.5f);
  // Refused and empty lines take up no time step: the last line is sample 2, at 2/33 + 1.5.
  EXPECT_EQ(sink.samples[2].first, static_cast<float>(2.0 / 33 + 1.5));
}

struct TextHeaderCase {
  const char* line;
  std::uint16_t freq;
  bool twoVariable;
  float start;
};

class TextHeaderValueTest : public OscilloscopeReaderTest,
                            public ::testing::WithParamInterface<TextHeaderCase> {};

TEST_P(TextHeaderValueTest, ReadsTheValue) {
  // The file ends without a [DATA] section, and the header must be delivered all the same.
  RecordingSink sink = Load("h.dxt", std::string("[INIT]\r\n") + GetParam().line + "\r\n");
  EXPECT_EQ(sink.header.Freq, GetParam().freq) << GetParam().line;
  EXPECT_EQ(sink.header.TwoVariable, GetParam().twoVariable) << GetParam().line;
  EXPECT_EQ(sink.header.StartTime, GetParam().start) << GetParam().line;
}

// Values out of range are held at the limit, 65535 for the frequency and the largest single for
// the start time. Malformed start times are not simply zero: "1,5,3" and "-1.5x" both give 15,
// while "abc" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextHeaderValueTest,
    ::testing::Values(TextHeaderCase{"Type= 1", 0, true, 0},
                      TextHeaderCase{"type=f(x,Y)", 0, true, 0},
                      TextHeaderCase{"Type=2", 0, false, 0}, TextHeaderCase{"Type=", 0, false, 0},
                      TextHeaderCase{"Freq=", 0, false, 0},
                      TextHeaderCase{"Freq= 100", 100, false, 0},
                      TextHeaderCase{"Freq=x5", 0, false, 0},
                      TextHeaderCase{"Freq=99999999999999999999", 65535, false, 0},
                      TextHeaderCase{"StartTime= .25", 0, false, 0.25f},
                      TextHeaderCase{"StartTime=-1E-1", 0, false, -0.1f},
                      TextHeaderCase{"StartTime=0,25", 0, false, 0.25f},
                      TextHeaderCase{"StartTime=-1,5E-1", 0, false, -0.15f},
                      TextHeaderCase{"StartTime= ,5", 0, false, 0.5f},
                      TextHeaderCase{"StartTime=1,5,3", 0, false, 15},
                      TextHeaderCase{"StartTime=-1.5x", 0, false, 15},
                      TextHeaderCase{"StartTime=1e999", 0, false, 3.4028235e38f},
                      TextHeaderCase{"StartTime=abc", 0, false, 0}));

struct RealCase {
  const char* line;
  bool accepted;
  float value;
};

class StrictRealTest : public OscilloscopeReaderTest,
                       public ::testing::WithParamInterface<RealCase> {};

TEST_P(StrictRealTest, OnlyTheWholeFormIsASample) {
  RecordingSink sink =
      Load("r.dxt", std::string("[INIT]\r\n[DATA]\r\n") + GetParam().line + "\r\n");
  // ASSERT rather than EXPECT, because the next lines index the first sample.
  ASSERT_EQ(sink.samples.size(), GetParam().accepted ? 1u : 0u) << GetParam().line;
  if (GetParam().accepted) {
    EXPECT_EQ(sink.samples[0].second, GetParam().value);
  }
}

// Leading blanks are allowed, a leading tab or trailing blank is not, and an exponent needs at
// least one digit. Too large a number becomes the largest single with its sign kept, too small a
// one becomes zero. The words and the hexadecimal form that strtod would take are refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, StrictRealTest,
    ::testing::Values(
        RealCase{"1.5", true, 1.5f}, RealCase{" .5", true, 0.5f}, RealCase{"5.", true, 5.0f},
        RealCase{"+2", true, 2.0f}, RealCase{"-.25", true, -0.25f}, RealCase{" 1E-05", true, 1e-5f},
        RealCase{"1e+2", true, 100.0f}, RealCase{"1e-999", true, 0.0f},
        RealCase{"-1e999", true, -3.4028235e38f}, RealCase{".", false, 0}, RealCase{"1E", false, 0},
        RealCase{"1e+", false, 0}, RealCase{"1.5 ", false, 0}, RealCase{"1,5", false, 0},
        RealCase{"E5", false, 0}, RealCase{"--1", false, 0}, RealCase{"   ", false, 0},
        RealCase{"inf", false, 0}, RealCase{"nan", false, 0}, RealCase{"0x10", false, 0},
        RealCase{"\t1", false, 0}, RealCase{"1.2.3", false, 0}));

// The real-number reader against the plain reference: the nearest double, then single precision.
TEST(OscilloscopeReal, EqualsTheNearestDoubleRoundedToSingle) {
  std::mt19937 rng(2026);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int i = 0; i < 200000; ++i) {
    std::string digits;
    // Every tenth number has up to 25 digits, more than a 64-bit integer holds, which calls for
    // other handling than the common short ones.
    const int count = 1 + pick(i % 10 == 0 ? 25 : 9);
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + pick(10));
    std::string number = digits;
    // The point may land before the first or after the last digit, giving ".5" or "5."; as there
    // is at least one digit, a lone point cannot arise.
    if (pick(3) != 0) number.insert(static_cast<std::size_t>(pick(count + 1)), ".");
    if (pick(2) == 0) number += (pick(2) ? "E" : "e") + std::to_string(pick(90) - 45);
    double reference = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), reference);
    ASSERT_EQ(end, number.data() + number.size()) << number;
    // Out of range, from_chars leaves the reference unchanged, so there would be nothing to
    // compare with.
    if (error == std::errc::result_out_of_range) continue;
    // Clamped before the cast, since converting a double beyond the range of float is undefined.
    // The number has no sign yet, so only the upper limit matters.
    const float expected = reference > FLT_MAX ? FLT_MAX : static_cast<float>(reference);
    const std::string text = std::string(static_cast<std::size_t>(pick(3)), ' ') + "-" + number;
    float value = 1.0f;
    ASSERT_TRUE(ParseOscilloscopeReal(text, value)) << text;
    // This comparison takes zero and negative zero as equal; the sign of zero is checked bit by
    // bit in the random file test below.
    ASSERT_EQ(value, -expected) << text;
    ASSERT_TRUE(ParseOscilloscopeReal(number, value)) << number;
    ASSERT_EQ(value, expected) << number;
  }
}

TEST_F(OscilloscopeReaderTest, PairLinesSplitAtTheFirstComma) {
  RecordingSink sink = Load("p.dxt",
                            "[INIT]\r\nTYPE=1\r\n[DATA]\r\n"
                            " .5, 1.5\r\n"
                            "-1,-.25\r\n"
                            "1,2,3\r\n"
                            "1 , 2\r\n"
                            "7\r\n");
  // Five lines give three samples; the line "7" has no comma and therefore no pair.
  ASSERT_EQ(sink.samples.size(), 3u);
  EXPECT_EQ(sink.samples[0], std::make_pair(0.5f, 1.5f));
  EXPECT_EQ(sink.samples[1], std::make_pair(-1.0f, -0.25f));
  EXPECT_EQ(sink.samples[2], std::make_pair(1.0f, 2.0f));
}

TEST_F(OscilloscopeReaderTest, MissingSectionsGiveNoSamples) {
  // Without [INIT] nothing is taken as data, and without [DATA] the bare numbers stay header lines
  // that have no "=".
  EXPECT_TRUE(Load("a.dxt", "1\r\n2\r\n").samples.empty());
  EXPECT_TRUE(Load("b.dxt", "[INIT]\r\nFREQ=10\r\n1\r\n2\r\n").samples.empty());
  EXPECT_EQ(Load("c.dxt", "[INIT]\r\nFREQ=10\r\n").header.Freq, 10);
  EXPECT_TRUE(Load("d.dxt", "").samples.empty());
}

TEST_F(OscilloscopeReaderTest, ProgressCountsEveryLineAfterEachNonEmptyOne) {
  const std::string text = "[INIT]\r\n\r\n[DATA]\r\n1\r\n";
  RecordingSink sink = Load("g.dxt", text);
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  // Each line counts its length plus 2: "[INIT]" makes 8, the empty line brings the count to 10
  // without a call, "[DATA]" makes 18 and "1" makes 21.
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
      {8, size}, {18, size}, {21, size}};
  EXPECT_EQ(sink.progress, expected);
  // A binary file reports no progress at all.
  EXPECT_TRUE(Load("h.dbn", HeaderStart(1, 0) + LeFloat(0.0f) + LeFloat(1.0f)).progress.empty());
}

// Random sample lines of every kind (the common form, signs, spaces, exponents, long digit runs,
// junk, empty lines, all three line ends), over a megabyte so that lines straddle the reader's
// buffer: the samples, bit for bit, and the progress calls are those of a plain line-by-line
// reading of the same file with ParseOscilloscopeReal.
TEST_F(OscilloscopeReaderTest, RandomSampleLinesReadAsLineByLine) {
  std::mt19937 random(20261222);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + pick(10));
    return d;
  };
  auto numberLine = [&] {
    // Mostly one leading blank, the common form of a sample line; one line in four has zero to
    // four.
    std::string line(pick(4) == 0 ? pick(5) : 1, ' ');
    const int sign = pick(6);
    if (sign == 0) line += '-';
    if (sign == 1) line += '+';
    if (sign == 2 && pick(2) == 0) line += '-';
    // Digits before and after the point may both be missing, so some lines are junk without any
    // help from the switch below.
    line += digits(pick(3) == 0 ? pick(18) : pick(3));
    if (pick(4) != 0) line += '.';
    line += digits(pick(5) == 0 ? pick(20) : pick(10));
    // The exponent may come out without digits, and then the whole line must be refused.
    if (pick(12) == 0)
      line += std::string(pick(2) == 0 ? "E" : "e") + (pick(2) == 0 ? "-" : "") + digits(pick(4));
    // Five of the thirty choices spoil the line's end or start with a blank, a letter, a second
    // fraction or a tab; the rest leave it as it is.
    switch (pick(30)) {
      case 0:
        line += ' ';
        break;
      case 1:
        line += "x";
        break;
      case 2:
        line += ".5";
        break;
      case 3:
        line += '\t';
        break;
      case 4:
        line.insert(0, "\t");
        break;
      default:
        break;
    }
    return line;
  };
  std::string text = "[INIT]\r\nFREQ=0\r\nSTARTTIME=0\r\n[DATA]\r\n";
  // CR LF stands three times so that it is drawn most often, with LF and a lone CR mixed in.
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  while (text.size() < (3u << 19)) {
    const int kind = pick(40);
    std::string line = kind == 0 ? "" : kind == 1 ? std::string(pick(40), ' ') : numberLine();
    text += line;
    text += ends[pick(5)];
  }
  text += "7";  // a last line without its end

  // The plain reading: split at LF, CR LF or a lone CR; every non-empty line counts its length
  // plus 2 and is reported; after [DATA] each line that is a number is a sample.
  std::vector<float> values;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t read = 0;
  bool data = false;
  // The finished text is split, not the lines as generated: a line ended by CR and followed by an
  // empty one ended by LF joins into a single CR LF.
  for (const std::string_view line : testsupport::PlainLines(text)) {
    // The 2 is added whatever the real line end was, so the count can pass the file size, and the
    // reader must give the same numbers.
    read += static_cast<std::int64_t>(line.size()) + 2;
    if (line.empty()) continue;
    float value = 0.0f;
    if (data && ParseOscilloscopeReal(line, value)) values.push_back(value);
    if (line == "[DATA]") data = true;
    progress.emplace_back(read, size);
  }

  RecordingSink sink = Load("random.dxt", text);
  ASSERT_EQ(sink.samples.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Comparing bits tells negative zero from zero, which == would not.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(sink.samples[i].second),
              std::bit_cast<std::uint32_t>(values[i]))
        << "sample " << i;
    // FREQ=0 and STARTTIME=0 put sample i at exactly i seconds.
    ASSERT_EQ(sink.samples[i].first, static_cast<float>(i)) << "sample " << i;
  }
  EXPECT_EQ(sink.progress, progress);
}

TEST_F(OscilloscopeReaderTest, HugeLinesAndGarbageAreHandled) {
  // A line up to the longest a reader takes is read whole; a longer one is passed over, even
  // when it would be a sample or a section line.
  const std::size_t longest = signalfile::kMaxLineLength;
  // The first [DATA] is glued to a line already at the limit, so it is six characters too long and
  // opens nothing; the second one starts the section.
  std::string text = "[INIT]\r\n" + std::string(longest, 'y') + "[DATA]\r\n[DATA]\r\n";
  // Blanks and "1.5" together are exactly the longest line, so this sample counts. The next line
  // has one blank more and is dropped although it holds the same number.
  text += std::string(longest - 3, ' ') + "1.5\r\n";
  text += std::string(longest - 2, ' ') + "1.5\r\n";
  text += std::string(3 << 20, ' ') + "7\r\n";
  text += std::string(2 << 20, 'x') + "\r\n";
  // The bytes include LF and CR, so this falls apart into several lines, and none of them may be
  // read as a sample.
  for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
  // The last sample ends in a lone CR at the end of the file, where no LF can follow to complete
  // the line end.
  text += "\r\n-2\r";
  RecordingSink sink = Load("big.dxt", text);
  ASSERT_EQ(sink.samples.size(), 2u);
  EXPECT_EQ(sink.samples[0].second, 1.5f);
  EXPECT_EQ(sink.samples[1].second, -2.0f);
  // Progress still counts every byte of the long lines.
  EXPECT_GE(sink.progress.back().first, static_cast<std::int64_t>(text.size()));
}

TEST_F(OscilloscopeReaderTest, TheSinkCanStopLoading) {
  std::string bytes = HeaderStart(1, 0) + LeFloat(0.0f);
  for (int i = 0; i < 10; ++i) bytes += LeFloat(1.0f);
  // Written by hand rather than through Load, whose sink has no limit.
  path_ = dir_.File("stop.dbn");
  WriteFileBytes(path_, bytes);
  RecordingSink sink;
  sink.limit = 3;
  // Stopping at the sink's wish is still a success, not a read error.
  ASSERT_TRUE(LoadSignalFile(path_, sink));
  EXPECT_EQ(sink.samples.size(), 3u);
}

TEST_F(OscilloscopeReaderTest, OpenFailuresAreClear) {
  RecordingSink sink;
  const std::string missing = dir_.File("gone.dbn");
  EXPECT_EQ(LoadSignalFile(missing, sink).message, "Файл " + missing + " не найден.");
  const std::string folder = dir_.File("folder.dbn");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(LoadSignalFile(folder, sink).message,
            "Не удалось открыть файл " + folder + ": это папка.");
  // Neither failure reached the sink: a file has to open before a header is delivered.
  EXPECT_EQ(sink.headers, 0);
}

TEST_F(OscilloscopeReaderTest, WhatTheWritersMakeReadsBack) {
  SignalHeader header;
  header.Remark = "Синус";
  header.FunctionX = "Sin(t)";
  header.Freq = 4;
  header.Type = 0;
  header.StartTime = 0.5f;
  // Each value survives the seven digits of the text form, so exact equality can be asked of both
  // layouts.
  const std::vector<float> values = {0.0f, 0.841471f, -1.5e10f, 1e-5f, 3.0f};
  for (const char* name : {"w.dbn", "w.dxt"}) {
    const std::string path = dir_.File(name);
    const Layout layout = std::string(name).ends_with(".dbn") ? Layout::Binary : Layout::Text;
    ASSERT_TRUE(WriteSignalHeader(path, layout, header));
    // The header is written first, and the samples are then appended to that same file.
    ASSERT_TRUE(AppendSignalSamples(path, layout, values));
    if (layout == Layout::Binary) {
      // Five samples give 107 + 20 bytes. The multiple of 4 is what makes the reader choose the
      // full header, as checked below.
      EXPECT_EQ((std::filesystem::file_size(path) - 107) % 4, 0u);
    }
    RecordingSink sink;
    ASSERT_TRUE(LoadSignalFile(path, sink));
    EXPECT_FALSE(sink.header.shortHeader);
    EXPECT_EQ(sink.header.Freq, 4);
    EXPECT_EQ(sink.header.StartTime, 0.5f);
    // The binary field comes back padded with blanks, hence the trim; the text reader turns the
    // function into upper case, the binary one keeps it as written.
    EXPECT_EQ(signalfile::Trim(sink.header.FunctionX),
              layout == Layout::Binary ? "Sin(t)" : "SIN(T)");
    ASSERT_EQ(sink.samples.size(), values.size()) << name;
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(sink.samples[i].second, values[i]) << name << " " << i;
      // At 4 Hz from 0.5 the times are 0.5, 0.75 and so on, up to 1.5 for the fifth sample.
      EXPECT_EQ(sink.samples[i].first, static_cast<float>(i / 4.0 + 0.5));
    }
  }
}

}  // namespace
}  // namespace signalfile
