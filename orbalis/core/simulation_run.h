#pragma once
// The simulation run: integrates the scheme with a fixed step from t = 0, approaches TStart,
// then records every watched block's output at every display step up to TEnd into a signal
// file of its own. Messages go through Dialogs; status, canvas and panel states through
// RunObserver.

#include <memory>
#include <string>
#include <utility>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/run_observer.h"
#include "orbalis/core/scheme.h"

namespace orbalis {

/// The output file of a watched block: `SchemeFileName` less its extension (from the last "."
/// of its bare name on; a name without one is kept whole), "-", the watch number, ".dbn" or
/// ".dxt". A name ending in ".skm" loses those four characters.
std::string OutputFileName(const std::string& schemeFileName, int watchNum, FileFormat format);

/// True when t = round6(t + step) grows at every t from 0 up to `tEnd`, so that a run's loops
/// reach their end. Decided from the spacing of the doubles at `tEnd`, without stepping; it errs
/// on the safe side only where a run would take billions of steps anyway.
bool TimeAdvances(double tEnd, double step);

class SimulationRun {
 public:
  /// `decimalSeparator` is the system number format's (',' on a Russian system).
  SimulationRun(Scheme& scheme, Dialogs& dialogs, RunObserver& observer, char decimalSeparator);
  ~SimulationRun();
  SimulationRun(const SimulationRun&) = delete;
  SimulationRun& operator=(const SimulationRun&) = delete;

  /// The work folder, where an external input's file named without a folder is looked for after
  /// the scheme's folder (InputFilePath); "" for the current folder.
  void SetWorkDir(std::string workDir) { workDir_ = std::move(workDir); }

  /// Enters NotStarted with t = 0: every output to its NU, the external inputs' files opened
  /// and positioned at their first sample, one zero-length step, canvas redrawn. An input file
  /// that cannot be opened is reported with its path and leaves no file open; the next press
  /// of a run button then prepares again before it starts.
  bool PrepareRun();

  /// Normalises the four time texts (written back even when a check fails), checks them and,
  /// with SaveData on, creates the output files with their headers. On a failure shows its
  /// message, leaves no output file open and returns false.
  bool CheckRunParameters();

  /// "&Вычислить все": runs to TEnd within the call.
  void CalculateAll();
  /// "В&ычислить пошагово": up to TStart, or one display step further.
  void CalculateStep();
  /// "&Отмена": closes every file, back to NotStarted.
  void CancelRun();

  /// One integration step of all blocks, in block order, in place.
  void StepAll(double dt);
  /// Appends every watched block's output to its file while recording with SaveData on.
  void WriteSamples();

  RunState GetRunState() const { return runState_; }
  double CurrentTime() const { return t_; }
  double LastRecordTime() const { return lastRecordTime_; }
  /// True between PrepareRun and CancelRun.
  bool Prepared() const { return prepared_; }
  char DecimalSeparator() const { return separator_; }

 private:
  void RunToEnd();
  void RunOnePress();
  void OutOfMemory();
  bool Start();
  bool Approach();
  bool BeginRecording();
  bool RecordingPass();
  bool AdvanceTowards(double target);
  void LoadPlan();
  void StorePlan();
  bool PlanStep(double dt);
  void EndPress();
  bool WriteAndCheck();
  bool CheckOverflow();
  std::string OverflowMessage(const Block& block) const;
  void Finish();
  /// Ends the run on a failure. `keepFiles`: the files replace their targets with what they
  /// hold (a stopped run); otherwise they are removed and the earlier files stay (a failed write).
  void FailRun(const std::string& message, bool keepFiles);
  void AbandonOutputFiles();
  void CloseOutputFiles();
  void CloseInputFiles();
  bool Refuse(const std::string& message);
  void ShowError(const std::string& message);
  void SetState(RunState state);

  Scheme& scheme_;
  Dialogs& dialogs_;
  RunObserver& observer_;
  char separator_;
  std::string workDir_;

  RunState runState_ = RunState::NotStarted;
  bool prepared_ = false;
  bool ready_ = false;       ///< every external input's file is open
  bool planLoaded_ = false;  ///< the time loop's outputs are newer than the blocks'
  double t_ = 0.0;
  double lastRecordTime_ = 0.0;
  double roundedT_ = 0.0;  ///< Round6 of t, kept by the time loop
  double tStart_ = 0.0;
  double tEnd_ = 10.0;
  double computeStep_ = 0.01;
  double displayStep_ = 0.1;
  int overflowBlock_ = 0;  ///< first block whose output left the double range in StepAll

  struct Files;  ///< the output and input file tables, one entry per block number
  std::unique_ptr<Files> files_;
};

}  // namespace orbalis
