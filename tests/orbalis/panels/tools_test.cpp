// Which companion programs may be started, and how StartTool starts them or reports a failure.
#include "orbalis/panels/tools.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/recording_launcher.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

// A program's file name on this system: the name the cases give, with ".exe" on Windows.
std::string Program(const char* name) {
#ifdef _WIN32
  return *name == '\0' ? std::string() : std::string(name) + ".exe";
#else
  return name;
#endif
}

struct AvailabilityCase {
  const char* existing;  ///< the file made in the work folder ("" for none)
  const char* path;      ///< ZelPath; relative to the work folder unless it starts with "/"
  bool available;
};

class ToolAvailabilityTest : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(ToolAvailabilityTest, ExistingFileOfTheProgramNameIgnoringCase) {
  testsupport::TempDir dir;
  const AvailabilityCase& c = GetParam();
  if (*c.existing != '\0')
    testsupport::WriteFileBytes(dir.File(Program(c.existing)), "#!/bin/sh\n");
  std::filesystem::create_directory(dir.path() / Program("sub"));
  Options options;
  options.ZelPath = Program(c.path);
  EXPECT_EQ(CheckTbrCall(options, dir.path().string()).zel, c.available);
}

INSTANTIATE_TEST_SUITE_P(
    ZelPath, ToolAvailabilityTest,
    ::testing::Values(AvailabilityCase{"zel", "zel", true},     // the default, in the work folder
                      AvailabilityCase{"ZEL", "ZEL", true},     // any letter case
                      AvailabilityCase{"zel2", "zel2", false},  // an existing file, wrong name
                      AvailabilityCase{"", "zel", false},       // no such file
                      AvailabilityCase{"", "sub", false},       // a folder
                      AvailabilityCase{"", "", false}));

TEST(ToolAvailability, AbsolutePathInAnyFolder) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir.File(Program("Vizor")), "");
  Options options;
  options.VizorPath = dir.File(Program("Vizor"));
  const ToolAvailability found = CheckTbrCall(options, "/");
  EXPECT_TRUE(found.vizor);
  EXPECT_FALSE(found.zel);
}

using testsupport::RecordingLauncher;

struct BesideCase {
  const char* inWorkDir;  ///< the file made in the work folder ("" for none)
  const char* beside;     ///< the file made beside the workbench ("" for none)
  const char* path;       ///< ZelPath
  const char* started;    ///< where the program is started from: "work", "beside" or "" (none)
};

class ToolBesideTheWorkbench : public ::testing::TestWithParam<BesideCase> {};

TEST_P(ToolBesideTheWorkbench, BareNamesMissingFromTheWorkFolderAreLookedUpBesideIt) {
  const BesideCase& c = GetParam();
  testsupport::TempDir work;
  testsupport::TempDir bin;
  const std::filesystem::path savedFolder = std::filesystem::current_path();
  std::filesystem::create_directory(work.path() / "sub");
  if (*c.inWorkDir != '\0') testsupport::WriteFileBytes(work.File(Program(c.inWorkDir)), "");
  if (*c.beside != '\0') testsupport::WriteFileBytes(bin.File(Program(c.beside)), "");
  Options options;
  options.ZelPath = Program(c.path);
  const Options before = options;
  RecordingLauncher launcher;
  launcher.programFolder = bin.path().string();
  testsupport::ScriptedDialogs dialogs;
  const ToolAvailability found = StartTool(1, options, work.path().string(), dialogs, launcher);
  std::filesystem::current_path(savedFolder);

  const std::string where = c.started;
  EXPECT_EQ(found.zel, !where.empty());
  EXPECT_EQ(CheckTbrCall(options, work.path().string(), bin.path().string()).zel, !where.empty());
  if (where.empty()) {
    EXPECT_TRUE(launcher.started.empty());
  } else {
    ASSERT_EQ(launcher.started.size(), 1u);
    const std::string folder = where == "work" ? work.path().string() : bin.path().string();
    EXPECT_EQ(testsupport::Utf8Path(launcher.started[0].first),
              testsupport::Utf8Path(folder + "/" + Program(c.path)));
    EXPECT_EQ(launcher.started[0].second, work.path().string());
  }
  // The settings keep the path as it was: nothing to save, no bytes of the file change.
  EXPECT_EQ(options.ZelPath, before.ZelPath);
}

INSTANTIATE_TEST_SUITE_P(
    ZelPath, ToolBesideTheWorkbench,
    ::testing::Values(BesideCase{"", "zel", "zel", "beside"},   // the default, installed
                      BesideCase{"zel", "zel", "zel", "work"},  // the work folder first
                      BesideCase{"", "", "zel", ""},            // in neither
                      BesideCase{"", "zel2", "zel2", ""},       // beside, but the wrong name
                      BesideCase{"", "zel", "sub/zel", ""},     // a folder part: no lookup
                      BesideCase{"sub/zel", "zel", "sub/zel", "work"}));

class StartToolTest : public ::testing::Test {
 protected:
  StartToolTest() : savedFolder_(std::filesystem::current_path()) {
    testsupport::WriteFileBytes(dir.File(kZelExecutable), "");
  }
  ~StartToolTest() override { std::filesystem::current_path(savedFolder_); }

  std::filesystem::path savedFolder_;
  testsupport::TempDir dir;
  Options options;
  testsupport::ScriptedDialogs dialogs;
  RecordingLauncher launcher;
};

TEST_F(StartToolTest, StartsTheAvailableProgramByItsFullPathInTheWorkFolder) {
  const ToolAvailability found = StartTool(1, options, dir.path().string(), dialogs, launcher);
  EXPECT_TRUE(found.zel);
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(testsupport::Utf8Path(launcher.started[0].first),
            testsupport::Utf8Path(dir.File(kZelExecutable)));
  EXPECT_EQ(launcher.started[0].second, dir.path().string());
  EXPECT_EQ(std::filesystem::current_path(), dir.path());
  EXPECT_TRUE(dialogs.messages.empty());
}

// Folders are named in the user's language: the work folder, the program's folder and the path
// handed on keep their letters (UTF-8 in, UTF-8 out, whatever the system's code page).
TEST(StartToolInFolders, CyrillicWorkAndProgramFoldersKeepTheirNames) {
  testsupport::TempDir dir;
  const std::filesystem::path savedFolder = std::filesystem::current_path();
  const std::string work = dir.File("Работа");
  const std::string bin = dir.File("Программы");
  std::filesystem::create_directory(testsupport::Utf8Path(work));
  std::filesystem::create_directory(testsupport::Utf8Path(bin));
  testsupport::WriteFileBytes(work + "/" + kZelExecutable, "");
  testsupport::WriteFileBytes(bin + "/" + kVizorExecutable, "");
  Options options;
  RecordingLauncher launcher;
  launcher.programFolder = bin;
  testsupport::ScriptedDialogs dialogs;
  EXPECT_TRUE(StartTool(1, options, work, dialogs, launcher).zel);
  EXPECT_TRUE(StartTool(3, options, work, dialogs, launcher).vizor);
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(savedFolder);

  ASSERT_EQ(launcher.started.size(), 2u);
  EXPECT_EQ(testsupport::Utf8Path(launcher.started[0].first),
            testsupport::Utf8Path(work + "/" + kZelExecutable));
  EXPECT_EQ(testsupport::Utf8Path(launcher.started[1].first),
            testsupport::Utf8Path(bin + "/" + kVizorExecutable));
  EXPECT_EQ(launcher.started[0].second, work);
  EXPECT_EQ(current, testsupport::Utf8Path(work));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartToolTest, FailedStartShowsItsText) {
  launcher.result = false;
  StartTool(1, options, dir.path().string(), dialogs, launcher);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка :");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text,
            "Не удалось вызвать \"Генератор\" ! Проверьте правильность пути.");

  testsupport::WriteFileBytes(dir.File(kVizorExecutable), "");
  StartTool(3, options, dir.path().string(), dialogs, launcher);
  EXPECT_EQ(dialogs.messages[1].text,
            "Не удалось вызвать \"Осциллограф\" !  Проверьте правильность пути.");
}

TEST_F(StartToolTest, UnavailableProgramOrOtherButtonDoesNothing) {
  StartTool(3, options, dir.path().string(), dialogs, launcher);  // no vizor file
  StartTool(2, options, dir.path().string(), dialogs, launcher);  // the separator
  EXPECT_TRUE(launcher.started.empty());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ProcessToolLauncherTest, ReportsWhetherTheProgramStarted) {
  testsupport::TempDir dir;
  ProcessToolLauncher launcher;
#ifndef _WIN32  // a program that starts and ends at once, as POSIX has it
  EXPECT_TRUE(launcher.StartDetached("/bin/true", dir.path().string()));
#endif
  testsupport::WriteFileBytes(dir.File(Program("zel")), "not a program");  // not executable
  EXPECT_FALSE(launcher.StartDetached(dir.File(Program("zel")), dir.path().string()));
}

}  // namespace
}  // namespace orbalis
