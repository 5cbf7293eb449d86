// The ready labs built in the real window as a user builds them from their READMEs, offscreen:
// every block placed with its toolbar button on the free cell, every line and watch drawn with
// the mouse, every name and number typed key by key into the block, input and calculation
// panels, the scheme saved with Ctrl+S. The file saved is the shipped one, byte for byte.
//
// The labs are read from examples/, which `tools/lab_files` writes from its lab definitions and
// `lab_files_tests` compares with them, so every lab the tool defines is typed here.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orbalis/core/scheme_files.h"
#include "signal/number_text.h"
#include "tests/orbalis/ui/workbench_window.h"

namespace {

namespace fs = std::filesystem;
using orbalis::Block;
using orbalis::BlockType;

// A number as the lab's README shows it: the system number format with a decimal comma.
QString Shown(double value) {
  return QString::fromStdString(signalfile::SystemNumberText(value, ','));
}
QString Q(const std::string& text) { return QString::fromStdString(text); }

/// The current folder for as long as it lives: the workbench started in the lab's folder.
class StartedIn {
 public:
  explicit StartedIn(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~StartedIn() { fs::current_path(before_); }

 private:
  fs::path before_;
};

class TypedLabTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TypedLabTest, SavedFromTheWindowIsTheShippedScheme) {
  const std::string lab = GetParam();
  testsupport::TempDir folder;
  for (const auto& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / lab))
    fs::copy_file(entry.path(), folder.path() / entry.path().filename());
  const std::string shippedBytes = testsupport::ReadFileBytes(folder.File(lab + ".skm"));
  const orbalis::SchemeFileContents shipped = orbalis::ReadSchemeBytes(shippedBytes);
  ASSERT_EQ(shipped.status, orbalis::SchemeFileContents::Status::Read);
  const orbalis::Scheme& recipe = shipped.scheme;

  const StartedIn started(folder.path());
  testsupport::WorkbenchWindow w(',', folder.path().string());
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));

  // The blocks in order, each on the free cell; an external input's file chosen by its name in
  // the lab's folder. Its time-base questions are answered No: the times are typed below.
  for (int n = 1; n <= recipe.BlockCount; ++n) {
    const Block& block = recipe.BlockAt(n);
    if (block.GetBlockType() == BlockType::ExternalInput)
      w.dialogs.paths.push_back(block.GetFileName());
    w.Append(block.GetBlockType());
    ASSERT_EQ(w.scheme().BlockCount, n) << lab;
  }
  for (const auto& message : w.dialogs.messages)
    EXPECT_EQ(message.caption, "Сообщение") << lab << ": " << message.text;
  // The lines into each block in slot order, then the watches in their order.
  for (int n = 1; n <= recipe.BlockCount; ++n) {
    for (int slot = 1; slot <= orbalis::SlotCount; ++slot) {
      if (const int source = recipe.BlockAt(n).GetInputs(slot); source != 0) w.Connect(source, n);
    }
  }
  for (int watch = 1; watch <= recipe.WatchCount; ++watch) {
    for (int n = 1; n <= recipe.BlockCount; ++n) {
      if (recipe.BlockAt(n).GetWatchNum() == watch) w.Watch(n);
    }
  }
  ASSERT_EQ(w.scheme().LineCount, recipe.LineCount) << lab;
  ASSERT_EQ(w.scheme().WatchCount, recipe.WatchCount) << lab;

  // Every name and number typed into the panel of its block, opened by a click on the block
  // and closed by another.
  for (int n = 1; n <= recipe.BlockCount; ++n) {
    const Block& block = recipe.BlockAt(n);
    w.Click(n);
    if (block.GetBlockType() == BlockType::ExternalInput) {
      ASSERT_TRUE(w.Find("fraInput")->isVisible());
      w.Type(w.Field("txtInputName"), Q(block.GetBlockName()));
    } else {
      ASSERT_TRUE(w.Find("fraBlock")->isVisible());
      w.Type(w.Field("txtBlockName"), Q(block.GetBlockName()));
      if (block.GetBlockType() == BlockType::Integrator)
        w.Type(w.Field("txtInputNU"), Shown(block.GetNU()));
      if (block.GetBlockType() == BlockType::Limitator) {
        w.Type(w.Field("txtMin"), Shown(block.GetBlockMin()));
        w.Type(w.Field("txtMax"), Shown(block.GetBlockMax()));
      }
      for (int slot = 1; slot <= orbalis::SlotCount; ++slot) {
        if (block.GetInputs(slot) != 0)
          w.Type(w.Field("txtInput" + std::to_string(slot)), Shown(block.GetK(slot)));
      }
    }
    w.Click(n);
  }

  // The run parameters in the calculation panel, which "Вычислить" shows.
  w.Button(orbalis::CmdCalculate)->trigger();
  const orbalis::RunParameters& p = recipe.Parameters;
  w.Type(w.Field("txtT1"), Q(p.TStart));
  w.Type(w.Field("txtT2"), Q(p.TEnd));
  w.Type(w.Field("txtT0"), Q(p.ComputeStep));
  w.Type(w.Field("txtT3"), Q(p.DisplayStep));
  if (w.Find<QCheckBox>("chkSaveData")->isChecked() != p.SaveData)
    w.Find<QCheckBox>("chkSaveData")->click();
  w.Find<QRadioButton>(p.OutputFormat == orbalis::FileFormat::Binary ? "optFBinary" : "optFText")
      ->click();
  w.Button(orbalis::CmdCalculate)->trigger();

  const std::string saved = folder.File("typed.skm");
  w.dialogs.paths = {saved};
  QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(testsupport::ReadFileBytes(saved), shippedBytes) << lab;
  EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Orbalis - [typed]"));
}

// Every lab of examples/ with a scheme.
std::vector<std::string> LabsWithSchemes() {
  std::vector<std::string> names;
  for (const auto& lab : fs::directory_iterator(EXAMPLES_DIR)) {
    if (fs::exists(lab.path() / (lab.path().filename().string() + ".skm")))
      names.push_back(lab.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Labs, TypedLabTest, ::testing::ValuesIn(LabsWithSchemes()),
                         [](const auto& info) { return info.param; });

}  // namespace
