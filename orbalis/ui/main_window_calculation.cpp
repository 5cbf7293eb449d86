// frmMain's calculation mode: entering it ("Вычислить") and leaving it, and the observer of the
// mode's run (its prompt, redraws, state and run parameters).

#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/panels/input_panel.h"
#include "orbalis/panels/number_line_edit.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/mode_status_bar.h"
#include "orbalis/ui/scheme_view.h"
#include "orbalis/ui/window_actions.h"

namespace orbalis {

void MainWindow::EnterCalculationMode() {
  inputFiles_.CheckInputFiles(scheme_);
  // The inputs whose files went missing are gone: a step of their own.
  editor_.Commit();
  ShowTargets(scheme_.BlockCount);
  UpdateScrollRange(0);
  editor_.EnterCalculation();
  ShowModeText();
  actions_->EnterCalculationMode();
  fraCalculate_->ShowRunParameters();
  fraCalculate_->RestoreRunControls();
  fraCalculate_->show();
  imgInfo_->hide();
  run_->PrepareRun();
}

void MainWindow::LeaveCalculationMode() {
  run_->CancelRun();
  actions_->LeaveCalculationMode();
  UpdateBlockCommands();
  UpdateLineCommands();
  UpdateWatchCommands();
  editor_.LeaveCalculation();
  UpdateHistoryCommands();
  HidePanel(fraCalculate_);
  fraCalculate_->RestoreRunControls();
  // The banner shows unless a block selected during the run has its panel in view now.
  imgInfo_->setVisible(!fraBlock_->isVisible() && !fraInput_->isVisible());
  ShowModeText();
  RefreshScreen();
  RestoreHighlights();
  // The calculation mode's run wrote the watch files and the outputs: a repeated run puts its
  // own back.
  repeat_.Forget();
  RepeatIfChanged();
}

// ---- the run's observer -------------------------------------------------------------------

void MainWindow::ShowStatusText(const std::string& text) {
  // The run does not return to the event loop until it ends: paint the text now.
  status_->PaintPrompt(text);
}

void MainWindow::RedrawScheme() {
  RefreshScreen();
  RestoreHighlights();
  pbScheme_->repaint();
}

void MainWindow::RunStateChanged(RunState state) { fraCalculate_->ShowRunState(state); }

void MainWindow::RunParametersNormalised() { fraCalculate_->ShowRunParameters(); }

void MainWindow::FocusRunParameter(int index) {
  NumberLineEdit* field = fraCalculate_->txtT(index);
  field->setFocus();
  field->selectAll();
}

}  // namespace orbalis
