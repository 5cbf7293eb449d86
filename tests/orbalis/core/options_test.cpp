/*
 * Checks how the settings are stored in Orbalis.dat by saving to a temporary folder, comparing the
 * raw bytes, and loading hand-made files. The layout under test is a 16-bit version number 2,
 * seven flag bytes, then two paths, each behind a 16-bit length. SaveOptions reports success with
 * an empty string, LoadOptions with true. One set of non-default values serves both as data to
 * save and as the earlier contents of a load target, so a field that is skipped or wrongly
 * overwritten shows up in the comparison.
 */
#include "orbalis/core/options.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>

#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::Le16;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Every field differs from its default, and the generator path holds Cyrillic letters.
Options Changed() {
  Options options;
  options.CfmDeleteBlock = true;
  options.CfmDeleteLine = true;
  options.CfmDeleteWatch = true;
  options.MakeBlocksFill = false;
  options.MakeSortLines = false;
  options.KShowAlways = true;
  options.MsgOpenSave = true;
  options.ZelPath = "/opt/генератор/zel";
  options.VizorPath = "";
  return options;
}

// Uses EXPECT throughout so that one call reports every differing field. A field missing from this
// list would go unchecked in the tests that load.
void ExpectEqual(const Options& a, const Options& b) {
  EXPECT_EQ(a.CfmDeleteBlock, b.CfmDeleteBlock);
  EXPECT_EQ(a.CfmDeleteLine, b.CfmDeleteLine);
  EXPECT_EQ(a.CfmDeleteWatch, b.CfmDeleteWatch);
  EXPECT_EQ(a.MakeBlocksFill, b.MakeBlocksFill);
  EXPECT_EQ(a.MakeSortLines, b.MakeSortLines);
  EXPECT_EQ(a.KShowAlways, b.KShowAlways);
  EXPECT_EQ(a.MsgOpenSave, b.MsgOpenSave);
  EXPECT_EQ(a.ZelPath, b.ZelPath);
  EXPECT_EQ(a.VizorPath, b.VizorPath);
}

TEST(Options, DefaultsAreWrittenByteForByte) {
  TempDir dir;
  Options options = Changed();
  // Starting from changed values makes this call prove itself: a field it failed to reset would
  // alter the bytes below.
  SetDefaultOptions(options);
  ASSERT_EQ(SaveOptions(dir.path().string(), options), "");
  // "zel" and "vizor" here, "zel.exe" and "vizor.exe" on Windows.
  const std::string zel = kZelExecutable;
  const std::string vizor = kVizorExecutable;
  const std::string expected = Le16(2) + std::string("\x00\x00\x00\xFF\xFF\x00\x00", 7) +
                               Le16(static_cast<int>(zel.size())) + zel +
                               Le16(static_cast<int>(vizor.size())) + vizor;
  EXPECT_EQ(ReadFileBytes(dir.File("Orbalis.dat")), expected);
}

TEST(Options, WindowsDefaultPathsMakeThe29ByteFile) {
  TempDir dir;
  Options options;
  options.ZelPath = "zel.exe";
  options.VizorPath = "vizor.exe";
  ASSERT_EQ(SaveOptions(dir.path().string(), options), "");
  // The explicit lengths keep the zero bytes; built from the bare literal, the flags string would
  // end at its first zero and be empty.
  const std::string expected =
      std::string("\x02\x00", 2) + std::string("\x00\x00\x00\xFF\xFF\x00\x00", 7) +
      std::string("\x07\x00", 2) + "zel.exe" + std::string("\x09\x00", 2) + "vizor.exe";
  // 2 + 7 + 2 + 7 + 2 + 9 = 29.
  ASSERT_EQ(expected.size(), 29u);
  EXPECT_EQ(ReadFileBytes(dir.File("Orbalis.dat")), expected);
  Options read = Changed();
  ASSERT_TRUE(LoadOptions(dir.path().string(), read));
  ExpectEqual(read, options);
}

TEST(Options, ChangedSettingsReadBackAndPathsAreWindows1251) {
  TempDir dir;
  ASSERT_EQ(SaveOptions(dir.path().string(), Changed()), "");
  const std::string bytes = ReadFileBytes(dir.File("Orbalis.dat"));
  // 2 + 7 flags + 2 + 18 characters of the path + 2 + nothing.
  EXPECT_EQ(bytes.size(), 31u);
  // The length sits at offset 9, after version and flags. It counts Windows-1251 bytes: 5 for
  // "/opt/", 9 for the Cyrillic folder, 4 for "/zel"; in UTF-8 the same path would take 27.
  EXPECT_EQ(bytes.substr(9, 2), Le16(18));
  EXPECT_EQ(bytes.substr(16, 9), "\xE3\xE5\xED\xE5\xF0\xE0\xF2\xEE\xF0");

  Options read;
  ASSERT_TRUE(LoadOptions(dir.path().string(), read));
  ExpectEqual(read, Changed());
}

TEST(Options, OnlyByte255IsTrue) {
  TempDir dir;
  // The fourth and fifth flags default to true, so reading them as false from 00 and FE shows that
  // they come from the file.
  WriteFileBytes(dir.File("Orbalis.dat"), Le16(2) + std::string("\x01\xFF\x80\x00\xFE\xFF\x00", 7) +
                                              Le16(1) + "z" + Le16(0));
  Options read;
  ASSERT_TRUE(LoadOptions(dir.path().string(), read));
  EXPECT_FALSE(read.CfmDeleteBlock);
  EXPECT_TRUE(read.CfmDeleteLine);
  EXPECT_FALSE(read.CfmDeleteWatch);
  EXPECT_FALSE(read.MakeBlocksFill);
  EXPECT_FALSE(read.MakeSortLines);
  EXPECT_TRUE(read.KShowAlways);
  EXPECT_FALSE(read.MsgOpenSave);
  EXPECT_EQ(read.ZelPath, "z");
  EXPECT_EQ(read.VizorPath, "");
}

// The name becomes part of the test's name, so it may hold only letters and digits.
struct BadFile {
  const char* name;
  std::string bytes;
};

class OptionsRefused : public ::testing::TestWithParam<BadFile> {};

// A refused file leaves the options exactly as they were, so the caller's defaults stand.
TEST_P(OptionsRefused, LeavesOptionsUntouched) {
  TempDir dir;
  WriteFileBytes(dir.File("Orbalis.dat"), GetParam().bytes);
  Options options = Changed();
  EXPECT_FALSE(LoadOptions(dir.path().string(), options));
  ExpectEqual(options, Changed());
}

const std::string kFlags("\x00\x00\x00\xFF\xFF\x00\x00", 7);

// The two version rows are otherwise complete files, so the number alone must cause the refusal.
// The last two rows hold valid flags and a valid first path; a loader that assigned fields while
// reading would already have changed the options when it met the cut.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionsRefused,
    ::testing::Values(
        BadFile{"Empty", ""}, BadFile{"Version1", Le16(1) + kFlags + Le16(0) + Le16(0)},
        BadFile{"Version3", Le16(3) + kFlags + Le16(0) + Le16(0)},
        BadFile{"FlagsCut", Le16(2) + kFlags.substr(0, 4)}, BadFile{"NoLengths", Le16(2) + kFlags},
        BadFile{"NegativeLength", Le16(2) + kFlags + Le16(-1) + Le16(0)},
        BadFile{"FirstPathCut", Le16(2) + kFlags + Le16(7) + "zel"},
        BadFile{"SecondLengthCut", Le16(2) + kFlags + Le16(3) + "zel" + "\x05"},
        BadFile{"SecondPathCut", Le16(2) + kFlags + Le16(3) + "zel" + Le16(9) + "viz"}),
    [](const auto& info) { return info.param.name; });

TEST(Options, MissingFileIsRefused) {
  TempDir dir;
  Options options = Changed();
  EXPECT_FALSE(LoadOptions(dir.path().string(), options));
  ExpectEqual(options, Changed());
}

#ifndef _WIN32  // named pipes of this kind are POSIX
// Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so a
// loader that simply opened the file would hang this test.
TEST(Options, NamedPipeIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("Orbalis.dat").c_str(), 0600), 0);
  Options options = Changed();
  EXPECT_FALSE(LoadOptions(dir.path().string(), options));
  ExpectEqual(options, Changed());
}
#endif

TEST(Options, SavingReplacesALongerFileWhole) {
  TempDir dir;
  WriteFileBytes(dir.File("Orbalis.dat"), std::string(200, 'x'));
  // If the old contents were not cut off, the size would remain 200.
  ASSERT_EQ(SaveOptions(dir.path().string(), Options{}), "");
  // 21 bytes with the default names "zel" and "vizor" (29 with Windows's "zel.exe", "vizor.exe").
  EXPECT_EQ(ReadFileBytes(dir.File("Orbalis.dat")).size(),
            2 + 7 + 2 + sizeof kZelExecutable - 1 + 2 + sizeof kVizorExecutable - 1);
}

TEST(Options, FailedSaveNamesThePath) {
  TempDir dir;
  // The folder is never created, so the save has to fail, and its message must name the full file
  // path.
  const std::string missing = dir.File("no-such-folder");
  const std::string message = SaveOptions(missing, Options{});
  EXPECT_NE(message.find(missing + "/Orbalis.dat"), std::string::npos) << message;
}

}  // namespace
}  // namespace orbalis
