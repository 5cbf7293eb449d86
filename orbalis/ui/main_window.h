#pragma once
// `frmMain`, the workbench's main window: it owns the scheme, the settings and the run, shows
// the scheme on the canvas, dispatches every menu and toolbar command (`DoCommand`), keeps the
// commands enabled from the scheme's counters, carries out the mouse editing of the canvas and
// shows the property panel of the selected block or the calculation panel.
//
// Object names: frmMain; tbrMode with the actions tbrMode1 .. tbrMode20 (4, 11, 14, 17 and 19 are
// separators), tbrCall with tbrCall1 and tbrCall3; the menu actions by their names (mnuFile,
// mnuNewScheme, ...); pbScheme with imgBlock1 .. imgBlock15; hsbMain; sbrMode with the panels
// sbrModePanel1 and sbrModePanel2; the panels fraBlock, fraInput, fraCalculate and imgInfo.

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/run_observer.h"
#include "orbalis/core/scheme.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "orbalis/canvas/draw_surface.h"
#include "orbalis/panels/tools.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;

namespace orbalis {

class BlockPanel;
class CalculatePanel;
class InputPanel;
class SchemeView;

/// Commands by their number: the index of their button on `tbrMode`.
enum Command : int {
  CmdNewScheme = 1,
  CmdLoadScheme = 2,
  CmdSaveScheme = 3,
  CmdAddIntegrator = 5,
  CmdAddInvertor = 6,
  CmdAddDeterminator = 7,
  CmdAddLimitator = 8,
  CmdAddInput = 9,
  CmdDeleteBlock = 10,
  CmdAddLine = 12,
  CmdDeleteLine = 13,
  CmdAddWatch = 15,
  CmdDeleteWatch = 16,
  CmdCalculate = 18,
  CmdOptions = 20,
};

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
  void HighlightBlock(int n, Rgb color);
  void HighlightCells(Rgb color);
  void DeselectBlock();
  void RestoreHighlights();
  void UpdateScrollRange(int extra);
  void PlaceClickTargets();

  Scheme& GetScheme() { return scheme_; }
  Options& GetOptions() { return options_; }
  SimulationRun& Run() { return *run_; }
  int WorkMode() const { return workMode_; }
  int SelectedBlock() const { return selectedBlock_; }
  int LineFrom() const { return lineFrom_; }
  const std::string& WorkDir() const { return workDir_; }
  /// Button `index` (1..20) of `tbrMode`.
  QAction* ModeButton(int index) const { return modeButtons_[static_cast<std::size_t>(index)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The scheme file LoadSchemeFile names while its command runs; none for the file dialog.
  std::optional<std::string> givenScheme_;

  // RunObserver
  void ShowStatusText(const std::string& text) override;
  void RedrawScheme() override;
  void RunStateChanged(RunState state) override;
  void RunParametersNormalised() override;
  void FocusRunParameter(int index) override;

  void CreateActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateStatusBar();
  void CreateClientArea();
  void CentreOnScreen();
  /// The resize layout, for the window's outer size in twips.
  void LayOut();
  void ScrollChanged(int value);

  void SetPrompt(const std::string& text);
  void SetTitle();
  /// Shows what a load or save has just changed, before its messages.
  void ShowChangedScheme(SchemeChange change);
  /// Step 3 of DoCommand: button c pressed and the other mode buttons released.
  void PressModeButton(int c);
  void ReleaseModeButton(int c);
  /// Targets 1..count active, the others hidden.
  void ShowTargets(int count);
  /// Hides the block panels and shows the banner, then ends the selection.
  void CloseSelection();
  void EnterCalculationMode();
  void LeaveCalculationMode();
  void OpenOptions();
  void ShowAbout();

  /// What follows every model operation of the mouse editing.
  enum class Operation { Block, Line, Watch };
  void AfterOperation(Operation operation, const OperationResult& result);
  /// The confirmation boxes of the delete modes; true for OK.
  bool Confirm(const std::string& caption, const std::string& text);
  void FirstConnectionClick(int n, const char* prompt);
  void Select(int n);
  /// Redraws the canvas with block `number` framed red after a panel changed it.
  void PanelChangedBlock(int number);

  Dialogs& dialogs_;
  ToolLauncher& launcher_;
  std::string workDir_;
  char separator_;
  Options options_;
  Scheme scheme_;
  InputFiles inputFiles_;
  SchemeFiles schemeFiles_;
  std::unique_ptr<SimulationRun> run_;

  int workMode_ = 0;
  int selectedBlock_ = 0;
  int lineFrom_ = 0;
  double visibleLeft_ = 0.0;

  std::array<QAction*, 21> modeButtons_{};
  QAction* callZel_ = nullptr;
  QAction* callVizor_ = nullptr;
  QAction* mnuNewScheme_ = nullptr;
  QAction* mnuLoadScheme_ = nullptr;
  QAction* mnuSaveScheme_ = nullptr;
  QAction* mnuOptions_ = nullptr;
  QAction* mnuExit_ = nullptr;
  std::array<QAction*, 5> mnuAddBlock_{};
  QAction* mnuDeleteBlock_ = nullptr;
  QAction* mnuAddLine_ = nullptr;
  QAction* mnuDeleteLine_ = nullptr;
  QAction* mnuAddWatch_ = nullptr;
  QAction* mnuDeleteWatch_ = nullptr;
  QAction* mnuCalculate_ = nullptr;
  QAction* mnuRunZel_ = nullptr;
  QAction* mnuRunVizor_ = nullptr;
  QAction* mnuAbout_ = nullptr;
  QMenu* mnuEditor_ = nullptr;

  QWidget* client_ = nullptr;
  QToolBar* tbrMode_ = nullptr;
  QToolBar* tbrCall_ = nullptr;
  SchemeView* pbScheme_ = nullptr;
  QScrollBar* hsbMain_ = nullptr;
  BlockPanel* fraBlock_ = nullptr;
  InputPanel* fraInput_ = nullptr;
  CalculatePanel* fraCalculate_ = nullptr;
  QWidget* imgInfo_ = nullptr;
  QLabel* statusMode_ = nullptr;
  QLabel* statusPrompt_ = nullptr;
};

}  // namespace orbalis
