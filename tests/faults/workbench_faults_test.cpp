// The workbench's scheme files and runs against disk faults: a failed save keeps the old scheme
// file whole, a failed run keeps the earlier watch files, and every failure is shown with the path.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "tests/support/process.h"
#include "tests/support/quiet_run_observer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Builds a small scheme that can run: one integrator with a line from the block to itself and one
// watch. Nothing is written to disk here. The scheme file name decides where a run puts its
// results: with lab.skm the first watch goes to lab-1.dbn in the same folder.
Scheme WatchedIntegrator(const std::string& schemeFile) {
  Scheme scheme;
  scheme.NewScheme(',');
  scheme.AddBlock(1, BlockType::Integrator, true, nullptr);
  scheme.AddLine(1, 1, true);
  scheme.AddWatch(1);
  scheme.BlockAt(1).SetNU(1.0);
  scheme.SchemeFileName = schemeFile;
  return scheme;
}

// Flattens the dialogs into one string, a "caption: text" line per message in the order shown, so
// that they can leave a child process and be compared or searched as text.
std::string Messages(const testsupport::ScriptedDialogs& dialogs) {
  std::string all;
  for (const auto& m : dialogs.messages) all += m.caption + ": " + m.text + "\n";
  return all;
}

class WorkbenchFaults : public ::testing::Test {
 protected:
  // Others get read and search so that the unprivileged child can reach the files, but no write; a
  // test that needs the folder writable for it opens it itself.
  void SetUp() override {
    fs::permissions(dir_.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
  // Blocks creating, renaming and removing entries; files already inside keep their own
  // permissions. Call it after the test's files are in place, and give write back before the
  // fixture ends.
  void MakeFolderReadOnly() {
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  }
  testsupport::TempDir dir_;
  Options options_;
};

TEST_F(WorkbenchFaults, AFailedSchemeSaveKeepsTheOldFileWhole) {
  const std::string path = dir_.File("lab.skm");
  const Scheme scheme = WatchedIntegrator(path);
  const std::string old = "Orbalis2 an older scheme, kept whole";
  WriteFileBytes(path, old);

  // Builds the dialogs and file objects inside the child, so the limits cover the whole save, and
  // hands back the message of WriteSchemeFile. The limits are the only difference between the two
  // uses.
  auto save = [&](const testsupport::ChildLimits& limits) {
    return testsupport::RunInChild(limits, [&] {
      testsupport::ScriptedDialogs dialogs;
      InputFiles inputs(dialogs, options_, dir_.path().string(), ',');
      SchemeFiles files(dialogs, options_, inputs);
      return files.WriteSchemeFile(scheme, path);
    });
  };
  // 16 bytes are less than the 36 of the old text, so a save that wrote over the file in place
  // would leave it damaged.
  const std::string full = save({.fileSizeLimit = 16});
  EXPECT_NE(full.find(path), std::string::npos) << full;
  EXPECT_EQ(ReadFileBytes(path), old);

  MakeFolderReadOnly();
  const std::string readOnly = save({.unprivileged = true});
  EXPECT_NE(readOnly.find(path), std::string::npos) << readOnly;
  EXPECT_NE(readOnly, "child failed");
  fs::permissions(dir_.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(path), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 1) << "no stray file";

  // A missing folder fails for any user, so this part needs no child and runs in the test process.
  testsupport::ScriptedDialogs dialogs;
  InputFiles inputs(dialogs, options_, dir_.path().string(), ',');
  SchemeFiles files(dialogs, options_, inputs);
  const std::string missing = dir_.File("gone/lab.skm");
  const std::string message = files.WriteSchemeFile(scheme, missing);
  EXPECT_NE(message.find(missing), std::string::npos) << message;
}

TEST_F(WorkbenchFaults, ReadOnlySchemeAndSettingsFilesAreRefusedNotReplaced) {
  // The folder is writable for everyone and the files are not, so a save that goes through a new
  // file and a rename would get past them unless it checks the target's permissions.
  fs::permissions(dir_.path(), fs::perms::all);
  const std::string scheme = dir_.File("lab.skm");
  const std::string settings = dir_.File("Orbalis.dat");
  WriteFileBytes(scheme, "kept read-only on purpose");
  WriteFileBytes(settings, "kept too");
  for (const std::string& path : {scheme, settings})
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);

  const std::string answer = testsupport::RunInChild({.unprivileged = true}, [&] {
    testsupport::ScriptedDialogs dialogs;
    InputFiles inputs(dialogs, options_, dir_.path().string(), ',');
    SchemeFiles files(dialogs, options_, inputs);
    Scheme saved = WatchedIntegrator("Untitled.skm");
    // The scripted user picks the read-only file for a scheme still named Untitled.skm, so the
    // save has to pass the overwrite question before it reaches the disk.
    dialogs.paths = {scheme};
    dialogs.answers = {MessageAnswer::Yes};  // overwrite it
    const bool ok = files.SaveScheme(saved);
    // Four fields: the outcome, the scheme's name afterwards, the dialogs shown and the message of
    // SaveOptions, which is returned to the caller and so adds no dialog.
    return std::string(ok ? "saved" : "refused") + "|" + saved.SchemeFileName + "|" +
           Messages(dialogs) + "|" + SaveOptions(dir_.path().string(), options_);
  });
  // The name stays Untitled.skm because a refused save must not make the scheme believe it lives
  // in the chosen file. The question comes before the error, and the error names the full path.
  EXPECT_EQ(answer, "refused|Untitled.skm|Сообщение: Файл " + FileNameInMessage(scheme) +
                        " уже существует.\r\nПерезаписать его ?\nОшибка: Не удалось создать файл " +
                        scheme + ": нет прав на запись.\r\nСхема не сохранена.\n|" +
                        "Не удалось создать файл " + settings + ": нет прав на запись.");
  EXPECT_EQ(ReadFileBytes(scheme), "kept read-only on purpose");
  EXPECT_EQ(ReadFileBytes(settings), "kept too");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 2) << "no stray file";
}

TEST_F(WorkbenchFaults, ASchemeFileRemovedAfterItWasChosenIsReported) {
  testsupport::ScriptedDialogs dialogs;
  InputFiles inputs(dialogs, options_, dir_.path().string(), ',');
  SchemeFiles files(dialogs, options_, inputs);
  Scheme scheme = WatchedIntegrator(dir_.File("current.skm"));
  // The scheme's file bytes serve as a snapshot: comparing them after the failed load shows that
  // no part of the current scheme was cleared or replaced.
  const std::string before = SchemeFileBytes(scheme);
  const std::string path = dir_.File("removed.skm");
  EXPECT_FALSE(files.LoadSchemeFrom(scheme, path));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_NE(dialogs.messages[0].text.find(path), std::string::npos);
  EXPECT_EQ(SchemeFileBytes(scheme), before);
}

TEST_F(WorkbenchFaults, ARunIntoAMissingOrReadOnlyFolderIsRefused) {
  const std::string missingScheme = dir_.File("gone/lab.skm");
  {
    Scheme scheme = WatchedIntegrator(missingScheme);
    testsupport::ScriptedDialogs dialogs;
    testsupport::QuietRunObserver observer;
    SimulationRun run(scheme, dialogs, observer, ',');
    run.PrepareRun();
    // Called although preparation could not create the output. It must neither start the run nor
    // show a second error, hence NotStarted and exactly one message below.
    run.CalculateAll();
    EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
    ASSERT_EQ(dialogs.messages.size(), 1u) << Messages(dialogs);
    EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
    EXPECT_NE(dialogs.messages[0].text.find(dir_.File("gone/lab-1.dbn")), std::string::npos);
  }

  const std::string output = dir_.File("lab-1.dbn");
  const std::string earlier = "an earlier run's samples";
  WriteFileBytes(output, earlier);
  MakeFolderReadOnly();
  const std::string answer = testsupport::RunInChild({.unprivileged = true}, [&] {
    Scheme scheme = WatchedIntegrator(dir_.File("lab.skm"));
    testsupport::ScriptedDialogs dialogs;
    testsupport::QuietRunObserver observer;
    SimulationRun run(scheme, dialogs, observer, ',');
    run.PrepareRun();
    run.CalculateAll();
    // The state crosses the process border as its number on a line of its own, ahead of the
    // messages. Comparing the first two characters with "0\n" checks the whole number and not just
    // its first digit.
    return std::to_string(static_cast<int>(run.GetRunState())) + "\n" + Messages(dialogs);
  });
  EXPECT_EQ(answer.substr(0, 2), "0\n") << answer;
  EXPECT_NE(answer.find("Ошибка: "), std::string::npos) << answer;
  EXPECT_NE(answer.find(output), std::string::npos) << answer;
  fs::permissions(dir_.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(output), earlier);
}

TEST_F(WorkbenchFaults, AFullDiskStopsTheRunAndKeepsTheEarlierFiles) {
  const std::string output = dir_.File("lab-1.dbn");
  const std::string earlier = "an earlier run's samples";
  WriteFileBytes(output, earlier);
  constexpr std::uint64_t kLimit = 200000;
  const std::string answer = testsupport::RunInChild({.fileSizeLimit = kLimit}, [&] {
    Scheme scheme = WatchedIntegrator(dir_.File("lab.skm"));
    // A second watched block gives the run two output files, so the failure of one has to discard
    // the other as well.
    scheme.AddBlock(2, BlockType::Invertor, true, nullptr);
    scheme.AddLine(2, 1, true);
    scheme.AddWatch(2);
    // 100000 at a display step of 0.01 makes ten million steps, about 40 MB at 4 bytes a sample,
    // so the 200000-byte limit is met early in the run.
    scheme.Parameters.TEnd = "100000";
    // The decimal comma matches the ',' given to NewScheme and SimulationRun.
    scheme.Parameters.DisplayStep = "0,01";
    testsupport::ScriptedDialogs dialogs;
    testsupport::QuietRunObserver observer;
    SimulationRun run(scheme, dialogs, observer, ',');
    run.PrepareRun();
    run.CalculateAll();
    return Messages(dialogs);
  });
  EXPECT_NE(answer.find("Ошибка: Не удалось записать файл " + output + ": нет места на диске."),
            std::string::npos)
      << answer;
  // A run stopped by the disk must not also announce that the calculation is finished.
  EXPECT_EQ(answer.find("Вычисления закончены."), std::string::npos) << answer;
  EXPECT_EQ(ReadFileBytes(output), earlier);
  EXPECT_FALSE(fs::exists(dir_.File("lab-2.dbn")))
      << "no file of the failed run replaces its target";
  // Only the earlier lab-1.dbn remains: the scheme itself was never saved, and the unfinished
  // outputs of both watches are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 1) << "no stray file";
}

}  // namespace
}  // namespace orbalis
