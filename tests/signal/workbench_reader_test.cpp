/*
 * Checks reading signal files back: choosing the layout by extension, taking a header apart, and
 * drawing samples one at a time until an empty optional. Most inputs are written byte by byte
 * here, including cut, overlong and oddly ended ones, so the reader is tested apart from the
 * writer; the last test joins the two. Header functions take a path and return a result whose open
 * part tells whether the file could be opened, while InputSampleReader is opened once and keeps
 * its place between calls. Text files are read in two stages, key lines after [Init] and samples
 * after [Data].
 */
#include "signal/workbench_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "signal/signal_writer.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

using testsupport::Le16;
using testsupport::LeFloat;
using testsupport::WriteFileBytes;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// A full binary header of 107 bytes, written out by hand. Remark begins at 0, FunctionX at 20,
// FunctionY at 60, Freq at 100, Type at 102 and StartTime at 103; tests below patch bytes by these
// offsets.
std::string SineHeaderBytes() {
  return "sine" + Spaces(16) + "SIN(t)" + Spaces(34) + Spaces(40) + Le16(100) +
         std::string(1, '\0') + LeFloat(0.0f);
}

// An empty layout means that the path has neither of the two known extensions.
struct LayoutCase {
  const char* path;
  std::optional<Layout> layout;
};

class WorkbenchLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WorkbenchLayoutTest, ChoosesByTheLastExtension) {
  EXPECT_EQ(WorkbenchLayoutOf(GetParam().path), GetParam().layout) << GetParam().path;
}

// Case does not matter and only the end of the name decides: the dot in the folder a.b is ignored,
// and sine.dbn.bak is no signal file.
INSTANTIATE_TEST_SUITE_P(Paths, WorkbenchLayoutTest,
                         ::testing::Values(LayoutCase{"/u/sine.dbn", Layout::Binary},
                                           LayoutCase{"/u/SINE.DBN", Layout::Binary},
                                           LayoutCase{"/u/a.b/sine.Dxt", Layout::Text},
                                           LayoutCase{"/u/data.txt", std::nullopt},
                                           LayoutCase{"/u/sine.dbn.bak", std::nullopt},
                                           LayoutCase{"/u/sine", std::nullopt},
                                           LayoutCase{"", std::nullopt}));

// A file cut to size bytes and what should be reported for it: which parts of the header are
// whole, and how many whole samples follow.
struct CutCase {
  std::size_t size;
  bool name;
  bool functionX;
  bool header;
  std::int64_t samples;
};

class BinaryHeaderCutTest : public ::testing::TestWithParam<CutCase> {};

// A short file is no open failure. The flags tell the caller which fields may be used.
TEST_P(BinaryHeaderCutTest, ReportsHowFarTheHeaderGot) {
  testsupport::TempDir dir;
  const std::string path = dir.File("cut.dbn");
  std::string bytes = SineHeaderBytes() + LeFloat(1.0f) + LeFloat(2.0f);
  // The uncut file is 107 + 2 * 4 = 115 bytes, and no case asks for more, so this only ever
  // shortens it.
  bytes.resize(GetParam().size);
  WriteFileBytes(path, bytes);
  const WorkbenchBinaryHeader header = ReadWorkbenchBinaryHeader(path);
  ASSERT_TRUE(header.open);
  EXPECT_EQ(header.fileSize, static_cast<std::int64_t>(GetParam().size));
  EXPECT_EQ(header.nameComplete, GetParam().name);
  EXPECT_EQ(header.functionXComplete, GetParam().functionX);
  EXPECT_EQ(header.headerComplete, GetParam().header);
  EXPECT_EQ(header.sampleCount, GetParam().samples);
  if (header.nameComplete) {
    EXPECT_EQ(header.Remark, "sine" + Spaces(16));
  }
}

// Sizes sit on both sides of each border: 20 ends Remark, 60 ends FunctionX, 107 ends the header.
// Samples are counted in whole fours: at 110 bytes the 3 extra make none, at 111 there is one.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BinaryHeaderCutTest,
    ::testing::Values(CutCase{0, false, false, false, 0}, CutCase{19, false, false, false, 0},
                      CutCase{20, true, false, false, 0}, CutCase{59, true, false, false, 0},
                      CutCase{60, true, true, false, 0}, CutCase{106, true, true, false, 0},
                      CutCase{107, true, true, true, 0}, CutCase{110, true, true, true, 0},
                      CutCase{111, true, true, true, 1}, CutCase{115, true, true, true, 2}));

TEST(WorkbenchBinaryHeader, ReadsTheGeneratorsSine) {
  testsupport::TempDir dir;
  const std::string path = dir.File("sine.dbn");
  std::string bytes = SineHeaderBytes();
  for (int i = 0; i < 1001; ++i) bytes += LeFloat(static_cast<float>(i));
  // Offset 102 = 20 + 40 + 40 + 2 is the Type byte, changed to 1 further down.
  bytes[102] = 0;
  WriteFileBytes(path, bytes);
  const WorkbenchBinaryHeader header = ReadWorkbenchBinaryHeader(path);
  ASSERT_TRUE(header.headerComplete);
  // The filling spaces stay in the strings; a caller that wants the bare text must trim them.
  EXPECT_EQ(header.Remark, "sine" + Spaces(16));
  EXPECT_EQ(header.FunctionX, "SIN(t)" + Spaces(34));
  EXPECT_EQ(header.FunctionY, Spaces(40));
  EXPECT_EQ(header.Freq, 100);
  EXPECT_EQ(header.Type, 0);
  EXPECT_EQ(header.StartTime, 0.0f);
  // The count comes from 4004 bytes behind the header, divided by 4.
  EXPECT_EQ(header.sampleCount, 1001);

  bytes[100] = '\xFF';  // the frequency is signed
  bytes[101] = '\xFF';
  bytes[102] = 1;
  WriteFileBytes(path, bytes);
  const WorkbenchBinaryHeader changed = ReadWorkbenchBinaryHeader(path);
  EXPECT_EQ(changed.Freq, -1);
  EXPECT_EQ(changed.Type, 1);
}

// Both header readers report failure in the same words, with the path in them, so the message can
// be shown as it is.
TEST(WorkbenchHeaders, OpenFailuresNameThePath) {
  testsupport::TempDir dir;
  const std::string missing = dir.File("gone.dbn");
  EXPECT_EQ(ReadWorkbenchBinaryHeader(missing).open.message, "Файл " + missing + " не найден.");
  EXPECT_EQ(ReadWorkbenchTextHeader(missing).open.message, "Файл " + missing + " не найден.");
  const std::string folder = dir.File("folder.dxt");
  // A folder with a fitting extension exists but cannot be read as a file, and gets a reason of
  // its own.
  std::filesystem::create_directory(folder);
  EXPECT_EQ(ReadWorkbenchTextHeader(folder).open.message,
            "Не удалось открыть файл " + folder + ": это папка.");
}

TEST(WorkbenchTextHeader, KeysAndSectionsIgnoreCase) {
  testsupport::TempDir dir;
  const std::string path = dir.File("sine.dxt");
  // Mixes lines that count with lines that only look alike, to fix what is a section, a key and a
  // sample.
  WriteFileBytes(path,
                 "junk before\r\n"
                 " [Init]\r\n"  // not the whole line
                 "[init]\r\n"
                 "Remark=   \r\n"
                 "FunctionX= SIN(t)\r\n"
                 "type= 0\r\n"
                 "FREQ= 100\r\n"
                 "StartTime= 0\r\n"
                 "Remarks=x\r\n"  // "Remark=" is not its start
                 "Other=1\r\n"
                 "\r\n"
                 "[data]\r\n"
                 " .5\r\n"
                 "\r\n"
                 " 1.5\r\n");
  const WorkbenchTextHeader header = ReadWorkbenchTextHeader(path);
  ASSERT_TRUE(header.open);
  EXPECT_TRUE(header.sawInit);
  EXPECT_TRUE(header.sawData);
  // Five known keys stand between the sections. Remarks= and Other= leave no entry, and neither
  // does the empty line.
  ASSERT_EQ(header.lines.size(), 5u);
  EXPECT_EQ(header.lines[0].key, TextKey::Remark);
  // Spaces after the equals sign are dropped, so a value of spaces alone becomes empty while its
  // line is still listed.
  EXPECT_EQ(header.lines[0].rest, "");
  EXPECT_EQ(header.lines[1].key, TextKey::FunctionX);
  EXPECT_EQ(header.lines[1].rest, "SIN(t)");
  EXPECT_EQ(header.lines[2].key, TextKey::Type);
  EXPECT_EQ(header.lines[3].key, TextKey::Freq);
  EXPECT_EQ(header.lines[3].rest, "100");
  EXPECT_EQ(header.lines[4].key, TextKey::StartTime);
  EXPECT_EQ(header.remainingLines, 3);  // the empty line counts
}

// A key has one entry however often it appears, so the list cannot grow with the length of the
// file.
TEST(WorkbenchTextHeader, ARepeatedKeyKeepsItsLastValueAndOverlongLinesAreNoSamples) {
  testsupport::TempDir dir;
  const std::string path = dir.File("many.dxt");
  std::string bytes = "[Init]\r\nFreq=10\r\nRemark=a\r\n";
  for (int i = 0; i < 1000; ++i) bytes += "Remark=b\r\nfreq=20\r\n";
  // With the key in front this line is 7 characters over the limit. The next line sets the value
  // that must remain.
  bytes += "Remark=" + std::string(kMaxLineLength, 'c') + "\r\nREMARK=last\r\n[Data]\r\n";
  // The middle line is too long by a single character.
  bytes += "1\r\n" + std::string(kMaxLineLength + 1, '2') + "\r\n3\r\n";
  WriteFileBytes(path, bytes);
  const WorkbenchTextHeader header = ReadWorkbenchTextHeader(path);
  ASSERT_EQ(header.lines.size(), 2u);
  EXPECT_EQ(header.lines[0].key, TextKey::Freq);
  EXPECT_EQ(header.lines[0].rest, "20");
  EXPECT_EQ(header.lines[1].key, TextKey::Remark);
  EXPECT_EQ(header.lines[1].rest, "last");
  // The overlong line is left out of the count, and the sample reader below skips it too, so count
  // and samples agree.
  EXPECT_EQ(header.remainingLines, 2);

  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Text));
  EXPECT_EQ(reader.Next(), 1.0);
  EXPECT_EQ(reader.Next(), 3.0);
  EXPECT_EQ(reader.Next(), std::nullopt);
}

// Overflow and underflow are told apart: 1e400 gives HUGE_VAL with beyondRange set, 1e-400 gives a
// plain 0.
TEST(InputSampleReader, ATextSampleBeyondTheDoubleRangeIsNoZero) {
  testsupport::TempDir dir;
  const std::string path = dir.File("big.dxt");
  WriteFileBytes(path, "[Init]\r\n[Data]\r\n1\r\n 1e400\r\n-1E999\r\n1e-400\r\n2\r\n");
  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Text));
  EXPECT_EQ(reader.Next(), 1.0);
  // The flag speaks of the sample just returned, so it has to be read before the next call. It
  // drops again after the third overflow-free value below.
  EXPECT_FALSE(reader.beyondRange());
  EXPECT_EQ(reader.Next(), HUGE_VAL);
  EXPECT_TRUE(reader.beyondRange());
  EXPECT_EQ(reader.Next(), HUGE_VAL);  // the magnitude is beyond; no sign is kept for it
  EXPECT_TRUE(reader.beyondRange());
  EXPECT_EQ(reader.Next(), 0.0);  // underflow is 0
  EXPECT_FALSE(reader.beyondRange());
  EXPECT_EQ(reader.Next(), 2.0);
}

// Raw file contents, whether each section was found, and the number of lines after [Data].
struct EndingCase {
  const char* bytes;
  bool init;
  bool data;
  std::int64_t remaining;
};

class TextEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TextEndingTest, CountsLinesWhateverEndsThem) {
  testsupport::TempDir dir;
  const std::string path = dir.File("f.dxt");
  WriteFileBytes(path, GetParam().bytes);
  const WorkbenchTextHeader header = ReadWorkbenchTextHeader(path);
  EXPECT_EQ(header.sawInit, GetParam().init);
  EXPECT_EQ(header.sawData, GetParam().data);
  EXPECT_EQ(header.remainingLines, GetParam().remaining);
}

// CR LF, LF and CR each end a line, and a last line without an ending counts: "1\n2" is two. In
// the CR case the samples are 1, 2 and an empty line, hence 3. A [Data] with no [Init] before it
// is not recognised, and its lines are not counted.
INSTANTIATE_TEST_SUITE_P(Files, TextEndingTest,
                         ::testing::Values(EndingCase{"[Init]\r\n[Data]\r\n1\r\n2\r\n", true, true,
                                                      2},
                                           EndingCase{"[Init]\n[Data]\n1\n2", true, true, 2},
                                           EndingCase{"[Init]\r[Data]\r1\r2\r\r", true, true, 3},
                                           EndingCase{"[Init]\r\n[Data]\r\n", true, true, 0},
                                           EndingCase{"[Init]\r\n[Data]", true, true, 0},
                                           EndingCase{"[Init]\r\nFreq=10\r\n", true, false, 0},
                                           EndingCase{"[Data]\r\n1\r\n", false, false, 0},
                                           EndingCase{"", false, false, 0}));

TEST(InputSampleReader, BinaryStartsBehindTheHeaderAndStopsAtACutSample) {
  testsupport::TempDir dir;
  const std::string path = dir.File("in.dbn");
  // The two bytes at the end are half a sample and must not come out as a value.
  WriteFileBytes(path, SineHeaderBytes() + LeFloat(0.5f) + LeFloat(-2.0f) + "\x01\x02");
  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Binary));
  EXPECT_EQ(reader.Next(), 0.5);
  EXPECT_EQ(reader.Next(), -2.0);
  EXPECT_EQ(reader.Next(), std::nullopt);
  // Asking again at the end is allowed and gives the same answer.
  EXPECT_EQ(reader.Next(), std::nullopt);

  // 5 bytes do not even fill the header. Opening still succeeds, also on a reader that was in use
  // before, and there is simply nothing to read.
  WriteFileBytes(path, "short");
  ASSERT_TRUE(reader.Open(path, Layout::Binary));
  EXPECT_EQ(reader.Next(), std::nullopt);
}

TEST(InputSampleReader, TextStartsAfterTheDataLineAndReadsCommas) {
  testsupport::TempDir dir;
  const std::string path = dir.File("in.dxt");
  // The samples cover a missing leading zero, a decimal comma, a line that is no number and a last
  // line without an ending.
  WriteFileBytes(path, "[Init]\r\nFreq=10\r\n\r\n[DATA]\r\n .5\r\n1,5\r\nabc\r\n-2");
  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Text));
  EXPECT_EQ(reader.Next(), 0.5);
  EXPECT_EQ(reader.Next(), 1.5);
  // Text that is no number reads as 0 and keeps its place in the sequence, so the samples after it
  // do not shift.
  EXPECT_EQ(reader.Next(), 0.0);
  EXPECT_EQ(reader.Next(), -2.0);
  EXPECT_EQ(reader.Next(), std::nullopt);

  WriteFileBytes(path, "[Init]\r\n1\r\n2\r\n");  // no [Data]: positioned at the end
  ASSERT_TRUE(reader.Open(path, Layout::Text));
  EXPECT_EQ(reader.Next(), std::nullopt);
}

TEST(InputSampleReader, SeesSamplesAddedWhileItReads) {
  testsupport::TempDir dir;
  const std::string path = dir.File("grow.dbn");
  // One whole sample and the first 2 of the 4 bytes of another.
  WriteFileBytes(path, SineHeaderBytes() + LeFloat(1.0f) + LeFloat(1.0f).substr(0, 2));
  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Binary));
  EXPECT_EQ(reader.Next(), 1.0);
  // The end is not final: the cut sample must be taken up again from its first byte, or the next
  // value would be put together from the wrong bytes.
  EXPECT_EQ(reader.Next(), std::nullopt);
  {
    // Appends through a second stream while the reader stays open, as a program still writing the
    // file would.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << LeFloat(1.0f).substr(2);  // completes the cut sample
  }
  EXPECT_EQ(reader.Next(), 1.0);
  EXPECT_EQ(reader.Next(), std::nullopt);
}

TEST(InputSampleReader, ReportsAFileThatCannotBeOpened) {
  testsupport::TempDir dir;
  InputSampleReader reader;
  const std::string path = dir.File("gone.dxt");
  const IoResult result = reader.Open(path, Layout::Text);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "Файл " + path + " не найден.");
  EXPECT_FALSE(reader.is_open());
  // A reader without a file behaves like one at its end, so a loop over Next stops at once.
  EXPECT_EQ(reader.Next(), std::nullopt);
}

// The one test that feeds the writer's own output to both readers, so a change of format on one
// side alone fails here.
TEST(WorkbenchRoundTrip, WorkbenchTextOutputReadsBack) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lab-1.dxt");
  SignalWriter writer;
  ASSERT_TRUE(writer.Create(path, Layout::Text, WorkbenchTextHeaderBytes("Блок", "10", "0,5")));
  // Quarters are exact in a float, in a double and in the few digits written, so the comparison
  // below needs no tolerance.
  for (int i = 0; i < 5; ++i) writer.Append(static_cast<float>(i) / 4.0f);
  ASSERT_TRUE(writer.Close());
  const WorkbenchTextHeader header = ReadWorkbenchTextHeader(path);
  // Remark, Type, Freq and StartTime, in the order written. The name went out in Windows-1251 and
  // comes back as UTF-8.
  ASSERT_EQ(header.lines.size(), 4u);
  EXPECT_EQ(header.lines[0].rest, "Блок");
  EXPECT_EQ(header.lines[3].rest, "0,5");
  EXPECT_EQ(header.remainingLines, 5);
  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Text));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.Next(), i / 4.0);
  EXPECT_EQ(reader.Next(), std::nullopt);
}

}  // namespace
}  // namespace signalfile
