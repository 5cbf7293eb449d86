/*
 * Checks the exact bytes of signal files in the binary and the text layout, and what is left on
 * disk when writing fails or is given up. The header functions are compared with bytes spelled out
 * by hand, and later tests then use those functions to build the expected start of a file. Files
 * are written in two ways: through a SignalWriter, which goes from Create over appends to Close
 * and shows its result only then, and through free functions that take the path anew for each
 * header or block. Each test that touches the disk has its own temporary folder.
 */
#include "signal/signal_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "signal/output_file.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

namespace fs = std::filesystem;
using testsupport::Le16;
using testsupport::LeFloat;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// The common one-channel header. FunctionY is left unset, and tests that need a pair copy this and
// set Type to 1.
SignalHeader Sine() {
  SignalHeader header;
  header.Remark = "sine";
  header.FunctionX = "SIN(t)";
  header.Freq = 100;
  header.Type = 0;
  header.StartTime = 0.0f;
  return header;
}

TEST(SignalHeaders, BinaryHeaderIsTheFieldsSpaceFilled) {
  // Fields lie at fixed places: 20 bytes Remark, 40 FunctionX, 40 FunctionY, 2 Freq, 1 Type and 4
  // StartTime, 107 in all. The zero byte is built by count because a "\0" literal would convert to
  // an empty string.
  const std::string expected = "sine" + Spaces(16) + "SIN(t)" + Spaces(34) + Spaces(40) +
                               Le16(100) + std::string(1, '\0') + LeFloat(0.0f);
  EXPECT_EQ(BinaryHeaderBytes(Sine()), expected);

  SignalHeader pair;
  pair.Remark = "синус косинус и ещё немного";  // longer than 20 characters: cut
  pair.FunctionX = "Cos(t)";
  pair.FunctionY = "Sin(t)";
  pair.Freq = -1;  // only the low 16 bits are kept
  pair.Type = 1;
  pair.StartTime = -1.5f;
  const std::string bytes = BinaryHeaderBytes(pair);
  ASSERT_EQ(bytes.size(), 107u);
  // The text is stored in Windows-1251, one byte per Cyrillic letter, so the cut falls after 20
  // characters and not after 20 bytes of UTF-8. The last byte kept is the space behind the third
  // word.
  EXPECT_EQ(bytes.substr(0, 20),
            "\xF1\xE8\xED\xF3\xF1 \xEA\xEE\xF1\xE8\xED\xF3\xF1 \xE8 \xE5\xF9\xB8 ");
  // FunctionY starts at 20 + 40 = 60.
  EXPECT_EQ(bytes.substr(60, 40), "Sin(t)" + Spaces(34));
  // The tail from 100 on is 2 + 1 + 4 = 7 bytes, low byte first; -1 in Freq becomes 0xFFFF.
  EXPECT_EQ(bytes.substr(100), Le16(0xFFFF) + "\x01" + LeFloat(-1.5f));
}

TEST(SignalHeaders, GeneratorTextHeaderPadsValuesAndUsesNumberTexts) {
  // Values are padded to one more than the binary width: 4 + 17 = 21 for Remark and 6 + 35 = 41
  // for FunctionX. Numbers carry a leading space in the place of a minus sign.
  EXPECT_EQ(GeneratorTextHeader(Sine()),
            "[Init]\r\n"
            "Remark=sine" +
                Spaces(17) +
                "\r\n"
                "FunctionX=SIN(t)" +
                Spaces(35) +
                "\r\n"
                "FunctionY=\r\n"
                "Type= 0\r\n"
                "Freq= 100\r\n"
                "StartTime= 0\r\n"
                "\r\n"
                "[data]\r\n");
  SignalHeader pair = Sine();
  pair.Type = 1;
  pair.FunctionY = "№";
  pair.StartTime = 0.25f;
  const std::string text = GeneratorTextHeader(pair);
  // One byte for the sign and 40 spaces again make 41.
  EXPECT_NE(text.find("\r\nFunctionY=\xB9" + Spaces(40) + "\r\nType= 1\r\n"), std::string::npos);
  // A fraction below one has no zero before its point.
  EXPECT_NE(text.find("\r\nStartTime= .25\r\n"), std::string::npos);
}

TEST(SignalHeaders, WorkbenchTextHeaderKeepsTheWholeName) {
  // Unlike the generator's header this one neither pads nor cuts: the name has 29 characters and
  // all are kept. Frequency and start time arrive as texts and go out unchanged, the decimal comma
  // included.
  EXPECT_EQ(WorkbenchTextHeaderBytes("Интегратор номер один длинный", "33,3333333333333", "0"),
            "[Init]\r\nRemark=\xC8\xED\xF2\xE5\xE3\xF0\xE0\xF2\xEE\xF0 \xED\xEE\xEC\xE5\xF0 "
            "\xEE\xE4\xE8\xED \xE4\xEB\xE8\xED\xED\xFB\xE9\r\n"
            "Type=0\r\nFreq=33,3333333333333\r\nStartTime=0\r\n\r\n[Data]\r\n");
}

TEST(SignalWriter, AppendsBinarySamplesBehindTheHeader) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lab-1.dbn");
  SignalWriter writer;
  // The header is passed as finished bytes, and the writer puts it in front of the samples as it
  // is.
  ASSERT_TRUE(writer.Create(path, Layout::Binary, BinaryHeaderBytes(Sine())));
  EXPECT_TRUE(writer.Append(1.0f));
  EXPECT_TRUE(writer.Append(-0.25f));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), BinaryHeaderBytes(Sine()) + LeFloat(1.0f) + LeFloat(-0.25f));
  EXPECT_TRUE(writer.Close());  // twice is harmless
}

// Numbers in sample lines follow the same form as in the generator's header: a space or a minus
// first, no zero before the point.
TEST(SignalWriter, WritesTextLinesAndPairs) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lab-1.dxt");
  const std::string header = WorkbenchTextHeaderBytes("x", "10", "0");
  {
    SignalWriter writer;
    ASSERT_TRUE(writer.Create(path, Layout::Text, header));
    writer.Append(0.841471f);
    writer.Append(-2.0f);
    // A pair is joined by a bare comma. The gap in " .5, 1.5" is the sign place of the second
    // number, so "-1,-.25" has none.
    writer.AppendPair(0.5f, 1.5f);
    writer.AppendPair(-1.0f, -0.25f);
    writer.Append(1e-5f);
    EXPECT_FALSE(fs::exists(path)) << "nothing reaches the target before Close";
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ(ReadFileBytes(path), header + " .841471\r\n-2\r\n .5, 1.5\r\n-1,-.25\r\n 1E-05\r\n");
  {
    SignalWriter dropped;
    // Create succeeds over the finished file without touching it, since the new bytes are kept
    // apart until Close.
    ASSERT_TRUE(dropped.Create(path, Layout::Text, header));
    dropped.Append(7.0f);
  }  // a writer dropped without Close leaves the earlier file
  EXPECT_EQ(ReadFileBytes(path), header + " .841471\r\n-2\r\n .5, 1.5\r\n-1,-.25\r\n 1E-05\r\n");
  EXPECT_TRUE(TemporaryFilesOf(path).empty());
}

TEST(SignalWriter, LongRunsKeepEverySampleInOrder) {
  testsupport::TempDir dir;
  const std::string path = dir.File("long.dbn");
  SignalWriter writer;
  ASSERT_TRUE(writer.Create(path, Layout::Binary, BinaryHeaderBytes(Sine())));
  // 100000 samples make 400000 bytes behind the header, enough to show a loss or a swap where one
  // write ends and the next begins. Integers of this size are exact in a float, so every sample
  // differs from the others.
  constexpr int kCount = 100000;
  std::string expected = BinaryHeaderBytes(Sine());
  for (int i = 0; i < kCount; ++i) {
    writer.Append(static_cast<float>(i));
    expected += LeFloat(static_cast<float>(i));
  }
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(SignalWriter, ReplacesAnEarlierFileAndReportsAMissingFolder) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lab-1.dbn");
  // The old file is much longer than the 107 bytes that replace it, so any remainder of it would
  // show.
  WriteFileBytes(path, std::string(5000, 'x'));
  SignalWriter writer;
  ASSERT_TRUE(writer.Create(path, Layout::Binary, BinaryHeaderBytes(Sine())));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), BinaryHeaderBytes(Sine()));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const std::string missing = dir.File("no-such-folder/lab-1.dbn");
  // The same writer is used again after Close. A failed Create must leave it closed, and a later
  // Append then reports failure.
  const IoResult result = writer.Create(missing, Layout::Binary, BinaryHeaderBytes(Sine()));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "Не удалось создать файл " + missing + ": папка не найдена.");
  EXPECT_FALSE(writer.is_open());
  EXPECT_FALSE(writer.Append(1.0f));

  // A folder as the target must be refused and must survive the attempt.
  const IoResult folder = writer.Create(dir.path().string(), Layout::Binary, "");
  EXPECT_FALSE(folder);
  EXPECT_NE(folder.message.find(dir.path().string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(GeneratorWrites, BlocksFollowEachOtherInBothLayouts) {
  testsupport::TempDir dir;
  const std::string binary = dir.File("sine.dbn");
  WriteFileBytes(binary, "old contents");
  ASSERT_TRUE(WriteSignalHeader(binary, Layout::Binary, Sine()));
  EXPECT_EQ(ReadFileBytes(binary), BinaryHeaderBytes(Sine()));

  // Blocks are appended by separate calls with nothing kept between them but the file, so each
  // must continue exactly at its end.
  std::vector<float> block(16383);
  std::string expected = BinaryHeaderBytes(Sine());
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<float>(i) * 0.5f;
    expected += LeFloat(block[i]);
  }
  ASSERT_TRUE(AppendSignalSamples(binary, Layout::Binary, block));
  const std::vector<float> rest = {7.0f, 8.0f};
  ASSERT_TRUE(AppendSignalSamples(binary, Layout::Binary, rest));
  ASSERT_TRUE(AppendSignalSamples(binary, Layout::Binary, {}));  // an empty last block
  expected += LeFloat(7.0f) + LeFloat(8.0f);
  EXPECT_EQ(ReadFileBytes(binary), expected);

  SignalHeader pair = Sine();
  pair.Type = 1;
  const std::string text = dir.File("pair.dxt");
  ASSERT_TRUE(WriteSignalHeader(text, Layout::Text, pair));
  const std::vector<float> x = {0.5f, -1.0f};
  const std::vector<float> y = {1.5f, -0.25f};
  // The second list holds the other channel, and the two are interleaved: x[0], y[0], then x[1],
  // y[1]. The binary file below has the same order.
  ASSERT_TRUE(AppendSignalSamples(text, Layout::Text, x, y));
  EXPECT_EQ(ReadFileBytes(text), GeneratorTextHeader(pair) + " .5, 1.5\r\n-1,-.25\r\n");

  const std::string pairs = dir.File("pair.dbn");
  ASSERT_TRUE(WriteSignalHeader(pairs, Layout::Binary, pair));
  ASSERT_TRUE(AppendSignalSamples(pairs, Layout::Binary, x, y));
  EXPECT_EQ(ReadFileBytes(pairs), BinaryHeaderBytes(pair) + LeFloat(0.5f) + LeFloat(1.5f) +
                                      LeFloat(-1.0f) + LeFloat(-0.25f));
}

// Appending must open an existing file only. Creating one here would leave samples without a
// header, which a reader would take for the header itself.
TEST(GeneratorWrites, AFileRemovedBetweenBlocksIsReportedNotRecreated) {
  testsupport::TempDir dir;
  const std::string path = dir.File("sine.dbn");
  ASSERT_TRUE(WriteSignalHeader(path, Layout::Binary, Sine()));
  std::filesystem::remove(path);
  const std::vector<float> block = {1.0f};
  const IoResult result = AppendSignalSamples(path, Layout::Binary, block);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, "Файл " + path + " не найден.");
  EXPECT_FALSE(std::filesystem::exists(path));

  const std::string missing = dir.File("nowhere/sine.dxt");
  EXPECT_EQ(WriteSignalHeader(missing, Layout::Text, Sine()).message,
            "Не удалось создать файл " + missing + ": папка не найдена.");
}

}  // namespace
}  // namespace signalfile
