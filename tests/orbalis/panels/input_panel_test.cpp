// The input panel through its real widgets and the real external-input code: what it shows,
// renaming, and "&Изменить" taking, cancelling or rejecting another file.
#include "orbalis/panels/input_panel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

using testsupport::Le16;
using testsupport::LeFloat;

// Checks what an external-input panel shows for a block and how the block reacts when its signal
// file is changed. Padded and BinarySignal build small signal files in a temporary folder, and the
// scripted dialogs hand their paths to the real InputFiles code. The fixture creates the block
// from the first file; each test then calls FillInputPanel for block 2 before using the widgets.
std::string Padded(const std::string& text, std::size_t length) {
  // The subtraction is unsigned, so text must not be longer than length. "sine" padded to 20 gets
  // 16 spaces.
  return text + std::string(length - text.size(), ' ');
}

/// A one-variable binary signal file: the 107-byte header and `samples` values.
std::string BinarySignal(const std::string& remark, const std::string& function, int freq,
                         float start, int samples) {
  // The header adds up as 20 + 40 + 40 bytes of text, 2 for the frequency, 1 zero byte and 4 for
  // the start time, 107 in all. The text fields have fixed widths, so a wrong padding would shift
  // everything after it.
  std::string bytes = Padded(remark, 20) + Padded(function, 40) + Padded("", 40) + Le16(freq) +
                      std::string(1, '\0') + LeFloat(start);
  for (int i = 0; i < samples; ++i) bytes += LeFloat(static_cast<float>(i));
  return bytes;
}

class InputPanelTest : public ::testing::Test {
 protected:
  InputPanelTest() {
    // The file and its path must be ready before the ExternalInput block is added, because adding
    // it asks the dialogs for a file.
    testsupport::WriteFileBytes(dir.File("sine.dbn"), BinarySignal("sine", "SIN(t)", 100, 0, 1001));
    dialogs.paths = {dir.File("sine.dbn")};
    scheme.AddBlock(1, BlockType::Integrator, false, nullptr);
    scheme.AddBlock(2, BlockType::ExternalInput, false, &inputFiles);
    panel.show();
  }

  // Declared first so that it is destroyed last, after the objects that work in this folder.
  testsupport::TempDir dir;
  Scheme scheme;
  Options options;
  testsupport::ScriptedDialogs dialogs;
  InputFiles inputFiles{dialogs, options, dir.path().string(), ','};
  PanelContext context{&scheme, &dialogs, ',', dir.path().string()};
  InputPanel panel{context, inputFiles};
};

TEST_F(InputPanelTest, ShowsTheInputAndRenamesIt) {
  ASSERT_EQ(scheme.BlockCount, 2);
  panel.FillInputPanel(2);
  EXPECT_EQ(panel.title(), QStringLiteral("Блок № 2 из 2"));
  EXPECT_EQ(panel.cmbInput()->currentText(), QStringLiteral("Внешний вход"));
  EXPECT_EQ(panel.txtInputName()->text(), QStringLiteral("sine"));
  EXPECT_EQ(panel.txtInputFn()->text(), QStringLiteral("SIN(t)"));
  EXPECT_EQ(panel.txtInputFileName()->text().toStdString(), dir.File("sine.dbn"));
  EXPECT_EQ(panel.txtTBeg()->text(), QStringLiteral("0"));
  EXPECT_EQ(panel.txtTDelta()->text(), QStringLiteral("0,01"));
  // The end time is derived from the sample count: 1001 values at 100 per second span 1000 steps
  // of 0.01, so 0 + 10 = 10.
  EXPECT_EQ(panel.txtTEnd()->text(), QStringLiteral("10"));
  for (QLineEdit* field : {panel.txtInputFileName(), panel.txtInputFn(), panel.txtTBeg(),
                           panel.txtTEnd(), panel.txtTDelta()}) {
    EXPECT_TRUE(field->isReadOnly());
  }

  // The spy is attached after the panel is filled, so it counts only the edits that follow.
  QSignalSpy changed(&panel, &InputPanel::blockChanged);
  QTest::keyClicks(panel.txtInputName(), QStringLiteral("-1"));
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "sine-1");
  // One signal for each of the two characters typed, as the name is taken over at every key press.
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(InputPanelTest, ChangeTakesAnotherFileAndRefillsThePanel) {
  testsupport::WriteFileBytes(dir.File("ramp.dbn"), BinarySignal("ramp", "t", 100, 0, 1001));
  // Distinct values for K and NU, so that a change of file that reset them would show in the
  // checks below.
  scheme.BlockAt(2).SetK(1, 3);
  scheme.BlockAt(2).SetNU(7);
  panel.FillInputPanel(2);
  QSignalSpy fileChanged(&panel, &InputPanel::inputFileChanged);
  dialogs.paths = {dir.File("ramp.dbn")};
  QTest::mouseClick(panel.cmdInputFileName(), Qt::LeftButton);

  // The first request came from the fixture adding the block, the second from this click.
  ASSERT_EQ(dialogs.openRequests.size(), 2u);
  EXPECT_EQ(dialogs.openRequests[1].folder, dir.path().string() + "/");  // the file's folder
  EXPECT_EQ(fileChanged.count(), 1);
  EXPECT_EQ(panel.txtInputName()->text(), QStringLiteral("ramp"));
  EXPECT_EQ(panel.txtInputFn()->text(), QStringLiteral("t"));
  EXPECT_EQ(panel.txtInputFileName()->text().toStdString(), dir.File("ramp.dbn"));
  EXPECT_EQ(scheme.BlockAt(2).GetK(1), 3.0);  // K, NU and the position stay
  EXPECT_EQ(scheme.BlockAt(2).GetNU(), 7.0);
  EXPECT_EQ(scheme.BlockAt(2).GetPosition(), 2);
}

TEST_F(InputPanelTest, CancelledOrRejectedChangeLeavesBlockAndPanel) {
  testsupport::WriteFileBytes(dir.File("data.txt"), "1\r\n2\r\n");
  panel.FillInputPanel(2);
  QSignalSpy fileChanged(&panel, &InputPanel::inputFileChanged);
  // An empty path stands for a cancelled dialog.
  dialogs.paths = {""};
  QTest::mouseClick(panel.cmdInputFileName(), Qt::LeftButton);
  dialogs.paths = {dir.File("data.txt")};
  QTest::mouseClick(panel.cmdInputFileName(), Qt::LeftButton);

  EXPECT_EQ(fileChanged.count(), 0);
  // Two clicks but one message: cancelling is silent, and only the file in the wrong format is
  // reported.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("имеет неправильный формат."), std::string::npos);
  EXPECT_EQ(scheme.BlockAt(2).GetFileName(), dir.File("sine.dbn"));
  EXPECT_EQ(panel.txtInputFileName()->text().toStdString(), dir.File("sine.dbn"));
  EXPECT_EQ(panel.txtInputName()->text(), QStringLiteral("sine"));
}

}  // namespace
}  // namespace orbalis
