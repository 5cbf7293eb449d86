// The shared line splitter on lines about the longest it takes, cut by every chunk size, and
// the non-blocking, regular-files-only reads of every reader.

#include "signal/byte_source.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "signal/oscilloscope_reader.h"
#include "signal/workbench_reader.h"
#include "tests/support/null_signal_sink.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

struct Line {
  std::size_t length;
  const char* end;  ///< terminator: "\n", "\r\n", "\r" or "" for the last line
};

struct Got {
  std::string text;
  bool overlong;
  std::uint64_t length;
};

std::vector<Got> Split(const std::string& path, std::size_t chunk) {
  OpenedFile file = OpenForReading(path);
  EXPECT_TRUE(file.result) << file.result.message;
  ByteSource source(file.fd, chunk);
  std::vector<Got> lines;
  std::string_view line;
  while (source.NextLine(line))
    lines.push_back({std::string(line), source.overlong(), source.lineLength()});
  CloseFile(file.fd);
  return lines;
}

class LongLineTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongLineTest, LinesBeyondTheLongestComeAsOverlongWithTheirLength) {
  const std::size_t max = kMaxLineLength;
  // Every terminator right at, and one byte either side of, the longest line, so that the CR of
  // a CR LF also falls at the end of the buffered bytes.
  const std::vector<Line> lines = {{max - 1, "\r\n"}, {max, "\r\n"}, {max + 1, "\r\n"},
                                   {3, "\r"},         {max, "\r"},   {max + 1, "\r"},
                                   {max + 2, "\n"},   {0, "\n"},     {max, "\n"},
                                   {5 * max, "\r\n"}, {7, "\r\n"},   {2 * max + 3, ""}};
  std::string text;
  char letter = 'a';
  for (const Line& line : lines) {
    text += std::string(line.length, letter++);
    text += line.end;
  }
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("long.txt"), text);
  const std::vector<Got> got = Split(dir.File("long.txt"), GetParam());
  ASSERT_EQ(got.size(), lines.size());
  letter = 'a';
  for (std::size_t i = 0; i < lines.size(); ++i, ++letter) {
    const bool overlong = lines[i].length > max;
    EXPECT_EQ(got[i].overlong, overlong) << "line " << i;
    EXPECT_EQ(got[i].length, lines[i].length) << "line " << i;
    EXPECT_EQ(got[i].text, overlong ? std::string() : std::string(lines[i].length, letter))
        << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Chunks, LongLineTest,
                         ::testing::Values(std::size_t{1}, std::size_t{4096}, std::size_t{65535},
                                           std::size_t{65537}, std::size_t{1} << 20));

TEST(ReadFileStart, TakesAtMostTheBytesAskedForAndOnlyFromRegularFiles) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File("a.txt"), "abcdef");
  std::string bytes = "kept";
  ASSERT_TRUE(ReadFileStart(dir.File("a.txt"), 4, bytes));
  EXPECT_EQ(bytes, "abcd");

  bool missing = false;
  bytes = "kept";
  EXPECT_EQ(ReadFileStart(dir.File("none"), 4, bytes, &missing).message,
            "Файл " + dir.File("none") + " не найден.");
  EXPECT_TRUE(missing);
  EXPECT_EQ(bytes, "kept");

#ifndef _WIN32
  // A named pipe without a writer would block an ordinary open for ever.
  const std::string pipe = dir.File("pipe.dxt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileStart(pipe, 4, bytes, &missing).message,
            "Не удалось открыть файл " + pipe + ".");
  EXPECT_FALSE(missing);
#endif
  std::filesystem::create_directory(dir.File("folder"));
  EXPECT_EQ(ReadFileStart(dir.File("folder"), 4, bytes).message,
            "Не удалось открыть файл " + dir.File("folder") + ": это папка.");
  EXPECT_EQ(bytes, "kept");
}

#ifndef _WIN32  // named pipes of this kind are POSIX
TEST(SignalReaders, RefuseANamedPipeInEitherLayoutWithoutWaiting) {
  testsupport::TempDir dir;
  for (const char* name : {"pipe.dbn", "pipe.dxt"}) {
    const std::string pipe = dir.File(name);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string refused = "Не удалось открыть файл " + pipe + ".";
    testsupport::NullSignalSink sink;
    EXPECT_EQ(LoadSignalFile(pipe, sink).message, refused);
    EXPECT_EQ(ReadWorkbenchBinaryHeader(pipe).open.message, refused);
    EXPECT_EQ(ReadWorkbenchTextHeader(pipe).open.message, refused);
    InputSampleReader reader;
    EXPECT_EQ(reader.Open(pipe, Layout::Text).message, refused);
  }
}
#endif

}  // namespace
}  // namespace signalfile
