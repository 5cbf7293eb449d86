// The ready labs typed into the workbench's panels as a user types them from their READMEs: the
// blocks, lines and watches made by the scheme's own operations (the canvas's mouse editing ends
// in them), every name and number typed key by key into the block panel and the calculation
// panel, and the external inputs chosen by their bare file names. The scheme saved then is the
// shipped one, byte for byte.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/panels/number_line_edit.h"
#include "signal/number_text.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using orbalis::Block;
using orbalis::BlockType;
using orbalis::Scheme;

class NullObserver : public orbalis::RunObserver {
 public:
  void ShowStatusText(const std::string&) override {}
  void RedrawScheme() override {}
  void RunStateChanged(orbalis::RunState) override {}
  void RunParametersNormalised() override {}
};

/// Empties `field` and types `text` into it one key at a time, Cyrillic included.
void Type(QLineEdit* field, const std::string& text) {
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(field, &erase);
  for (const QChar c : QString::fromStdString(text)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
  }
}

// The text a user reads in the lab's README for a number: the system number format, with the
// decimal comma of a Russian system.
std::string Shown(double value) { return signalfile::SystemNumberText(value, ','); }

class LabPanelsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LabPanelsTest, TypedIntoThePanelsIsTheShippedScheme) {
  // "folder/scheme"
  const std::string param = GetParam();
  const std::string labFolder = param.substr(0, param.find('/'));
  const std::string lab = param.substr(param.find('/') + 1);
  testsupport::TempDir folder;
  for (const auto& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / labFolder))
    fs::copy_file(entry.path(), folder.path() / entry.path().filename());
  const std::string shippedBytes = testsupport::ReadFileBytes(folder.File(lab + ".skm"));
  const orbalis::SchemeFileContents shipped = orbalis::ReadSchemeBytes(shippedBytes);
  ASSERT_EQ(shipped.status, orbalis::SchemeFileContents::Status::Read);
  const Scheme& recipe = shipped.scheme;

  Scheme scheme;
  testsupport::ScriptedDialogs dialogs;
  orbalis::Options options;
  orbalis::SetDefaultOptions(options);
  const orbalis::PanelContext context{&scheme, &dialogs, ',', folder.path().string()};
  NullObserver observer;
  orbalis::SimulationRun run(scheme, dialogs, observer, ',');
  orbalis::CalculatePanel times(context, run);
  orbalis::BlockPanel panel(context);
  times.show();
  panel.show();

  // The run parameters first, so that an external input asks nothing about them.
  const orbalis::RunParameters& p = recipe.Parameters;
  Type(times.txtT(1), p.TStart);
  Type(times.txtT(2), p.TEnd);
  Type(times.txtT(0), p.ComputeStep);
  Type(times.txtT(3), p.DisplayStep);

  // The blocks, in order, in a workbench started in the lab's folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  orbalis::InputFiles inputs(dialogs, options, folder.path().string(), ',');
  for (int n = 1; n <= recipe.BlockCount; ++n) {
    const Block& block = recipe.BlockAt(n);
    const bool input = block.GetBlockType() == BlockType::ExternalInput;
    if (input) dialogs.paths.push_back(block.GetFileName());
    ASSERT_TRUE(
        scheme.AddBlock(n, block.GetBlockType(), options.MakeSortLines, input ? &inputs : nullptr)
            .ok)
        << lab << " block " << n;
  }
  fs::current_path(before);
  EXPECT_TRUE(dialogs.messages.empty()) << lab << ": " << dialogs.messages.front().text;
  for (int n = 1; n <= recipe.BlockCount; ++n) {
    for (int slot = 1; slot <= orbalis::SlotCount; ++slot) {
      if (const int source = recipe.BlockAt(n).GetInputs(slot); source != 0)
        ASSERT_TRUE(scheme.AddLine(source, n, options.MakeSortLines).ok) << lab;
    }
  }
  for (int watch = 1; watch <= recipe.WatchCount; ++watch) {
    for (int n = 1; n <= recipe.BlockCount; ++n) {
      if (recipe.BlockAt(n).GetWatchNum() == watch) ASSERT_TRUE(scheme.AddWatch(n).ok) << lab;
    }
  }

  // Every name and number, typed.
  for (int n = 1; n <= recipe.BlockCount; ++n) {
    const Block& block = recipe.BlockAt(n);
    if (block.GetBlockType() == BlockType::ExternalInput) continue;
    panel.FillBlockPanel(n);
    Type(panel.txtBlockName(), block.GetBlockName());
    if (block.GetBlockType() == BlockType::Integrator)
      Type(panel.txtInputNU(), Shown(block.GetNU()));
    if (block.GetBlockType() == BlockType::Limitator) {
      Type(panel.txtMin(), Shown(block.GetBlockMin()));
      Type(panel.txtMax(), Shown(block.GetBlockMax()));
    }
    for (int slot = 1; slot <= orbalis::SlotCount; ++slot) {
      if (block.GetInputs(slot) != 0) Type(panel.txtInput(slot), Shown(block.GetK(slot)));
    }
  }
  EXPECT_EQ(orbalis::SchemeFileBytes(scheme), shippedBytes) << lab;
}

// Every scheme of every lab of examples/, as "folder/scheme".
std::vector<const char*> LabsWithSchemes() {
  static std::vector<std::string> names;
  for (const auto& lab : fs::directory_iterator(EXAMPLES_DIR)) {
    if (!lab.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(lab.path())) {
      if (file.path().extension() == ".skm")
        names.push_back(lab.path().filename().string() + "/" + file.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  std::vector<const char*> labs;
  for (const std::string& name : names) labs.push_back(name.c_str());
  return labs;
}

INSTANTIATE_TEST_SUITE_P(Labs, LabPanelsTest, ::testing::ValuesIn(LabsWithSchemes()),
                         [](const auto& info) {
                           std::string name = info.param;
                           name[name.find('/')] = '_';
                           return name;
                         });

}  // namespace
