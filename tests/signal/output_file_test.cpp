// The replace rule's own cases that the programs' fault tests do not reach: permissions kept,
// what a killed write left behind removed, links followed through chains and refused in a loop,
// and nothing of an abandoned file reaching the target.
#include "signal/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace signalfile {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

TEST(OutputFile, ReplacesWholeKeepingPermissionsAndRemovingAKilledWritesLeftover) {
  testsupport::TempDir dir;
  const std::string path = dir.File("lab.skm");
  WriteFileBytes(path, "an older and longer scheme file");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // Left by a killed save of an earlier version, and by one of a writer that is gone.
  WriteFileBytes(dir.File(".lab.skm.partial"), "left by a killed save");
  WriteFileBytes(TemporaryFileName(path, 0x7ffffffe, 1), "left by a killed save");
  ASSERT_EQ(TemporaryFilesOf(path).size(), 1u);
  ASSERT_TRUE(ReplaceFile(path, "new"));
  EXPECT_EQ(ReadFileBytes(path), "new");
#ifndef _WIN32  // Windows files carry no such permission bits
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(OutputFile, AnAbandonedFileNeverReachesTheTarget) {
  testsupport::TempDir dir;
  const std::string path = dir.File("keep.dbn");
  WriteFileBytes(path, "earlier");
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("half of a new file"));
    EXPECT_EQ(TemporaryFilesOf(path).size(), 1u);
  }
  EXPECT_EQ(ReadFileBytes(path), "earlier");
  EXPECT_TRUE(TemporaryFilesOf(path).empty());
}

#ifndef _WIN32  // symbolic links are POSIX here
TEST(OutputFile, LinksAreFollowedThroughChainsAndALoopIsRefused) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "a/b");
  WriteFileBytes(dir.File("a/b/final.dxt"), "earlier");
  fs::create_symlink("b/final.dxt", dir.path() / "a/middle.dxt");
  fs::create_symlink("a/middle.dxt", dir.path() / "first.dxt");
  ASSERT_TRUE(ReplaceFile(dir.File("first.dxt"), "new"));
  EXPECT_EQ(ReadFileBytes(dir.File("a/b/final.dxt")), "new");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "first.dxt"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "a/middle.dxt"));

  fs::create_symlink("loop2", dir.path() / "loop1");
  fs::create_symlink("loop1", dir.path() / "loop2");
  EXPECT_EQ(ReplaceFile(dir.File("loop1"), "x").message,
            "Не удалось создать файл " + dir.File("loop1") + ".");
}
#endif

}  // namespace
}  // namespace signalfile
