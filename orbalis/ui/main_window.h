#pragma once
// `frmMain`, the workbench's main window: it owns the scheme, the settings and the run, and keeps
// the client area: the canvas with its scrolling and redraw, the property panels, the status
// bar, the resize layout, the dialogs, and the run's observer. The editing of the scheme is the
// SchemeEditor's, whose updates the window shows; the actions, menus and toolbars, built from
// the command table, and their enabling are the WindowActions'. A run that takes long computes
// away from the window's thread (main_window_runs.cpp), and so do the repeated runs; the file
// commands and the question about unsaved work are in main_window_files.cpp, the calculation
// mode and the run's observer in main_window_calculation.cpp.
//
// Object names: frmMain; tbrMode with the actions tbrMode1 .. tbrMode20 (4, 11, 14, 17 and 19 are
// separators), tbrCall with tbrCall1 and tbrCall3; the menu actions by their names (mnuFile,
// mnuNewScheme, ..., mnuUndo, mnuRedo); pbScheme with imgBlock1 .. imgBlock15; hsbMain; sbrMode
// with the panels sbrModePanel1 and sbrModePanel2; the panels fraBlock, fraInput, fraCalculate
// and imgInfo.

#include <QMainWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orbalis/core/background_work.h"
#include "orbalis/core/dialogs.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/run_observer.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "orbalis/editor/commands.h"
#include "orbalis/editor/repeated_run.h"
#include "orbalis/editor/scheme_editor.h"
#include "orbalis/panels/panel_context.h"
#include "orbalis/panels/tools.h"
#include "orbalis/ui/print_preview.h"

class QAction;
class QPrinter;
class QScrollBar;
class QTimer;

namespace orbalis {

class BlockPanel;
class CalculatePanel;
class ClientArea;
class InputPanel;
class ModeStatusBar;
class SchemeView;
class WindowActions;

class MainWindow : public QMainWindow, private RunObserver {
  Q_OBJECT

 public:
  /// Start-up up to the notice: `workDir` is the work folder (the current folder at start),
  /// whose "Orbalis.dat" gives the settings; `decimalSeparator` is the system number format's.
  /// Every box and file dialog goes through `dialogs`, tools start through `launcher`.
  MainWindow(Dialogs& dialogs, ToolLauncher& launcher, std::string workDir, char decimalSeparator,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  /// The command dispatcher: ends the current mode, then carries out command `c`.
  void DoCommand(int c);
  /// What a menu item or button of command `c` does: the commands that leave the mode alone
  /// (ending the workbench, the tools, the About box) here, every other through DoCommand.
  void CarryOut(int c);
  /// "Загрузить схему" with the scheme file at `path` in place of its file dialog.
  void LoadSchemeFile(const std::string& path);
  /// A press on click target `n` (1..15): the mouse editing of the current mode.
  void BlockPressed(int n, Qt::MouseButton button);

  void ShowModeText();
  void UpdateBlockCommands();
  void UpdateLineCommands();
  void UpdateWatchCommands();
  /// Enables the tool-start buttons and menu items by the settings' paths.
  void CheckTbrCall();
  /// Starts the generator (1) or the oscilloscope (3).
  void StartTool(int k);

  void RefreshScreen();
  /// Draws the frames of the current mode and selection over the picture.
  void RestoreHighlights();
  void UpdateScrollRange(int extra);
  void PlaceClickTargets();

  /// Where "Печать..." shows its preview; the window's own QPrintPreviewDialog until set.
  void SetPrintPreview(PrintPreview& preview) { preview_ = &preview; }
  /// The printed page on `printer`: the scheme's picture, its file and the run parameters.
  void PrintScheme(QPrinter& printer);

  Scheme& GetScheme() { return scheme_; }
  Options& GetOptions() { return options_; }
  SimulationRun& Run() { return *run_; }
  const SchemeEditor& Editor() const { return editor_; }
  int WorkMode() const { return editor_.WorkMode(); }
  int SelectedBlock() const { return editor_.SelectedBlock(); }
  int LineFrom() const { return editor_.LineFrom(); }
  const std::string& WorkDir() const { return workDir_; }
  /// Button `index` (1..20) of `tbrMode`.
  QAction* ModeButton(int index) const;
  /// True while a run computes away from the window's thread: it took longer than kPatience.
  bool Computing() const { return background_.Busy(); }
  /// "Повторять расчёт при изменениях" is on.
  bool Repeating() const { return repeating_; }
  /// How long a press or a repeated run computes with the window waiting, as it always did;
  /// beyond that the window is serviced again and shows the run's progress until it ends.
  static constexpr std::chrono::milliseconds kPatience{500};

 protected:
  /// Closing the window asks about unsaved work first and stays open on "Отмена". A run still
  /// computing is stopped before, and ends as a stopped one.
  void closeEvent(QCloseEvent* event) override;

 private:
  // RunObserver (main_window_calculation.cpp)
  void ShowStatusText(const std::string& text) override;
  void RedrawScheme() override;
  void RunStateChanged(RunState state) override;
  void RunParametersNormalised() override;
  void FocusRunParameter(int index) override;

  /// What the panels and the settings dialog work on.
  PanelContext Context();
  void CreateClientArea();
  void ScrollChanged(int value);

  /// Shows what the editor's step changed, in the order of EditorUpdate's fields.
  void Show(const EditorUpdate& update);
  /// Hides a property panel; the focus leaves it.
  void HidePanel(QWidget* panel);
  /// The panel of the selected block filled and shown in front, the banner hidden.
  void OpenPanel();
  void SetPrompt(const std::string& text);
  void SetTitle();
  /// Shows what a load or save has just changed, before its messages.
  void ShowChangedScheme(SchemeChange change);
  /// Targets 1..count active, the others hidden.
  void ShowTargets(int count);

  // The file commands and the question about unsaved work (main_window_files.cpp).
  void NewScheme();
  void LoadScheme();
  /// "Сохранить схему": true when the scheme was written.
  bool SaveScheme();
  /// Before the scheme is dropped: asks whether to save unsaved work. True to go on (saved, or
  /// "Нет"); false for "Отмена" or a save that was cancelled or failed.
  bool UnsavedWorkKept();

  // The calculation mode (main_window_calculation.cpp).
  void EnterCalculationMode();
  void LeaveCalculationMode();

  void OpenOptions();
  void ShowAbout();
  /// "Руководство": the user manual in the browser, or a box naming the page looked for.
  void ShowManual();
  /// Redraws the canvas with block `number` framed red after a panel changed it.
  void PanelChangedBlock(int number);
  /// A panel's field was left or chosen: what it changed becomes a step of the history.
  void PanelEditFinished();
  void UpdateHistoryCommands();
  void CarryOutCommand(int c);

  // The runs away from the window's thread and the repeated runs (main_window_runs.cpp).
  /// A press of a run button of the calculation panel.
  void RunPress(bool all);
  /// Runs `work`, the computing of `run`, with the window waiting up to kPatience; then `then`,
  /// at once or, after the window was serviced meanwhile, when the work has ended.
  void ComputeAway(SimulationRun& run, std::function<void()> work, std::function<void()> then);
  void CheckComputing();
  /// A run computing away stops at once and ends as "Остановить" ends it.
  void StopComputing();
  /// The stop flag, the progress timer and the press handler of the calculation panel.
  void SetUpRuns();
  /// Nothing can be edited while a run computes: only "Остановить", the tools, About and Exit.
  void SetBusy(bool busy);
  void ShowProgress();
  void StopRun();
  void SetRepeating(bool on);
  /// At the end of every handler that may change the scheme: a repeated run when it changed.
  void RepeatIfChanged();
  void ShowRepeat(const RepeatedRun::Result& result);

  Dialogs& dialogs_;
  ToolLauncher& launcher_;
  std::string workDir_;
  char separator_;
  Options options_;
  Scheme scheme_;
  InputFiles inputFiles_;
  SchemeFiles schemeFiles_;
  std::unique_ptr<SimulationRun> run_;
  SchemeEditor editor_;
  WindowActions* actions_ = nullptr;
  QtPrintPreview ownPreview_{this};
  PrintPreview* preview_ = &ownPreview_;

  /// The scheme file LoadSchemeFile names while its command runs; none for the file dialog.
  std::optional<std::string> givenScheme_;
  bool schemeReplaced_ = false;  ///< a load replaced the scheme while its command ran
  bool showing_ = false;         ///< an update is being shown: the panels' edits are the window's
  double visibleLeft_ = 0.0;
  int handling_ = 0;  ///< handlers under way that RepeatIfChanged waits for

  RepeatedRun repeat_;
  bool repeating_ = false;
  bool repeatShown_ = false;   ///< the canvas shows the last repeated run's values
  std::string repeatFailure_;  ///< the prompt that tells of its failure
  std::atomic<bool> stop_{false};
  SimulationRun* computing_ = nullptr;  ///< the run computing away from the window's thread
  /// The scheme and time the canvas shows while the window's own run computes away.
  Scheme canvasScheme_;
  double canvasTime_ = 0.0;
  std::function<void()> afterRun_;
  QTimer* progressTimer_ = nullptr;

  ClientArea* client_ = nullptr;
  SchemeView* pbScheme_ = nullptr;
  QScrollBar* hsbMain_ = nullptr;
  BlockPanel* fraBlock_ = nullptr;
  InputPanel* fraInput_ = nullptr;
  CalculatePanel* fraCalculate_ = nullptr;
  QWidget* imgInfo_ = nullptr;
  ModeStatusBar* status_ = nullptr;
  /// Last: its thread uses the members above, which must outlive it.
  BackgroundWork background_;
};

}  // namespace orbalis
