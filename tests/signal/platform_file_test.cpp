// What differs between the systems: path separators, names outside ASCII, replacing a file that
// another program holds open, devices, and the user's decimal separator.
#include "signal/platform_file.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The system's own ReplaceFile is no concern of these tests: the name is signalfile's here.
#undef ReplaceFile
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "signal/byte_source.h"
#include "signal/file_names.h"
#include "signal/output_file.h"
#include "signal/signal_writer.h"
#include "signal/system_number_format.h"
#include "signal/workbench_reader.h"
#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// For each row here, folder and bare joined give the path back. The folder part keeps its closing
// separator, and either part may be empty.
struct SplitCase {
  const char* path;
  const char* folder;
  const char* bare;
};

// Each row is split by both functions, so the two must agree on where the folder ends.
class PathSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplitTest, FolderAndBareName) {
  EXPECT_EQ(FolderPart(GetParam().path), GetParam().folder);
  EXPECT_EQ(BareName(GetParam().path), GetParam().bare);
}

#ifdef _WIN32
// Both slashes separate, also when mixed in one path. A colon ends the folder part only behind a
// drive letter: C:lab.skm gives C: and lab.skm, while 1:lab.skm stays whole as a bare name.
INSTANTIATE_TEST_SUITE_P(
    Windows, PathSplitTest,
    ::testing::Values(SplitCase{"C:\\Лабы\\sine.dbn", "C:\\Лабы\\", "sine.dbn"},
                      SplitCase{"C:/labs/a-1.dxt", "C:/labs/", "a-1.dxt"},
                      SplitCase{"C:\\labs/mixed\\lab.skm", "C:\\labs/mixed\\", "lab.skm"},
                      SplitCase{"C:lab.skm", "C:", "lab.skm"},
                      SplitCase{"\\\\server\\share\\in.dbn", "\\\\server\\share\\", "in.dbn"},
                      SplitCase{"D:\\labs\\", "D:\\labs\\", ""},
                      SplitCase{"1:lab.skm", "", "1:lab.skm"},
                      SplitCase{"lab.skm", "", "lab.skm"}));
#else
// Here only the forward slash separates. A backslash or a colon is an ordinary character of a
// name, so C:\labs\lab.skm has no folder part at all.
INSTANTIATE_TEST_SUITE_P(Posix, PathSplitTest,
                         ::testing::Values(SplitCase{"/home/u/Лабы/sine.dbn", "/home/u/Лабы/",
                                                     "sine.dbn"},
                                           SplitCase{"C:\\labs\\lab.skm", "", "C:\\labs\\lab.skm"},
                                           SplitCase{"C:lab.skm", "", "C:lab.skm"},
                                           SplitCase{"/home/u/", "/home/u/", ""}));
#endif

// The name is given in UTF-8 throughout, and the same path must serve creating, appending, looking
// up and reading. A step that took the bytes in another encoding would miss the file or make a
// second one.
TEST(PlatformFiles, CyrillicNamesAreWrittenFoundAndReadBack) {
  TempDir dir;
  const std::string folder = dir.File("Лабораторная");
  ASSERT_TRUE(std::filesystem::create_directory(testsupport::Utf8Path(folder)));
  EXPECT_TRUE(FolderExists(folder));
  const std::string path = folder + "/синус.dbn";

  SignalHeader header;
  header.Remark = "синус";
  header.FunctionX = "Sin(t)";
  header.Freq = 100;
  ASSERT_TRUE(WriteSignalHeader(path, Layout::Binary, header));
  // Two samples of 4 bytes behind a header of 20 + 40 + 40 + 2 + 1 + 4 = 107 bytes make the 115
  // bytes expected below. Both values are exact in binary, so they can be compared with == after
  // reading.
  const float samples[] = {0.0f, 0.5f};
  ASSERT_TRUE(AppendSignalSamples(path, Layout::Binary, samples));

  EXPECT_TRUE(FileExistsWithName(path));
  std::string name;
  // Only the last component comes back, without the folder.
  ASSERT_TRUE(platform::NameOnDisk(path, name));
  EXPECT_EQ(name, "синус.dbn");
  // The bytes on disk under the UTF-16 name the system keeps.
  EXPECT_EQ(ReadFileBytes(path).size(), 107u + 8u);

  InputSampleReader reader;
  ASSERT_TRUE(reader.Open(path, Layout::Binary));
  EXPECT_EQ(reader.Next(), 0.0);
  EXPECT_EQ(reader.Next(), 0.5);
  // The end is an empty optional and not a zero, since the first sample is itself 0.0.
  EXPECT_EQ(reader.Next(), std::nullopt);
}

// Writes and reads on descriptors, below the signal formats, to show that neither direction
// translates anything.
TEST(PlatformFiles, BinaryFilesKeepEveryByte) {
  TempDir dir;
  const std::string path = dir.File("bytes.dbn");
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // These are the bytes a Windows text mode would alter: a lone LF would gain a CR, CR LF would
  // lose one, and 0x1A would end the reading. With them the string is 256 + 4 = 260 bytes long.
  all += "\n\r\n\x1A";
  int error = 0;
  // A descriptor of 0 or more means success; otherwise the reason is in error.
  const int fd = platform::CreateNew(path, error);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(WriteAll(fd, all.data(), all.size(), error));
  EXPECT_TRUE(platform::Close(fd, error));
  EXPECT_EQ(ReadFileBytes(path), all);

  OpenedFile file = OpenForReading(path);
  ASSERT_TRUE(file.result);
  EXPECT_EQ(file.size, static_cast<std::int64_t>(all.size()));
  ByteSource source(file.fd, 16);
  // 260 bytes are asked for at once although the source was made with 16, so all of them must then
  // lie in one piece at data().
  ASSERT_TRUE(source.Ensure(all.size()));
  EXPECT_EQ(std::string(source.data(), source.available()), all);
  // The descriptor is closed only after the last use of the source that reads from it.
  CloseFile(file.fd);
}

#ifdef _WIN32
// The lookup ignores case but returns the spelling kept on disk, so asking for SINE.DBN yields
// Sine.dbn.
TEST(PlatformFiles, ExistenceComparesTheNameOnDiskIgnoringCase) {
  TempDir dir;
  WriteFileBytes(dir.File("Sine.dbn"), "x");
  std::string name;
  ASSERT_TRUE(platform::NameOnDisk(dir.File("SINE.DBN"), name));
  EXPECT_EQ(name, "Sine.dbn");
  EXPECT_TRUE(FileExistsWithName(dir.File("sine.dbn")));
  // An asterisk is no wildcard here. Taken as a pattern, sine.* would match Sine.dbn and report a
  // file that nobody named.
  EXPECT_FALSE(FileExistsWithName(dir.File("sine.*")));
}

// Whether a file can be made in `folder`, told by making one.
bool AFileCanBeMadeIn(const std::string& folder) {
  const std::filesystem::path probe = testsupport::Utf8Path(folder) / "probe-of-the-test.tmp";
  bool made = false;
  {
    // The inner block closes the stream before the removal, because Windows does not delete a file
    // that is still held open this way.
    std::ofstream file(probe, std::ios::binary);
    made = file.is_open();
  }
  // The overload with an error code does not throw when the probe was never made and there is
  // nothing to remove.
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  return made;
}

// A folder may be written exactly when a file can be made in it, whatever its read-only mark
// says; the check leaves nothing behind. Under wine on Linux, Z:\sys is a folder in which
// nothing can be made even by root.
TEST(PlatformFiles, AFolderMayBeWrittenExactlyWhenAFileCanBeMadeInIt) {
  TempDir dir;
  const std::string marked = dir.File("Только чтение");
  std::filesystem::create_directory(testsupport::Utf8Path(marked));
  // On a folder this attribute does not stop files from being made inside, so a check that went by
  // the attribute would wrongly refuse this one.
  ASSERT_TRUE(::SetFileAttributesW(platform::Utf16(marked).c_str(), FILE_ATTRIBUTE_READONLY));
  int refusals = 0;
  for (const std::string& folder : {dir.path().string(), marked, std::string("Z:\\sys")}) {
    SCOPED_TRACE(folder);
    // Z:\sys is absent on an ordinary Windows system, and such an entry is passed over.
    if (platform::Status(folder).kind != platform::FileKind::Folder) continue;
    // The expected answer is found by trying, so the test needs no knowledge of the rights of the
    // account it runs under.
    const bool possible = AFileCanBeMadeIn(folder);
    int error = 0;
    EXPECT_EQ(platform::MayWrite(folder, error), possible);
    // The error is set exactly when the answer is no, so a caller can rely on either.
    EXPECT_EQ(error != 0, !possible);
    if (!possible) ++refusals;
  }
  ::SetFileAttributesW(platform::Utf16(marked).c_str(), FILE_ATTRIBUTE_NORMAL);
  // Nothing is left of the checks.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // The single entry counted above is the marked folder itself, which must be empty too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(testsupport::Utf8Path(marked)), {}),
            0);
  // Without a refusal only the positive answer was tried, so the run shows as skipped and not as
  // passed. Expectations that failed earlier still fail the test.
  if (refusals == 0) GTEST_SKIP() << "no folder here in which a file cannot be made";
}

// NUL can be opened like a file on Windows, so the refusal has to come from looking at what kind
// of thing it is.
TEST(PlatformFiles, ADeviceIsRefusedWithoutWaiting) {
  const OpenedFile file = OpenForReading("NUL");
  EXPECT_FALSE(file.result);
  EXPECT_EQ(file.result.message, "Не удалось открыть файл NUL.");
}

TEST(PlatformFiles, AFileHeldOpenByAnotherProgramIsKeptAndTheRefusalSaysWhy) {
  TempDir dir;
  const std::string path = dir.File("held.dbn");
  WriteFileBytes(path, "earlier");
  {
    // Another program's reader, opened the usual way: it does not let the file be replaced.
    std::ifstream reader(testsupport::Utf8Path(path), std::ios::binary);
    // If the reader had not opened, nothing would hold the file and the write would rightly
    // succeed.
    ASSERT_TRUE(reader.is_open());
    SignalHeader header;
    header.Freq = 10;
    const IoResult result = WriteSignalHeader(path, Layout::Binary, header);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message,
              "Не удалось записать файл " + path + ": файл открыт другой программой.");
  }
  EXPECT_EQ(ReadFileBytes(path), "earlier");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
#endif

// A stamp is compared as a whole: equal while the file is untouched, different once it was
// replaced or has grown. A missing file has a stamp as well, with its own kind and ENOENT.
TEST(PlatformFiles, AStampTellsAReplacedOrGrownFileFromTheSameOne) {
  TempDir dir;
  const std::string path = dir.File("Сигнал.dxt");
  EXPECT_EQ(platform::Stamp(path).error, ENOENT);
  EXPECT_EQ(platform::Stamp(path).kind, platform::FileKind::Missing);
  WriteFileBytes(path, "1\r\n");
  const platform::FileStamp first = platform::Stamp(path);
  EXPECT_EQ(first.kind, platform::FileKind::Regular);
  EXPECT_EQ(first.size, 3);
  EXPECT_EQ(platform::Stamp(path), first);
  // Replaced by rename with bytes of the same length: another file all the same.
  ASSERT_TRUE(ReplaceFile(path, "2\r\n"));
  const platform::FileStamp replaced = platform::Stamp(path);
  EXPECT_EQ(replaced.size, 3);
  // Both files are 3 bytes long, so the size cannot tell them apart and something else in the
  // stamp must.
  EXPECT_NE(replaced, first);
  {
    std::ofstream out(testsupport::Utf8Path(path), std::ios::binary | std::ios::app);
    out << "3\r\n";
  }
  const platform::FileStamp grown = platform::Stamp(path);
  // 3 bytes were there and 3 were appended in place.
  EXPECT_EQ(grown.size, 6);
  EXPECT_NE(grown, replaced);
  EXPECT_EQ(platform::Stamp(dir.path().string()).kind, platform::FileKind::Folder);
}

// Stand for the system's answer, so the rule is tested without touching the user's settings.
std::string Comma() { return ","; }
std::string Point() { return "."; }
// One character but two bytes, so it cannot be returned as a single char.
std::string ArabicSeparator() { return "\xD9\xAB"; }
std::string Nothing() { return ""; }

TEST(SystemDecimalSeparator, OneAsciiCharacterIsTakenAnythingElseFallsBack) {
  // The fallback differs from the answer, which shows where the result came from: fallback '.'
  // with answer "," gives ','. In the third line the two-byte answer is turned down and the
  // fallback '.' returns.
  EXPECT_EQ(SystemDecimalSeparator('.', Comma), ',');
  EXPECT_EQ(SystemDecimalSeparator(',', Point), '.');
  EXPECT_EQ(SystemDecimalSeparator('.', ArabicSeparator), '.');
  EXPECT_EQ(SystemDecimalSeparator(',', Nothing), ',');
}

}  // namespace
}  // namespace signalfile
