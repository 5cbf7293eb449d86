#pragma once
// The workbench's repeated runs ("Повторять расчёт при изменениях"): each change of the scheme
// runs it whole, as "Вы&числить все" would, on a copy of it, so that the window's scheme, its
// history and the texts the user typed stay as they are. Nothing is shown: the closing message
// is not, and neither is a refusal. The watch files are replaced as a finished run's are, and the
// outputs at the end go back into the window's scheme for its canvas.
//
// The scheme must be complete: at least one watch, every external input's file readable and the
// run parameters such that "Вы&числить все" accepts them. A run refused for any of these
// changes no file.

#include <string>
#include <vector>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/run_observer.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/simulation_run.h"

namespace orbalis {

class RepeatedRun {
 public:
  /// `decimalSeparator` is the system number format's, as the window's run has it.
  explicit RepeatedRun(char decimalSeparator);
  RepeatedRun(const RepeatedRun&) = delete;
  RepeatedRun& operator=(const RepeatedRun&) = delete;

  /// True when `scheme` differs from the one the last run began with (a block, a line, a watch,
  /// a run parameter or the file's name), or when none has begun since Forget.
  bool Changed(const Scheme& scheme) const;
  /// The next Changed is true whatever the scheme.
  void Forget() { begun_ = false; }

  /// Begins a run of `scheme` as it is: its checks, its files made, its first sample. True when
  /// Compute and End are to follow; false when it has ended already (End then tells how).
  bool Begin(const Scheme& scheme);
  /// The run's computing: on any one thread between Begin and End, while nobody else touches the
  /// run; it stops early at the flag given to Run().StopWhen.
  void Compute() { run_.Compute(); }

  struct Result {
    bool ran = false;     ///< the checks passed: the outputs and the time are the run's
    std::string failure;  ///< why a run that ran ended early (a number beyond the range, a file
                          ///< not written); empty when it did not
  };
  /// Ends the run begun, after Compute or after a Begin that returned false: its files replace
  /// the earlier ones (unless it failed on a write), and when it ran its outputs at the end go
  /// into the blocks of `outputs` (unless null), which must hold the blocks it began with.
  Result End(Scheme* outputs);

  /// The time the last run that ran reached.
  double Time() const { return time_; }
  SimulationRun& Run() { return run_; }

 private:
  /// Shows nothing; keeps the error boxes' texts; questions are answered No and file dialogs
  /// cancelled (a run asks none).
  class QuietDialogs : public Dialogs {
   public:
    MessageAnswer ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                              MessageButtons buttons) override;
    std::string OpenFile(const FileDialogRequest&) override { return {}; }
    std::string SaveFile(const FileDialogRequest&) override { return {}; }
    std::vector<std::string> errors;
  };

  Scheme scheme_;  ///< the copy the run works on
  Scheme last_;    ///< the scheme as the last run began with it
  bool begun_ = false;
  bool computing_ = false;  ///< Begin returned true: End finishes the press
  double time_ = 0.0;
  QuietDialogs dialogs_;
  QuietRunObserver observer_;
  SimulationRun run_;
};

}  // namespace orbalis
