// frmMain's runs away from its thread: a press of a run button, or a repeated run, computes on a
// thread of its own; the window waits for it up to kPatience, as it always waited for a whole
// run, and beyond that is serviced again with nothing editable, the progress in t in the status
// bar, and "Остановить" (Esc, or the calculation panel's third button) to end the run where it
// is. Only one run computes at a time, and while it does the window leaves its data alone.

#include <QTimer>

#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/panels/input_panel.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/mode_status_bar.h"
#include "orbalis/ui/scheme_view.h"
#include "orbalis/ui/window_actions.h"
#include "signal/number_text.h"

namespace orbalis {
namespace {

constexpr int kProgressMilliseconds = 100;

}  // namespace

void MainWindow::SetUpRuns() {
  run_->StopWhen(&stop_, StopAction::FinishHere);
  repeat_.Run().StopWhen(&stop_, StopAction::FinishHere);
  repeat_.Run().SetWorkDir(
      workDir_);  // inputs named without a folder, as the mode's run finds them
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(kProgressMilliseconds);
  connect(progressTimer_, &QTimer::timeout, this, &MainWindow::CheckComputing);
  fraCalculate_->SetPressHandler([this](bool all) { RunPress(all); });
  connect(fraCalculate_, &CalculatePanel::stopRequested, this, &MainWindow::StopRun);
  actions_->SetBusy(false);
}

void MainWindow::RunPress(bool all) {
  if (!run_->BeginPress(all)) return fraCalculate_->PressEnded();
  ComputeAway(
      *run_, [this] { run_->Compute(); },
      [this] {
        run_->EndPress();
        fraCalculate_->PressEnded();
      });
}

void MainWindow::ComputeAway(SimulationRun& run, std::function<void()> work,
                             std::function<void()> then) {
  stop_ = false;
  if (&run == run_.get()) {
    canvasScheme_ = scheme_;
    canvasTime_ = run_->CurrentTime();
  }
  computing_ = &run;
  if (background_.Start(std::move(work), kPatience)) {
    computing_ = nullptr;
    then();
    return;
  }
  afterRun_ = std::move(then);
  SetBusy(true);
}

void MainWindow::CheckComputing() {
  if (!background_.Ended()) return ShowProgress();
  background_.Collect();
  computing_ = nullptr;
  SetBusy(false);
  const std::function<void()> then = std::move(afterRun_);
  afterRun_ = nullptr;
  then();
}

void MainWindow::SetBusy(bool busy) {
  actions_->SetBusy(busy);
  for (int n = 1; n <= MaxBlocks; ++n) pbScheme_->Target(n)->setEnabled(!busy);
  fraBlock_->setEnabled(!busy);
  fraInput_->setEnabled(!busy);
  fraCalculate_->ShowComputing(busy);
  // A repeated run in the calculation mode leaves the mode's own run where it was.
  if (!busy) fraCalculate_->ShowRunState(run_->GetRunState());
  if (busy) {
    progressTimer_->start();
    ShowProgress();
  } else {
    progressTimer_->stop();
    SetPrompt("");
  }
}

void MainWindow::ShowProgress() {
  if (computing_ == nullptr) return;
  SetPrompt(std::string(kBusyText) +
            " t = " + signalfile::SystemNumberText(computing_->Progress(), separator_) + " из " +
            signalfile::SystemNumberText(computing_->EndTime(), separator_) +
            " (Esc — остановить)");
}

void MainWindow::StopRun() {
  if (Computing()) stop_ = true;
}

void MainWindow::StopComputing() {
  if (!Computing()) return;
  stop_ = true;
  background_.Collect();
  CheckComputing();
}

// ---- repeated runs ------------------------------------------------------------------------

void MainWindow::SetRepeating(bool on) {
  repeating_ = on;
  repeatShown_ = false;
  repeat_.Forget();
  if (on) {
    RepeatIfChanged();
  } else {
    RefreshScreen();
    RestoreHighlights();
  }
}

void MainWindow::RepeatIfChanged() {
  // Not within a handler still under way (a change made meanwhile is found at the end of the
  // next one), nor in the calculation mode once its own run has started and holds the watch
  // files; before that the canvas there shows the mode's own run, so only the files follow.
  const bool calculation = WorkMode() == CmdCalculate;
  if (!repeating_ || handling_ > 0 || showing_ || Computing() ||
      (calculation && run_->GetRunState() != RunState::NotStarted))
    return;
  if (!repeat_.Changed(scheme_)) return;
  Scheme* outputs = calculation ? nullptr : &scheme_;
  if (!repeat_.Begin(scheme_)) return ShowRepeat(repeat_.End(outputs));
  ComputeAway(
      repeat_.Run(), [this] { repeat_.Compute(); },
      [this, outputs] { ShowRepeat(repeat_.End(outputs)); });
}

void MainWindow::ShowRepeat(const RepeatedRun::Result& result) {
  // In the calculation mode the outputs stay the mode's own run's (End was given none).
  repeatShown_ = result.ran && WorkMode() != CmdCalculate;
  // A refusal shows nothing; a run that failed on its way says why in the prompt, until the next
  // repeated run.
  std::string failure = result.failure;
  for (std::size_t at = failure.find("\r\n"); at != std::string::npos; at = failure.find("\r\n"))
    failure.replace(at, 2, " ");
  if (!failure.empty()) {
    SetPrompt(failure);
  } else if (!repeatFailure_.empty()) {
    SetPrompt("");
  }
  repeatFailure_ = failure;
  RefreshScreen();
  RestoreHighlights();
}

}  // namespace orbalis
