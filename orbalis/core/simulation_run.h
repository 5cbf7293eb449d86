#pragma once
// The simulation run: integrates the scheme with a fixed step from t = 0, approaches TStart,
// then records every watched block's output at every display step up to TEnd into a signal
// file of its own. Messages go through Dialogs; status, canvas and panel states through
// RunObserver.
//
// A press of a run button is three parts: BeginPress and EndPress on the window's thread (the
// checks, the messages, the observer), Compute between them, which touches only the scheme's
// outputs, the run and its files and so may run on a thread of its own while the window waits
// or goes on (the window of a long run). CalculateAll and CalculateStep are the three at once.

#include <atomic>
#include <memory>
#include <optional>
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

/// The status text while a press computes.
inline constexpr char kBusyText[] = "Идут вычисления. Пожалуйста, ждите...";

/// What a stop (SimulationRun::StopWhen) does to a run.
enum class StopAction {
  /// The run ends at the current time as a finished run: its files hold every sample up to
  /// there and replace the earlier files ("Остановить" in the window).
  FinishHere,
  /// The run's files are dropped and the earlier files stay as they were (orbalis-run on a
  /// signal).
  KeepEarlierFiles,
};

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

  /// "Вы&числить все": runs to TEnd within the call.
  void CalculateAll();
  /// "В&ычислить пошагово": up to TStart, or one display step further.
  void CalculateStep();

  /// The first part of a press of "Вы&числить все" (`all`) or "В&ычислить пошагово": the start
  /// with its checks and messages, or the finished run's message, and the status text. True
  /// when Compute and EndPress are to follow.
  bool BeginPress(bool all);
  /// The computing of the press begun: no message, no observer call, so any one thread may run
  /// it while the window's thread leaves the scheme and the run alone. Ends early once the stop
  /// flag is set: between steps while approaching TStart, between display steps while recording.
  void Compute();
  /// The last part of the press, on the window's thread: a failure's message, or the status
  /// cleared, the canvas redrawn and, at TEnd or at a stop, the run finished with its message.
  void EndPress();
  /// The run's loops end once `*flag` is set (by any thread or by a signal handler), and the run
  /// then does what `action` says; null: they never stop. The flag is only read.
  void StopWhen(const std::atomic<bool>* flag, StopAction action);
  /// True when the last press ended at a stop.
  bool Stopped() const { return stopped_; }
  /// The time the computing has reached: readable from any thread while Compute runs.
  double Progress() const { return progress_.load(std::memory_order_relaxed); }
  /// TEnd as the last check read it.
  double EndTime() const { return tEnd_; }
  /// "&Отмена": closes every file, back to NotStarted.
  void CancelRun();
  /// CancelRun with the output files dropped: the earlier files stay as they were.
  void DropRun();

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
  void ComputeAll();
  void ComputeStep();
  bool StopRequested() const {
    return stopFlag_ != nullptr && stopFlag_->load(std::memory_order_relaxed);
  }
  void EndStopped();
  void ShowFinished();
  bool Start();
  bool Approach();
  bool BeginRecording();
  bool RecordingPass();
  bool AdvanceTowards(double target);
  void LoadPlan();
  void StorePlan();
  bool PlanStep(double dt);
  void EndRecordingPress();
  bool WriteAndCheck();
  bool CheckOverflow();
  std::string OverflowMessage(const Block& block) const;
  void Finish();
  /// Ends the run on a failure and reports it. `keepFiles`: the files replace their targets with
  /// what they hold (a stopped run); otherwise they are removed and the earlier files stay (a
  /// failed write).
  void FailRun(const std::string& message, bool keepFiles);
  /// FailRun's part without the report, which ReportFailure gives later (Compute's failures).
  void Fail(const std::string& message, bool keepFiles);
  void ReportFailure();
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
  RunState shownState_ = RunState::NotStarted;  ///< the state the observer was last told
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

  bool pressAll_ = true;     ///< the press begun is "Вы&числить все"
  bool approached_ = false;  ///< the press reached TStart: a step press ends there
  bool stopped_ = false;
  std::optional<std::string> failure_;  ///< Compute's failure, for EndPress to report
  const std::atomic<bool>* stopFlag_ = nullptr;
  StopAction stopAction_ = StopAction::FinishHere;
  std::atomic<double> progress_{0.0};

  struct Files;  ///< the output and input file tables, one entry per block number
  std::unique_ptr<Files> files_;
};

}  // namespace orbalis
