/*
 * Ties the scheme, its editor, the runs and the widgets together. Menu and toolbar commands enter
 * at CarryOut and presses on blocks at BlockPressed; the editing ones go to editor_, and Show
 * carries the EditorUpdate it returns over to the widgets. The canvas is a kept picture:
 * RefreshScreen redraws it from the scheme, and RestoreHighlights then adds the mode's frames, so
 * the two are called in that order. showing_ marks the time in which Show works, and handling_ the
 * time in which a command or a press is handled.
 */
#include "orbalis/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "orbalis/canvas/scheme_canvas.h"
#include "orbalis/panels/about_dialog.h"
#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/panels/input_panel.h"
#include "orbalis/panels/options_dialog.h"
#include "orbalis/panels/pictures.h"
#include "orbalis/picture/scheme_picture.h"
#include "orbalis/ui/client_area.h"
#include "orbalis/ui/mode_status_bar.h"
#include "orbalis/ui/pixmap_surface.h"
#include "orbalis/ui/qt_dialogs.h"
#include "orbalis/ui/scheme_view.h"
#include "orbalis/ui/window_actions.h"
#include "widgets/file_system_paths.h"
#include "widgets/manual.h"

namespace orbalis {
namespace {

Rgb FromQColor(const QColor& c) {
  return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue())};
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, ToolLauncher& launcher, std::string workDir,
                       char decimalSeparator, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      launcher_(launcher),
      workDir_(std::move(workDir)),
      separator_(decimalSeparator),
      inputFiles_(dialogs_, options_, workDir_, decimalSeparator),
      schemeFiles_(dialogs_, options_, inputFiles_),
      editor_(scheme_, options_, dialogs_, inputFiles_, decimalSeparator),
      repeat_(decimalSeparator) {
  setObjectName(QStringLiteral("frmMain"));
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(WorkbenchIcon(size)));
  setWindowIcon(icon);
  RunObserver& observer = *this;
  run_ = std::make_unique<SimulationRun>(scheme_, dialogs_, observer, separator_);
  run_->SetWorkDir(workDir_);

  // Start-up: the settings, an empty scheme, the window and its commands.
  if (!LoadOptions(workDir_, options_)) SetDefaultOptions(options_);
  // Comes before ResetHistory, so that the history is reset with the empty scheme already in
  // place.
  scheme_.NewScheme(separator_);
  editor_.ResetHistory();
  actions_ = new WindowActions(*this, [this](int c) { CarryOut(c); });
  actions_->CreateMenus();
  status_ = new ModeStatusBar(this);
  setStatusBar(status_);
  // The toolbars take client_ as an argument, and the commands updated further down need the
  // panels and the canvas, so the client area is made before them.
  CreateClientArea();
  client_->PlaceToolbars(actions_->CreateToolbar(Toolbar::Mode, "tbrMode", client_),
                         actions_->CreateToolbar(Toolbar::Call, "tbrCall", client_));
  fraBlock_->hide();
  fraInput_->hide();
  fraCalculate_->hide();
  ShowTargets(0);
  UpdateBlockCommands();
  UpdateLineCommands();
  UpdateWatchCommands();
  UpdateHistoryCommands();
  ShowModeText();
  CheckTbrCall();
  UpdateScrollRange(0);
  fraCalculate_->ShowRunParameters();
  // Registered once the widgets exist, since the handler shows the changed scheme in them.
  schemeFiles_.OnSchemeChanged([this](SchemeChange change) { ShowChangedScheme(change); });
  SetUpRuns();

  const int menuHeight = menuBar()->sizeHint().height();
  const int statusHeight = statusBar()->sizeHint().height();
  const QSize design = ClientArea::DesignSize();
  // DesignSize covers the client area alone, 625 by 337 pixels; the heights of the menu bar and
  // the status bar come on top.
  resize(design.width(), design.height() + menuHeight + statusHeight);
  // Follows the resize, because centring reads the window's outer size.
  CentreOnScreen(*this);
  SetTitle();
}

// Qt deletes child widgets in the base class's destructor, when this class's own members are
// already gone. The client area is therefore deleted by hand here, after the background work has
// been collected.
MainWindow::~MainWindow() {
  // A run still computing ends first; its files keep what it wrote.
  stop_ = true;
  background_.Collect();
  // The panels refer to the scheme and the run: they go before the members they use.
  delete client_;
}

QAction* MainWindow::ModeButton(int index) const { return actions_->ModeButton(index); }

// ---- construction -------------------------------------------------------------------------

PanelContext MainWindow::Context() {
  // Carries the addresses of the scheme and the dialogs, so whoever keeps the context must go
  // before they do.
  return PanelContext{&scheme_, &dialogs_, separator_, workDir_};
}

// Needs run_ to exist, as the calculation panel gets a reference to it. The pointers taken from
// client_ are shortcuts to widgets it owns.
void MainWindow::CreateClientArea() {
  client_ = new ClientArea(Context(), inputFiles_, *run_, this);
  setCentralWidget(client_);
  pbScheme_ = client_->pbScheme();
  hsbMain_ = client_->hsbMain();
  fraBlock_ = client_->fraBlock();
  fraInput_ = client_->fraInput();
  fraCalculate_ = client_->fraCalculate();
  imgInfo_ = client_->imgInfo();

  connect(client_, &ClientArea::laidOut, this, [this] {
    // The range comes first: it may move the origin that the redraw uses.
    UpdateScrollRange(IsPlacement(WorkMode()) ? 1 : 0);
    RefreshScreen();
    RestoreHighlights();
  });
  connect(pbScheme_, &SchemeView::BlockPressed, this, &MainWindow::BlockPressed);
  connect(pbScheme_, &SchemeView::Resized, this, [this] {
    RefreshScreen();
    RestoreHighlights();
  });
  connect(hsbMain_, &QScrollBar::valueChanged, this, &MainWindow::ScrollChanged);
  connect(fraBlock_, &BlockPanel::blockChanged, this, &MainWindow::PanelChangedBlock);
  connect(fraInput_, &InputPanel::blockChanged, this, &MainWindow::PanelChangedBlock);
  connect(fraInput_, &InputPanel::inputFileChanged, this, [this](int) {
    // The run parameters are shown anew before the change is committed as an edit.
    fraCalculate_->ShowRunParameters();
    PanelEditFinished();
  });
  connect(fraBlock_, &BlockPanel::editFinished, this, &MainWindow::PanelEditFinished);
  connect(fraInput_, &InputPanel::editFinished, this, &MainWindow::PanelEditFinished);
  connect(fraCalculate_, &CalculatePanel::editFinished, this, &MainWindow::PanelEditFinished);
  connect(fraCalculate_, &CalculatePanel::cancelRequested, this, &MainWindow::LeaveCalculationMode);
}

// ---- scrolling -----------------------------------------------------------------

void MainWindow::UpdateScrollRange(int extra) {
  // Chooses between two states. A canvas wide enough for the row hides the bar and goes back to
  // origin 0; otherwise the bar covers the part that does not fit.
  const int extent = ScrollExtent(scheme_.BlockCount, extra);
  const int canvasWidth = pbScheme_->WidthTwips();
  if (canvasWidth >= extent) {
    hsbMain_->hide();
    {
      // Without the blocker, setValue would reach ScrollChanged, which redraws and adds frames by
      // itself; here the origin is set below, and a redraw follows only if it moved.
      const QSignalBlocker quiet(hsbMain_);
      hsbMain_->setValue(0);
    }
    const bool moved = visibleLeft_ != 0;
    visibleLeft_ = 0;
    PlaceClickTargets();
    // The picture was drawn for the old origin; the caller adds the mode's frames.
    if (moved) RefreshScreen();
  } else {
    hsbMain_->show();
    // An extent of 12000 twips on a canvas of 9375 gives a maximum of 2625, where the row's end
    // meets the right edge. If the bar stood beyond the new maximum, Qt lowers its value and
    // ScrollChanged moves the canvas along.
    hsbMain_->setMaximum(extent - canvasWidth);
  }
}

// Click targets and picture share visibleLeft_; moving one without the other would make presses
// land on the wrong block.
void MainWindow::ScrollChanged(int value) {
  visibleLeft_ = value;
  PlaceClickTargets();
  RefreshScreen();
  RestoreHighlights();
}

void MainWindow::PlaceClickTargets() { pbScheme_->PlaceTargets(visibleLeft_); }

void MainWindow::ShowTargets(int count) {
  // Blocks are numbered from 1, so a count of 0 hides all the targets.
  for (int n = 1; n <= MaxBlocks; ++n) pbScheme_->Target(n)->setVisible(n <= count);
}

// ---- drawing ------------------------------------------------------------------------------

void MainWindow::RefreshScreen() {
  // While the window's own run computes away, its outputs are the run's: the canvas shows them as
  // they were when it began.
  const bool away = computing_ != nullptr && computing_ == run_.get();
  CanvasView view;
  // The view is put together anew for each redraw from the mode, the options and the scroll
  // position, so a change in any of them shows after the next call.
  view.WorkMode = WorkMode();
  view.RunValues = repeating_ && repeatShown_;
  // The time has three sources: the one kept for the canvas while the window's own run computes,
  // the run's own in calculation mode, and otherwise that of the repeated runs.
  view.CurrentTime = away                         ? canvasTime_
                     : WorkMode() == CmdCalculate ? run_->CurrentTime()
                                                  : repeat_.Time();
  view.VisibleLeft = visibleLeft_;
  view.MakeBlocksFill = options_.MakeBlocksFill;
  view.KShowAlways = options_.KShowAlways;
  view.DecimalSeparator = separator_;
  // The picture outlives the redraw: while a modal box has the window disabled, the palette's
  // current group is the disabled one, whose greys would stay on the canvas.
  view.Foreground = FromQColor(palette().color(QPalette::Active, QPalette::WindowText));
  view.Background = FromQColor(palette().color(QPalette::Active, QPalette::Button));
  PixmapSurface& surface = pbScheme_->Surface();
  // The surface shifts the drawing and the view tells the drawing code what is visible, so both
  // get the same left edge.
  surface.SetVisibleLeft(visibleLeft_);
  // The qualified name picks the free function; the plain one would find this method. While the
  // run is away, the kept canvasScheme_ is drawn in place of scheme_.
  orbalis::RefreshScreen(surface, away ? canvasScheme_ : scheme_, view);
  pbScheme_->update();
}

void MainWindow::RestoreHighlights() {
  // Draws onto the picture as it stands and removes nothing, so frames of an earlier state go away
  // only by a RefreshScreen before this. A block number of 0 means no block frame.
  const ModeFrames frames = editor_.Frames();
  if (frames.cells > 0) DrawCellFrames(pbScheme_->Surface(), frames.cells, frames.cellColor);
  if (frames.block != 0) DrawBlockFrame(pbScheme_->Surface(), frames.block, frames.blockColor);
  pbScheme_->update();
}

void MainWindow::PanelChangedBlock(int number) {
  // Changes reported for a block other than the selected one, or for none, need no redraw here.
  if (number == 0 || number != SelectedBlock()) return;
  RefreshScreen();
  RestoreHighlights();
}

void MainWindow::PanelEditFinished() {
  // Show fills and hides panels, which can make a field report a finished edit; such reports, and
  // those during a run, must not become steps of the history.
  if (showing_ || Computing()) return;
  editor_.Commit();
  UpdateHistoryCommands();
  RepeatIfChanged();
}

// ---- what the editor's steps show ---------------------------------------------------------

void MainWindow::Show(const EditorUpdate& update) {
  // The earlier value is put back at the end instead of false, so that a Show called within
  // another one does not end the outer one's mark.
  const bool wasShowing = showing_;
  showing_ = true;
  if (update.leaveCalculation) LeaveCalculationMode();
  if (update.closePanels) {
    HidePanel(fraBlock_);
    HidePanel(fraInput_);
    // The banner shares its place with the panels and comes back only if the calculation panel is
    // not showing.
    if (!fraCalculate_->isVisible()) imgInfo_->show();
  }
  if (update.runParameters) fraCalculate_->ShowRunParameters();
  for (const OperationResult& notice : update.notices) ShowRefusal(dialogs_, notice);
  if (update.blockCommands) UpdateBlockCommands();
  if (update.lineCommands) UpdateLineCommands();
  if (update.watchCommands) UpdateWatchCommands();
  // Optional values are tested for presence, not for their number: a count of 0 is still carried
  // out and hides the targets.
  if (update.targets) ShowTargets(*update.targets);
  // The scroll range is settled before the redraw because it can change the origin; the frames
  // follow the redraw, which would paint over them.
  if (update.scrollExtra) UpdateScrollRange(*update.scrollExtra);
  if (update.redraw) RefreshScreen();
  if (update.frames) RestoreHighlights();
  if (update.openPanel) OpenPanel();
  if (update.prompt) SetPrompt(*update.prompt);
  if (update.pressButton) actions_->PressModeButton(*update.pressButton);
  if (update.releaseButton != 0) actions_->ReleaseModeButton(update.releaseButton);
  if (update.modeText) ShowModeText();
  showing_ = wasShowing;
  UpdateHistoryCommands();
}

void MainWindow::HidePanel(QWidget* panel) {
  panel->hide();
  // A field of a hidden panel would keep the focus, and every key typed after it, the window's
  // shortcuts too, would go on editing the block it showed unseen.
  QWidget* focus = QApplication::focusWidget();
  // Focus is cleared only when it lies inside the panel being hidden; a field elsewhere keeps it.
  if (focus && panel->isAncestorOf(focus)) focus->clearFocus();
}

void MainWindow::OpenPanel() {
  const int n = SelectedBlock();
  // An external input has its own panel and the other types share the block panel. The panel is
  // filled before it is shown, and the other one is hidden, so the two never show together.
  if (scheme_.BlockAt(n).GetBlockType() == BlockType::ExternalInput) {
    fraInput_->FillInputPanel(n);
    fraInput_->show();
    HidePanel(fraBlock_);
  } else {
    fraBlock_->FillBlockPanel(n);
    fraBlock_->show();
    HidePanel(fraInput_);
  }
  imgInfo_->hide();
  // Showing a block fills fields that write it (an emptied field reads 0): no step of its own.
  editor_.AbsorbPanelFill();
}

// ---- status and commands' enabling --------------------------------------------------------

void MainWindow::ShowModeText() { status_->ShowModeText(WorkMode()); }

void MainWindow::SetPrompt(const std::string& text) { status_->SetPrompt(text); }

void MainWindow::SetTitle() {
  setWindowTitle(QString::fromStdString(SchemeTitle(scheme_.SchemeFileName)));
}

void MainWindow::UpdateBlockCommands() { actions_->UpdateBlockCommands(scheme_); }
void MainWindow::UpdateLineCommands() { actions_->UpdateLineCommands(scheme_); }
void MainWindow::UpdateWatchCommands() { actions_->UpdateWatchCommands(scheme_); }
void MainWindow::UpdateHistoryCommands() {
  actions_->UpdateHistoryCommands(editor_.CanUndo(), editor_.CanRedo());
}

void MainWindow::CheckTbrCall() {
  actions_->ShowTools(orbalis::CheckTbrCall(options_, workDir_, launcher_.ProgramFolder()));
}

void MainWindow::StartTool(int k) {
  // StartTool looks at the files again and returns what it found, so a program moved in the
  // meantime loses its command at this point.
  actions_->ShowTools(orbalis::StartTool(k, options_, workDir_, dialogs_, launcher_));
}

// ---- the dispatcher -----------------------------------------------------------------------

void MainWindow::CarryOut(int c) {
  // Commands listed here leave the editing mode alone and work while a run computes, as stopping a
  // run must. The others go to DoCommand, which refuses them during a run.
  switch (c) {
    case CmdExit:
      // close() returns false when the window refuses to close, and the program then goes on.
      if (close()) QCoreApplication::quit();
      break;
    case CmdRunZel:
      StartTool(1);
      break;
    case CmdRunVizor:
      StartTool(3);
      break;
    case CmdAbout:
      ShowAbout();
      break;
    case CmdSavePicture:
      SaveSchemePicture(dialogs_, scheme_, PictureView(options_, separator_), workDir_);
      break;
    case CmdPrint:
      preview_->Preview(QString::fromStdString(SchemeName(scheme_.SchemeFileName)),
                        [this](QPrinter& printer) { PrintScheme(printer); });
      break;
    case CmdStopRun:
      StopRun();
      break;
    case CmdRepeatRuns:
      // Qt has already toggled the menu item when its command arrives, so its check mark is the
      // state wanted.
      SetRepeating(actions_->MenuItem(CmdRepeatRuns)->isChecked());
      break;
    case CmdManual:
      ShowManual();
      break;
    default:
      DoCommand(c);
      break;
  }
}

void MainWindow::DoCommand(int c) {
  if (Computing()) return;  // nothing is edited while a run computes
  // A count and not a flag: a command arriving within another, for example from a dialog's event
  // loop, leaves the outer one still marked. The check for changes follows once this command has
  // stepped down.
  ++handling_;
  CarryOutCommand(c);
  --handling_;
  RepeatIfChanged();
}

void MainWindow::CarryOutCommand(int c) {
  // 1. End the current mode; 2. the same mode chosen again switches it off; 3. the toolbar's
  // state; 4. the commands that enter a mode.
  Show(editor_.EndMode(c));
  const EditorUpdate chosen = editor_.ChooseCommand(c);
  Show(chosen);
  // The editor has dealt with the command completely, so neither the switch nor FinishCommand may
  // run for it.
  if (chosen.done) return;

  // 4. The commands without a mode.
  switch (c) {
    case CmdNewScheme:
      // The question about unsaved work comes before the scheme is touched. On a refusal the
      // scheme stays, and the command still ends through FinishCommand.
      if (UnsavedWorkKept()) NewScheme();
      break;
    case CmdLoadScheme:
      if (UnsavedWorkKept()) LoadScheme();
      break;
    case CmdSaveScheme:
      SaveScheme();
      break;
    case CmdCalculate:
      EnterCalculationMode();
      break;
    case CmdOptions:
      OpenOptions();
      break;
    case CmdUndo:
      Show(editor_.Undo());
      break;
    case CmdRedo:
      Show(editor_.Redo());
      break;
    default:
      break;
  }
  // 5. Commands without a mode leave the editing mode and an empty prompt; 6. ShowModeText.
  Show(editor_.FinishCommand(c));
}

void MainWindow::OpenOptions() {
  frmOptions dialog(options_, Context(), this);
  // Applied options can change the tool paths as well as how blocks are drawn, so both the start
  // commands and the picture are brought up to date while the dialog is still open.
  connect(&dialog, &frmOptions::optionsApplied, this, [this] {
    CheckTbrCall();
    RefreshScreen();
    RestoreHighlights();
  });
  DisabledWhileModal disabled(this);
  // The dialog is a child of this window and is disabled along with it. Being a window of its own,
  // it can be enabled again while its parent stays disabled, which has to happen after the line
  // above.
  dialog.setEnabled(true);
  dialog.exec();
}

void MainWindow::PrintScheme(QPrinter& printer) {
  QPainter painter(&printer);
  // The painter's origin is the printable area's corner.
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  // The area is measured at the printer's resolution, the unit the painter draws in;
  // PaintSchemePage scales the picture to it.
  PaintSchemePage(painter, QRectF(QPointF(0, 0), QSizeF(area.size())), scheme_,
                  PictureView(options_, separator_), PrintedParameters(scheme_, separator_));
}

void MainWindow::ShowAbout() {
  frmAbout about(this);
  DisabledWhileModal disabled(this);
  about.setEnabled(true);
  about.exec();
}

void MainWindow::ShowManual() {
  // An empty answer means the manual was opened; any other text is the reason to show.
  const std::string refusal = widgets::OpenManual(widgets::ProgramFolder());
  if (!refusal.empty())
    dialogs_.ShowMessage("Ошибка", refusal, MessageIcon::Error, MessageButtons::Ok);
}

// ---- mouse editing ------------------------------------------------------------------------

void MainWindow::BlockPressed(int n, Qt::MouseButton button) {
  // Guarded and counted like DoCommand, so a press changes nothing while a run computes and is
  // followed by the same check for changes. The editor learns only whether the left button was
  // used; the others count alike.
  if (Computing()) return;
  ++handling_;
  Show(editor_.BlockPressed(n, button == Qt::LeftButton));
  --handling_;
  RepeatIfChanged();
}

}  // namespace orbalis
