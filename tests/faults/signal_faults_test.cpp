// Signal files against what users meet on disk: folders that are missing or read-only, a full
// disk, a file removed between choosing and reading it, a file that grows while it is read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "signal/oscilloscope_reader.h"
#include "signal/output_file.h"
#include "signal/signal_writer.h"
#include "signal/workbench_reader.h"
#include "tests/support/null_signal_sink.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

namespace fs = std::filesystem;
using testsupport::LeFloat;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The header the binary tests share. Written in the Binary layout it takes 107 bytes, the number
// the size limits and file sizes below are built on, so a change to its fields must be checked
// against them.
SignalHeader Sine() {
  SignalHeader header;
  header.Remark = "sine";
  header.FunctionX = "Sin(t)";
  header.Freq = 100;
  return header;
}

// Counts by walking the iterator to the default-constructed end iterator that `{}` stands for.
// Subfolders count as one entry and are not entered. A folder that cannot be opened throws instead
// of giving 0.
std::size_t EntriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class SignalFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unprivileged child must be able to reach the folder.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec |
                                     fs::perms::others_exec | fs::perms::others_read);
  }
  testsupport::TempDir dir_;
};

TEST_F(SignalFaults, AReadOnlyFolderIsReportedAndTheEarlierFileKept) {
  const std::string path = dir_.File("lab-1.dbn");
  const std::string earlier = "an earlier run's file";
  WriteFileBytes(path, earlier);
  // Done after the earlier file is written, since the folder takes no new entries from here on.
  // Write is withheld from owner and others alike, while read and search stay so the path still
  // resolves.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  // Only the returned string comes back from the child, so both messages travel in one string,
  // joined with "|". The run's writer and the generator's header function must refuse in the same
  // words.
  const std::string answer = testsupport::RunInChild({.unprivileged = true}, [&] {
    SignalWriter writer;
    const IoResult run = writer.Create(path, Layout::Binary, BinaryHeaderBytes(Sine()));
    const IoResult generator = WriteSignalHeader(path, Layout::Text, Sine());
    return run.message + "|" + generator.message;
  });
  const std::string message = "Не удалось создать файл " + path + ": нет прав на запись.";
  EXPECT_EQ(answer, message + "|" + message);
  // Creating or removing an entry needs write permission on the folder, so it is given back before
  // the fixture takes the folder down.
  fs::permissions(dir_.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(path), earlier);
  EXPECT_EQ(EntriesIn(dir_.path()), 1u);
}

TEST_F(SignalFaults, AReadOnlyEarlierFileIsRefusedNotReplaced) {
  const std::string path = dir_.File("lab-1.dxt");
  const std::string earlier = "kept read-only on purpose";
  WriteFileBytes(path, earlier);
  fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);
  // With the folder open to everyone, a rename over the target would succeed, because rename asks
  // for write permission on the folder and not on the file replaced. The refusal must therefore
  // come from looking at the target's own permissions.
  fs::permissions(dir_.path(), fs::perms::all);
  const std::string header = WorkbenchTextHeaderBytes("x", "10", "0");
  const std::string answer = testsupport::RunInChild({.unprivileged = true}, [&] {
    SignalWriter writer;
    return writer.Create(path, Layout::Text, header).message + "|" +
           WriteSignalHeader(path, Layout::Binary, Sine()).message;
  });
  const std::string message = "Не удалось создать файл " + path + ": нет прав на запись.";
  EXPECT_EQ(answer, message + "|" + message);
  EXPECT_EQ(ReadFileBytes(path), earlier);
  EXPECT_EQ(EntriesIn(dir_.path()), 1u);
}

TEST_F(SignalFaults, AMissingFolderIsReported) {
  const std::string path = dir_.File("gone/lab-1.dxt");
  SignalWriter writer;
  EXPECT_EQ(writer.Create(path, Layout::Text, WorkbenchTextHeaderBytes("x", "10", "0")).message,
            "Не удалось создать файл " + path + ": папка не найдена.");
  // A writer whose Create failed stays usable as an object: Append answers false instead of
  // writing anywhere.
  EXPECT_FALSE(writer.Append(1.0f));
  // Create does not make the missing parent folder on its way to failing.
  EXPECT_FALSE(fs::exists(dir_.File("gone")));
}

TEST_F(SignalFaults, AFullDiskDuringARunKeepsTheEarlierFile) {
  for (const Layout layout : {Layout::Binary, Layout::Text}) {
    const std::string path = dir_.File(layout == Layout::Binary ? "full.dbn" : "full.dxt");
    const std::string earlier = "the earlier run's file, kept byte for byte";
    WriteFileBytes(path, earlier);
    const std::string header = layout == Layout::Binary ? BinaryHeaderBytes(Sine())
                                                        : WorkbenchTextHeaderBytes("x", "10", "0");
    // The size limit plays the full disk. In the binary layout 5003 bytes hold the 107-byte header
    // and exactly 1224 samples of 4 bytes (107 + 4896), so the header fits and the failure comes
    // among the samples.
    const std::string answer = testsupport::RunInChild({.fileSizeLimit = 5003}, [&] {
      SignalWriter writer;
      if (!writer.Create(path, layout, header)) return std::string("create failed");
      // The counter is also the sample value. The loop ends at the first refused sample, or at
      // 100000, far beyond the limit in both layouts. The message is read from Close, which must
      // still report a failure that an Append met earlier.
      int appended = 0;
      while (appended < 100000 && writer.Append(static_cast<float>(appended))) ++appended;
      return writer.Close().message;
    });
    EXPECT_EQ(answer, "Не удалось записать файл " + path + ": нет места на диске.");
    EXPECT_EQ(ReadFileBytes(path), earlier);
    EXPECT_TRUE(TemporaryFilesOf(path).empty());
  }
  // Both layouts ran in the same folder, so full.dbn and full.dxt are the two entries expected.
  EXPECT_EQ(EntriesIn(dir_.path()), 2u);
}

TEST_F(SignalFaults, AFullDiskKeepsTheGeneratorsEarlierFileAndWholeBlocks) {
  const std::string path = dir_.File("sine.dbn");
  const std::string earlier(5000, 'e');
  WriteFileBytes(path, earlier);
  // 50 bytes cannot hold the 107-byte header, so the write fails partway. The 5000 earlier bytes
  // survive only if the target is not truncated before the new header is complete.
  const std::string header = testsupport::RunInChild({.fileSizeLimit = 50}, [&] {
    return WriteSignalHeader(path, Layout::Binary, Sine()).message;
  });
  EXPECT_EQ(header, "Не удалось создать файл " + path + ": нет места на диске.");
  EXPECT_EQ(ReadFileBytes(path), earlier);
  EXPECT_EQ(EntriesIn(dir_.path()), 1u) << "no temporary file left behind";

  std::vector<float> block(16383, 0.5f);
  // The limit is 107 + 65532 + 10 = 65649 bytes. The header and the first block end at 65639,
  // which leaves 10 bytes for the second block: two samples of 4 bytes and half of a third.
  const std::string blocks = testsupport::RunInChild({.fileSizeLimit = 107 + 16383 * 4 + 10}, [&] {
    const IoResult made = WriteSignalHeader(path, Layout::Binary, Sine());
    const IoResult first = AppendSignalSamples(path, Layout::Binary, block);
    const IoResult second = AppendSignalSamples(path, Layout::Binary, block);
    return made.message + "|" + first.message + "|" + second.message;
  });
  // The two empty fields are the successes of the header and the first block; only the second
  // block has a message.
  EXPECT_EQ(blocks, "||Не удалось записать файл " + path + ": нет места на диске.");
  // Appending works on the target itself, so what fitted of the failed block stays, but cut back
  // to a sample boundary: 8 of the 10 spare bytes. A leftover half sample would shift every sample
  // appended after it.
  EXPECT_EQ(fs::file_size(path), 107u + 16383u * 4u + 8u);  // two whole samples of the second
}

TEST_F(SignalFaults, AFileRemovedAfterItWasChosenIsReported) {
  const std::string path = dir_.File("chosen.dbn");
  WriteFileBytes(path, BinaryHeaderBytes(Sine()) + LeFloat(1.0f));
  // The file was complete and valid before this, so its absence is the one thing the three ways of
  // opening it can report, and they must use the same words.
  fs::remove(path);
  const std::string message = "Файл " + path + " не найден.";
  testsupport::NullSignalSink sink;
  EXPECT_EQ(LoadSignalFile(path, sink).message, message);
  EXPECT_EQ(ReadWorkbenchBinaryHeader(path).open.message, message);
  InputSampleReader reader;
  EXPECT_EQ(reader.Open(path, Layout::Binary).message, message);
}

TEST_F(SignalFaults, AFileWithoutReadPermissionIsReported) {
  const std::string path = dir_.File("private.dxt");
  WriteFileBytes(path, "[Init]\r\n[Data]\r\n1\r\n");
  // The owner keeps read permission and others get none, so the refusal rests on the child running
  // as a user other than the file's owner.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  const std::string answer = testsupport::RunInChild(
      {.unprivileged = true}, [&] { return ReadWorkbenchTextHeader(path).open.message; });
  EXPECT_EQ(answer, "Нет доступа к файлу " + path + ".");
}

TEST_F(SignalFaults, AnInputRemovedDuringARunStillDeliversItsSamples) {
  const std::string path = dir_.File("input.dbn");
  WriteFileBytes(path, BinaryHeaderBytes(Sine()) + LeFloat(1.0f) + LeFloat(2.0f));
  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Binary));
  // On POSIX systems removing a file takes away only its name; the data lives on while a
  // descriptor is open. The reader must therefore hold the file open from Open on and not reopen
  // it by path in Next.
  fs::remove(path);
  EXPECT_EQ(reader.Next(), 1.0);
  EXPECT_EQ(reader.Next(), 2.0);
  EXPECT_EQ(reader.Next(), std::nullopt);
}

// Appends to the file it is loading from while the samples arrive.
struct GrowingSink : SignalSink {
  std::string path;
  std::string more;
  std::vector<std::pair<float, float>> samples;
  std::vector<std::string> errors;
  void Header(const OscilloscopeHeader&) override {}
  bool Sample(float x, float y) override {
    // The check comes before the sample is stored, so the file grows once, at the first sample.
    // The temporary stream is closed at the end of this statement, so the new bytes are in the
    // file before the loader goes on.
    if (samples.empty()) std::ofstream(path, std::ios::binary | std::ios::app) << more;
    samples.emplace_back(x, y);
    return true;
  }
  void ReadError(const std::string& message) override { errors.push_back(message); }
  void Progress(std::int64_t, std::int64_t) override {}
};

TEST_F(SignalFaults, AFileThatGrowsWhileLoadingGivesItsSamplesInOrder) {
  GrowingSink binary;
  binary.path = dir_.File("grow.dbn");
  WriteFileBytes(binary.path, BinaryHeaderBytes(Sine()) + LeFloat(1.0f) + LeFloat(2.0f));
  binary.more = LeFloat(3.0f) + LeFloat(4.0f);
  ASSERT_TRUE(LoadSignalFile(binary.path, binary));
  ASSERT_GE(binary.samples.size(), 2u);
  // Whether the added samples are seen depends on how much the loader had read or measured before
  // the first one arrived, so any count from 2 to 4 is accepted.
  ASSERT_LE(binary.samples.size(), 4u);
  for (std::size_t i = 0; i < binary.samples.size(); ++i) {
    // Sample i must be i + 1, which rules out gaps, repeats and values made of half-read bytes,
    // whatever the count.
    EXPECT_EQ(binary.samples[i].second, static_cast<float>(i + 1));
  }
  EXPECT_TRUE(binary.errors.empty());

  GrowingSink text;
  text.path = dir_.File("grow.dxt");
  // The last line ends with a line break, so the appended "3" starts a line of its own and cannot
  // join the "2" into 23.
  WriteFileBytes(text.path, "[INIT]\r\n[DATA]\r\n1\r\n2\r\n");
  text.more = "3\r\n4\r\n";
  ASSERT_TRUE(LoadSignalFile(text.path, text));
  ASSERT_GE(text.samples.size(), 2u);
  ASSERT_LE(text.samples.size(), 4u);
  for (std::size_t i = 0; i < text.samples.size(); ++i) {
    EXPECT_EQ(text.samples[i].second, static_cast<float>(i + 1));
  }
}

}  // namespace
}  // namespace signalfile
