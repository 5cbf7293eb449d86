#pragma once
// `SchemeEditor`: the workbench's editing of the scheme without a window. It holds the window's
// mode (`WorkMode`), the first block of a connection (`LineFrom`) and the selection
// (`SelectedBlock`), carries out the mode steps of DoCommand and the presses on the canvas, asks
// the confirmations through Dialogs, corrects a limiter left with crossed bounds, and keeps the
// undo history. Each step returns an EditorUpdate: what the window must show for it.

#include <optional>
#include <string>
#include <vector>

#include "orbalis/canvas/draw_surface.h"
#include "orbalis/core/dialogs.h"
#include "orbalis/core/input_file_step.h"
#include "orbalis/core/operation_result.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"
#include "orbalis/editor/edit_history.h"

namespace orbalis {

/// What the window shows after a step of the editor, in the order of the fields.
struct EditorUpdate {
  /// The calculation mode ends first (its run cancelled and the window restored).
  bool leaveCalculation = false;
  /// The block panels are hidden and the banner shown, unless the calculation panel is.
  bool closePanels = false;
  /// The calculation panel shows the run parameters again.
  bool runParameters = false;
  /// Message boxes: refusals of the model (caption "Ошибка", error icon) and limiter corrections.
  std::vector<OperationResult> notices;
  bool blockCommands = false;  ///< UpdateBlockCommands, ...
  bool lineCommands = false;
  bool watchCommands = false;
  /// Click targets 1..n active, the others hidden.
  std::optional<int> targets;
  /// UpdateScrollRange with 0 or 1.
  std::optional<int> scrollExtra;
  bool redraw = false;  ///< RefreshScreen
  bool frames = false;  ///< the frames of the mode and the selection (SchemeEditor::Frames)
  /// The panel of the selected block is filled and shown, the banner hidden.
  bool openPanel = false;
  std::optional<std::string> prompt;  ///< status panel 2
  /// Step 3 of DoCommand: this mode button pressed and the others released (0: all released).
  std::optional<int> pressButton;
  int releaseButton = 0;  ///< the button of this mode released; 0 for none
  bool modeText = false;  ///< ShowModeText
  /// The command needs nothing more from the window (a mode was entered or switched off).
  bool done = false;
};

/// The frames the canvas shows for the mode and the selection.
struct ModeFrames {
  int cells = 0;  ///< cells 1..cells framed dotted in cellColor
  Rgb cellColor;
  int block = 0;  ///< this cell framed dashed in blockColor; 0 for none
  Rgb blockColor;
};

class SchemeEditor {
 public:
  /// `inputFiles` chooses and loads the file of a new external input; `decimalSeparator` is the
  /// system number format's, for the limiter message.
  SchemeEditor(Scheme& scheme, const Options& options, Dialogs& dialogs, InputFileStep& inputFiles,
               char decimalSeparator);

  int WorkMode() const { return workMode_; }
  int SelectedBlock() const { return selectedBlock_; }
  int LineFrom() const { return lineFrom_; }

  // DoCommand: EndMode, then ChooseCommand; unless that is done, the window carries out the
  // command and ends with FinishCommand.

  /// Step 1 for command `c`: ends the current mode. A selection that ends checks a limiter's
  /// bounds, except for "Отменить" and "Повторить", which go back to the scheme as it was.
  EditorUpdate EndMode(int c);
  /// Steps 2 and 3, and step 4 for the commands that enter a mode.
  EditorUpdate ChooseCommand(int c);
  /// Steps 5 and 6 for a command that entered no mode (the calculation mode aside).
  EditorUpdate FinishCommand(int c);

  /// Step 4 of CmdNewScheme: the scheme emptied; the history starts again.
  EditorUpdate NewScheme();
  /// A load replaced the scheme: the editing mode, no selection; the history starts again.
  EditorUpdate SchemeReplaced();
  /// The history starts again from the scheme as it is, which is also what its file holds (the
  /// scheme made new at start-up, or loaded).
  void ResetHistory();
  /// The scheme as it is has just been saved.
  void MarkSaved();
  /// True when the scheme has blocks and differs from the one last loaded, saved or made new
  /// (EditHistory::DiffersFromSaved): closing it would lose work. An empty scheme is never
  /// unsaved: there is nothing to save.
  bool Unsaved() const;
  enum class UnsavedWork { Drop, Save, Keep };
  /// Before the scheme is dropped: Drop when nothing is unsaved; otherwise asks "Схема изменена.
  /// Сохранить изменения?" (Да / Нет / Отмена): Save for Да, Drop for Нет, Keep for Отмена.
  UnsavedWork AskToSave();
  void EnterCalculation();
  /// The calculation mode ends: the editing mode; what changed in it becomes a step.
  void LeaveCalculation();

  /// A press on click target n (1..15); only the primary button acts.
  EditorUpdate BlockPressed(int n, bool primaryButton);

  /// A step back or forward: the scheme and the open panel as they were.
  EditorUpdate Undo();
  EditorUpdate Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }

  /// What changed since the last step (a panel field whose edit is finished, a run parameter,
  /// the settings' sorting) becomes a step.
  void Commit();
  /// What filling a panel wrote into the shown block joins the current state, as no step.
  void AbsorbPanelFill();

  /// The frames of the current mode and selection (RestoreHighlights).
  ModeFrames Frames() const;

 private:
  enum class Operation { Block, Line, Watch };
  /// What follows every model operation of a press: its refusal, the commands, the targets, the
  /// end of the selection and of the mode.
  void AfterOperation(EditorUpdate& update, Operation operation, const OperationResult& result);
  /// DeselectBlock: a limiter's bounds checked (unless `check` is off), the selection ended.
  void Deselect(EditorUpdate& update, bool check);
  /// The limiter-bounds check of `number`: its message and BlockMax = BlockMin.
  void CheckLimiter(EditorUpdate& update, int number);
  EditorUpdate Select(int n);
  EditorUpdate FirstConnectionClick(int n, const char* prompt);
  bool Confirm(const std::string& caption, const std::string& text);
  /// The window after the scheme was replaced whole (a load, an undo).
  EditorUpdate Replaced();
  EditorUpdate GoTo(const EditHistory::Target& target);

  Scheme& scheme_;
  const Options& options_;
  Dialogs& dialogs_;
  InputFileStep& inputFiles_;
  char separator_;
  int workMode_ = 0;
  int selectedBlock_ = 0;
  int lineFrom_ = 0;
  int endedMode_ = 0;  ///< the mode EndMode ended, for the test of step 2
  EditHistory history_;
};

/// The limiter-bounds check: when the limiter `number` has BlockMax below BlockMin, the message
/// (caption "Ошибка", error icon) is returned and BlockMax set to BlockMin; equal bounds and
/// other blocks give no message.
std::optional<OperationResult> CorrectLimiterBounds(Scheme& scheme, int number,
                                                    char decimalSeparator);

}  // namespace orbalis
