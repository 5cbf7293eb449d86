#pragma once
// `fraCalculate`: the run parameters and the three run buttons of the calculation mode.
// The fields edit the scheme's RunParameters as they change; the buttons drive the
// SimulationRun. The panel follows the run's states: time fields read-only and the save and
// format choices disabled once a run has started, both run buttons disabled when it finished,
// everything editable again when the calculation mode ends.
//
// Object names: fraCalculate, txtT0 .. txtT3 for `txtT(0)` .. `txtT(3)` (compute step, start,
// end, display step), lblT0 .. lblT3, chkSaveData, lblFormat, optFBinary, optFText, cmdStart,
// cmdStep, cmdStop.

#include <array>
#include <functional>

#include "orbalis/core/run_observer.h"
#include "orbalis/core/simulation_run.h"
#include "orbalis/panels/panel_context.h"
#include "orbalis/panels/panel_frame.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace orbalis {

class NumberLineEdit;

class CalculatePanel : public PanelFrame {
  Q_OBJECT

 public:
  CalculatePanel(const PanelContext& context, SimulationRun& run, QWidget* parent = nullptr);

  /// Shows the scheme's run parameters (after start-up defaults, NewScheme, loading, the
  /// questions of an external input, or the run's normalising). Also done whenever the panel
  /// is shown.
  void ShowRunParameters();
  /// Field and button states for the run state `state` (the window's RunObserver passes
  /// RunStateChanged on): NotStarted restores everything, Approaching and Recording lock the
  /// times and disable the save and format choices, Finished also disables both run buttons.
  void ShowRunState(RunState state);
  /// Everything editable and enabled again: the end of the calculation mode.
  void RestoreRunControls();

  /// The presses of both run buttons go to `press` (with true for "Вы&числить все"), which may
  /// compute away from the window's thread and calls PressEnded when the press is over. Without
  /// it the panel runs each press itself, within the click.
  void SetPressHandler(std::function<void(bool all)> press) { press_ = std::move(press); }
  /// A press is over: the normalised times and the states of the run.
  void PressEnded();
  /// While a press computes away from the window's thread every control is off but `cmdStop`,
  /// which reads "Остановить" and asks stopRequested; afterwards it is "&Отмена" again.
  void ShowComputing(bool computing);

  /// `txtT(index)` for index 0..3.
  NumberLineEdit* txtT(int index) const { return txtT_[static_cast<std::size_t>(index)]; }
  QCheckBox* chkSaveData() const { return chkSaveData_; }
  QRadioButton* optFBinary() const { return optFBinary_; }
  QRadioButton* optFText() const { return optFText_; }
  QPushButton* cmdStart() const { return cmdStart_; }
  QPushButton* cmdStep() const { return cmdStep_; }
  QPushButton* cmdStop() const { return cmdStop_; }

 signals:
  /// "&Отмена": the window leaves the calculation mode (CancelRun, then its restoring,
  /// RestoreRunControls included).
  void cancelRequested();
  /// A field was left or a choice clicked: what the user changed is done.
  void editFinished();
  /// "Остановить", while a press computes.
  void stopRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string* ParameterText(int index);
  void RunPressed(bool all);

  PanelContext context_;
  SimulationRun& run_;
  bool showing_ = false;    ///< the fields are being set from the parameters
  bool computing_ = false;  ///< ShowComputing is on
  std::function<void(bool all)> press_;

  std::array<NumberLineEdit*, 4> txtT_{};
  QCheckBox* chkSaveData_;
  QRadioButton* optFBinary_;
  QRadioButton* optFText_;
  QPushButton* cmdStart_;
  QPushButton* cmdStep_;
  QPushButton* cmdStop_;
};

}  // namespace orbalis
