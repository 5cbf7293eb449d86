// The settings dialog through its real widgets: what it shows, the bytes "&Применить" writes,
// the sorting rule, the program choices, and cancelling after an apply.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <filesystem>

#include "orbalis/panels/options_dialog.h"
#include "signal/cp1251.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::Le16;

// Checks a settings dialog that edits an Options object, writes it to Orbalis.dat in the work
// folder and, depending on the sorting choice, sorts the scheme's lines. Each test builds its
// dialog over the fixture's options and context, changes widgets and then presses a button; the
// choices reach the options only when they are applied. The expected file is put together byte by
// byte with SettingsFile, so the order of the flags and the encoding of the paths are compared
// too.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() : savedFolder_(std::filesystem::current_path()) {}
  // Choosing a program changes the current folder of the whole process, so it is put back for the
  // tests that follow. This body runs before dir is destroyed, which matters because Windows
  // cannot remove a folder that is current.
  ~SettingsDialogTest() override { std::filesystem::current_path(savedFolder_); }

  std::string SettingsBytes() const { return testsupport::ReadFileBytes(dir.File("Orbalis.dat")); }
  std::array<int, 5> Slots(int block) const {
    std::array<int, 5> inputs{};
    // Inputs are numbered from 1 and the array from 0, so slot 3 is found at index 2.
    for (int s = 1; s <= 5; ++s) inputs[s - 1] = scheme.BlockAt(block).GetInputs(s);
    return inputs;
  }

  std::filesystem::path savedFolder_;
  testsupport::TempDir dir;
  Scheme scheme;
  Options options;
  testsupport::ScriptedDialogs dialogs;
  PanelContext context{&scheme, &dialogs, ',', dir.path().string()};
};

/// The settings file's bytes for the given flags and paths.
std::string SettingsFile(const std::string& flags, const std::string& zel,
                         const std::string& vizor) {
  // Each path follows its length in bytes, so the caller must pass it already in the file's
  // encoding for the length to be right.
  return Le16(2) + flags + Le16(static_cast<int>(zel.size())) + zel +
         Le16(static_cast<int>(vizor.size())) + vizor;
}

TEST_F(SettingsDialogTest, ShowsTheSettingsAndApplyWritesTheirBytes) {
  frmOptions dialog(options, context);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orbalis - Настройка"));
  EXPECT_FALSE(dialog.chkDeleteBlock()->isChecked());
  EXPECT_TRUE(dialog.chkBlocksFill()->isChecked());
  EXPECT_TRUE(dialog.chkSortLines()->isChecked());
  EXPECT_TRUE(dialog.optShowNot1()->isChecked());
  EXPECT_EQ(dialog.txtZel()->text().toStdString(), kZelExecutable);
  EXPECT_EQ(dialog.txtVizor()->text().toStdString(), kVizorExecutable);

  // Counts one signal per press of the apply button, whether or not a setting was changed.
  QSignalSpy applied(&dialog, &frmOptions::optionsApplied);
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  // The explicit length of 7 is needed because the flags contain zero bytes, and a plain C string
  // would end at the first one.
  EXPECT_EQ(SettingsBytes(),
            SettingsFile(std::string("\0\0\0\xff\xff\0\0", 7), kZelExecutable, kVizorExecutable));
  EXPECT_EQ(applied.count(), 1);

  dialog.chkDeleteLine()->click();
  dialog.chkBlocksFill()->click();
  dialog.optShowAlways()->click();
  dialog.chkOpenSave()->click();
  dialogs.paths = {"/opt/Генератор/zel"};
  QTest::mouseClick(dialog.cmdZel(), Qt::LeftButton);
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  // Against the first file, the second flag (deleting a line) is now on, the fourth (filling
  // blocks) is off, the fifth (sorting) is still on, and the last two were switched on by the
  // other two clicks. The path is written in CP1251, where it takes 18 bytes against 27 in UTF-8,
  // while options.ZelPath keeps the UTF-8 text.
  EXPECT_EQ(SettingsBytes(),
            SettingsFile(std::string("\0\xff\0\0\xff\xff\xff", 7),
                         signalfile::ToCp1251("/opt/Генератор/zel"), kVizorExecutable));
  EXPECT_TRUE(options.CfmDeleteLine);
  EXPECT_FALSE(options.MakeBlocksFill);
  EXPECT_TRUE(options.KShowAlways);
  EXPECT_TRUE(options.MsgOpenSave);
  EXPECT_EQ(options.ZelPath, "/opt/Генератор/zel");
}

TEST_F(SettingsDialogTest, CancelAfterApplyKeepsTheAppliedSettingsAndFile) {
  frmOptions dialog(options, context);
  dialog.show();
  dialog.chkDeleteBlock()->click();
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  const std::string written = SettingsBytes();
  // Ticked after the apply and then cancelled, so it must reach neither the options nor the file.
  dialog.chkDeleteWatch()->click();
  QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(options.CfmDeleteBlock);
  EXPECT_FALSE(options.CfmDeleteWatch);
  EXPECT_EQ(SettingsBytes(), written);

  // A new dialog starts from the applied options, so the cancelled tick is gone and one click sets
  // it again.
  frmOptions again(options, context);
  again.show();
  again.chkDeleteWatch()->click();
  QTest::mouseClick(again.cmdOK(), Qt::LeftButton);  // applies, then closes
  EXPECT_FALSE(again.isVisible());
  EXPECT_TRUE(options.CfmDeleteWatch);
  // Two bytes of leading number come first, so index 4 is the third flag, the one for deleting a
  // watch.
  EXPECT_EQ(SettingsBytes()[4], '\xff');
}

TEST_F(SettingsDialogTest, UntickingSortingCallsSortLinesWithoutSpreadOnce) {
  scheme.AddBlock(1, BlockType::Integrator, false, nullptr);
  scheme.AddBlock(2, BlockType::Integrator, false, nullptr);
  ASSERT_TRUE(scheme.AddLine(1, 2, true));
  ASSERT_EQ(Slots(2), (std::array<int, 5>{0, 0, 1, 0, 0}));  // spread about slot 3

  frmOptions dialog(options, context);
  // Sorting was on by default, so this click turns it off.
  dialog.chkSortLines()->click();
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  EXPECT_FALSE(options.MakeSortLines);
  EXPECT_EQ(Slots(2), (std::array<int, 5>{1, 0, 0, 0, 0}));  // SortLines(False): packed

  // Applying again with sorting still off sorts nothing.
  scheme.BlockAt(2).SetInputs(1, 0);
  // The line is moved by hand to slot 3, where packing would have taken it back to slot 1; finding
  // it still there shows that no sort ran.
  scheme.BlockAt(2).SetInputs(3, 1);
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  EXPECT_EQ(Slots(2), (std::array<int, 5>{0, 0, 1, 0, 0}));

  // Ticked, every apply sorts with the spread.
  scheme.BlockAt(2).SetInputs(3, 0);
  // Slot 5 is a place the spread does not give a single line, so its return to slot 3 proves the
  // sort.
  scheme.BlockAt(2).SetInputs(5, 1);
  dialog.chkSortLines()->click();
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  EXPECT_TRUE(options.MakeSortLines);
  EXPECT_EQ(Slots(2), (std::array<int, 5>{0, 0, 1, 0, 0}));
}

TEST_F(SettingsDialogTest, ProgramChoiceListsOnlyThePlatformProgramName) {
  frmOptions dialog(options, context);
  dialogs.paths = {""};  // cancelled
  QTest::mouseClick(dialog.cmdVizor(), Qt::LeftButton);
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  // This reference points into openRequests, and the next dialog adds to that list and may move
  // its elements, so use it only before the click on cmdZel.
  const FileDialogRequest& request = dialogs.openRequests[0];
  EXPECT_EQ(request.title, "Выберите запускной файл");
  // The filter is a description and a pattern split by "|"; the pattern is the bare program name,
  // with no wildcard.
  EXPECT_EQ(request.filter, std::string("Запускной файл \"Осциллографа\" (") + kVizorExecutable +
                                ")|" + kVizorExecutable);
  EXPECT_EQ(request.folder, dir.path().string());
  EXPECT_EQ(request.fileName, kVizorExecutable);
  EXPECT_TRUE(request.mustExist);
  EXPECT_EQ(dialog.txtVizor()->text().toStdString(), kVizorExecutable);
  EXPECT_EQ(std::filesystem::current_path(), dir.path());  // the work folder is current again

  dialogs.paths = {"/usr/local/bin/zel"};
  QTest::mouseClick(dialog.cmdZel(), Qt::LeftButton);
  EXPECT_EQ(dialogs.openRequests[1].filter, std::string("Запускной файл \"Генератора\" (") +
                                                kZelExecutable + ")|" + kZelExecutable);
  EXPECT_EQ(dialog.txtZel()->text(), QStringLiteral("/usr/local/bin/zel"));
  EXPECT_EQ(options.ZelPath, kZelExecutable);  // only an apply takes it
}

TEST_F(SettingsDialogTest, FailedSaveIsReported) {
  PanelContext missing = context;
  // Only the work folder differs from the fixture's context; it does not exist, so the settings
  // file cannot be created there.
  missing.workDir = dir.File("no such folder");
  frmOptions dialog(options, missing);
  QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_FALSE(dialogs.messages[0].text.empty());
}

}  // namespace
}  // namespace orbalis
