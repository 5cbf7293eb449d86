#pragma once
// What the window shows of a run: the status text, the canvas, the panel's field states.

#include <string>

namespace orbalis {

/// Values are those of the run variable RunState.
enum class RunState { NotStarted = 0, Approaching = 1, Recording = 2, Finished = 3 };

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  /// The prompt panel of the status bar; an empty text clears it.
  virtual void ShowStatusText(const std::string& text) = 0;
  /// The block outputs changed: redraw the canvas.
  virtual void RedrawScheme() = 0;
  /// The run entered `state`: Approaching or Recording from a start (time fields read-only,
  /// SaveData and the format choice disabled), Finished (both run buttons disabled),
  /// NotStarted from PrepareRun or CancelRun.
  virtual void RunStateChanged(RunState state) = 0;
  /// CheckRunParameters rewrote the four time texts of the run parameters.
  virtual void RunParametersNormalised() = 0;
  /// CheckRunParameters refused the time text of field txtT(`index`) as a wrong value; the
  /// window puts the focus there. After the refusal's message has been shown.
  virtual void FocusRunParameter(int index) { (void)index; }
};

/// Shows nothing of a run: for runs without a window (orbalis-run, the repeated runs).
class QuietRunObserver : public RunObserver {
 public:
  void ShowStatusText(const std::string&) override {}
  void RedrawScheme() override {}
  void RunStateChanged(RunState) override {}
  void RunParametersNormalised() override {}
};

}  // namespace orbalis
