/*
 * Turns menu commands and canvas presses into changes of one scheme that it shares by reference,
 * and answers each with an EditorUpdate for the window to act on. A command goes through EndMode
 * and ChooseCommand, then FinishCommand unless it was already done; endedMode_ carries the old
 * mode from the first to the second. A press goes through BlockPressed, which either selects a
 * block or applies the current mode's operation to the model. Commit is called before and after
 * such changes, so that pending panel edits and the operation itself reach the history separately.
 * Undo and Redo restore a whole scheme and then reset the window state as a load does.
 */
#include "orbalis/editor/scheme_editor.h"

#include "orbalis/editor/commands.h"
#include "signal/number_text.h"

namespace orbalis {

// The correction is already made when the message is returned, although it travels as a Refusal.
// With a minimum of 5 and a maximum of 2, the maximum becomes 5 and the text quotes both 2 and 5.
std::optional<OperationResult> CorrectLimiterBounds(Scheme& scheme, int number,
                                                    char decimalSeparator) {
  if (number < 1 || number > scheme.BlockCount) return std::nullopt;
  Block& block = scheme.BlockAt(number);
  if (block.GetBlockType() != BlockType::Limitator) return std::nullopt;
  // Equal bounds pass, and so does a NaN bound, since the comparison is then false.
  if (!(block.GetBlockMax() < block.GetBlockMin())) return std::nullopt;
  // Both texts are taken before SetBlockMax, or the message would quote the corrected maximum
  // instead of the wrong one.
  const std::string minText = signalfile::SystemNumberText(block.GetBlockMin(), decimalSeparator);
  const std::string maxText = signalfile::SystemNumberText(block.GetBlockMax(), decimalSeparator);
  block.SetBlockMax(block.GetBlockMin());
  return OperationResult::Refusal("У ограничителя \"" + block.GetBlockName() +
                                  "\" максимальное значение (" + maxText +
                                  ") меньше минимального (" + minText + ").\r\n" +
                                  "Максимальное значение изменено на " + minText + ".");
}

// The scheme, options, dialogs and input step are held by reference, so they must outlive the
// editor.
SchemeEditor::SchemeEditor(Scheme& scheme, const Options& options, Dialogs& dialogs,
                           InputFileStep& inputFiles, char decimalSeparator)
    : scheme_(scheme),
      options_(options),
      dialogs_(dialogs),
      inputFiles_(inputFiles),
      separator_(decimalSeparator) {
  ResetHistory();
}

// ---- DoCommand ----------------------------------------------------------------------------

EditorUpdate SchemeEditor::EndMode(int c) {
  EditorUpdate update;
  // workMode_ itself is not cleared here; ChooseCommand sets it after comparing the new command
  // with endedMode_.
  endedMode_ = workMode_;
  if (IsPlacement(workMode_)) {
    update.targets = scheme_.BlockCount;  // the free cell's target goes
    update.scrollExtra = 0;
    update.redraw = true;
  } else if (IsModeButton(workMode_)) {
    update.redraw = true;  // the mode's frames go
  } else if (workMode_ == CmdCalculate) {
    update.leaveCalculation = true;
  } else if (workMode_ == 0 && selectedBlock_ != 0) {
    update.closePanels = true;
    // For an undo or redo the check is off: a correction made here would be committed as a new
    // step just before the history is asked to move.
    Deselect(update, c != CmdUndo && c != CmdRedo);
  }
  Commit();
  return update;
}

EditorUpdate SchemeEditor::ChooseCommand(int c) {
  EditorUpdate update;
  update.done = true;
  // Choosing CmdAddLine while that mode is on ends here with workMode_ 0 and done true, so the
  // window does nothing further.
  if (c == endedMode_) {  // the same mode again switches it off
    workMode_ = 0;
    // EndMode drops a selection only in the editing mode, so one made during the calculation is
    // still held at this point.
    if (selectedBlock_ != 0) {
      update.closePanels = true;
      Deselect(update, true);
      Commit();
    }
    // A menu item leaves the toolbar alone: its button must not stay pressed in editing mode.
    update.pressButton = 0;
    update.prompt = "";
    update.modeText = true;
    return update;
  }
  update.pressButton = IsModeButton(c) ? c : 0;
  if (!IsModeButton(c)) {
    update.done = false;
    workMode_ = 0;
    if (c == CmdSaveScheme) lineFrom_ = 0;
    return update;
  }
  workMode_ = c;
  update.frames = true;
  update.prompt = FindCommand(c)->prompt;
  update.modeText = true;
  if (IsPlacement(c)) {
    // With 3 blocks there are 4 targets, matching BlockPressed, which accepts count + 1 in a
    // placement mode.
    update.targets = scheme_.BlockCount + 1;  // the free cell after the last block
    update.scrollExtra = 1;
  } else if (c == CmdAddLine || c == CmdDeleteLine) {
    // BlockPressed tells the first press from the second by lineFrom_ being 0 and does not clear
    // it after the operation, so a leftover value would make the first press act as the second.
    lineFrom_ = 0;
  }
  return update;
}

EditorUpdate SchemeEditor::FinishCommand(int c) {
  EditorUpdate update;
  // CmdCalculate is exempt so that the mode set by EnterCalculation outlasts the command that
  // started it.
  if (c != CmdCalculate) workMode_ = 0;
  update.prompt = "";
  update.modeText = true;
  Commit();
  return update;
}

EditorUpdate SchemeEditor::NewScheme() {
  scheme_.NewScheme(separator_);
  EditorUpdate update = Replaced();
  ResetHistory();
  return update;
}

// The caller must have put the new contents into the scheme already: the history takes its
// starting state from it here.
EditorUpdate SchemeEditor::SchemeReplaced() {
  EditorUpdate update = Replaced();
  ResetHistory();
  return update;
}

// Leaves the history alone, which lets GoTo use it for undo and redo without losing steps; the
// callers that replace the scheme for good reset the history themselves.
EditorUpdate SchemeEditor::Replaced() {
  EditorUpdate update;
  selectedBlock_ = 0;
  workMode_ = 0;
  update.closePanels = true;
  update.runParameters = true;
  update.blockCommands = update.lineCommands = update.watchCommands = true;
  update.targets = scheme_.BlockCount;
  update.scrollExtra = 0;
  update.redraw = true;
  return update;
}

void SchemeEditor::ResetHistory() {
  history_.Reset(scheme_);
  MarkSaved();
}

void SchemeEditor::MarkSaved() { history_.MarkSaved(scheme_); }

bool SchemeEditor::Unsaved() const {
  return scheme_.BlockCount > 0 && history_.DiffersFromSaved(scheme_);
}

SchemeEditor::UnsavedWork SchemeEditor::AskToSave() {
  if (!Unsaved()) return UnsavedWork::Drop;
  switch (dialogs_.ShowMessage("Сообщение", "Схема изменена. Сохранить изменения?",
                               MessageIcon::Exclamation, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
      return UnsavedWork::Save;
    case MessageAnswer::No:
      return UnsavedWork::Drop;
    // Cancel and any other answer keep the scheme, so work is dropped only on an explicit No.
    default:
      return UnsavedWork::Keep;
  }
}

void SchemeEditor::EnterCalculation() {
  workMode_ = CmdCalculate;
  lineFrom_ = 0;
}

// The selection is not touched, so a block picked during the calculation stays selected in the
// editing mode.
void SchemeEditor::LeaveCalculation() {
  workMode_ = 0;
  lineFrom_ = 0;
  Commit();
}

// ---- presses on the canvas ----------------------------------------------------------------

bool SchemeEditor::Confirm(const std::string& caption, const std::string& text) {
  return dialogs_.ShowMessage(caption, text, MessageIcon::Error, MessageButtons::OkCancel) ==
         MessageAnswer::Ok;
}

// The block is corrected at once, but the message only joins the update's notices for the window
// to show later.
void SchemeEditor::CheckLimiter(EditorUpdate& update, int number) {
  if (auto notice = CorrectLimiterBounds(scheme_, number, separator_))
    update.notices.push_back(std::move(*notice));
}

void SchemeEditor::Deselect(EditorUpdate& update, bool check) {
  if (check && selectedBlock_ != 0) CheckLimiter(update, selectedBlock_);
  // What was edited in the panel becomes a step, the limiter's correction with it.
  Commit();
  // Cleared only after Commit, which passes the selection to the history; GoTo uses the selection
  // kept with a state to reopen that block's panel.
  selectedBlock_ = 0;
  update.redraw = true;
}

// The commands and targets are refreshed after a refusal too, because the mode ends either way. A
// refusal with an empty message adds no notice.
void SchemeEditor::AfterOperation(EditorUpdate& update, Operation operation,
                                  const OperationResult& result) {
  if (!result.ok && !result.message.empty()) update.notices.push_back(result);
  switch (operation) {
    case Operation::Block:
      update.targets = scheme_.BlockCount;
      update.blockCommands = update.lineCommands = update.watchCommands = true;
      update.scrollExtra = 0;
      break;
    case Operation::Line:
      update.lineCommands = true;
      break;
    case Operation::Watch:
      update.watchCommands = true;
      break;
  }
  // Needed even with nothing selected: the limiter check is then skipped, but the operation is
  // still committed and the redraw removes the mode's frames.
  Deselect(update, true);
}

// The mode and its button stay as they are, so the next press reaches the same branch of
// BlockPressed with lineFrom_ set and completes the connection.
EditorUpdate SchemeEditor::FirstConnectionClick(int n, const char* prompt) {
  EditorUpdate update;
  lineFrom_ = n;
  update.redraw = true;
  update.frames = true;  // the candidates in magenta, block n in green
  update.prompt = prompt;
  update.modeText = true;
  return update;
}

EditorUpdate SchemeEditor::BlockPressed(int n, bool primaryButton) {
  if (!primaryButton || n < 1 || n > MaxBlocks) return {};
  const int mode = workMode_;
  const int count = scheme_.BlockCount;
  // With 3 blocks a placement accepts 1 to 4 and other modes 1 to 3; once MaxBlocks is reached a
  // placement press does nothing.
  if (IsPlacement(mode) ? n > count + 1 || count >= MaxBlocks : n > count) return {};
  if (!IsModeButton(mode)) return Select(n);
  auto name = [this](int number) { return scheme_.BlockAt(number).GetBlockName(); };

  // Records unfinished panel edits first, so that undoing the operation does not take them back
  // with it.
  Commit();
  EditorUpdate update;
  if (IsPlacement(mode)) {
    // The block type is computed from the command number, so placement commands must stay numbered
    // 4 above their types: 5 would give type 1.
    const OperationResult result =
        scheme_.AddBlock(n, static_cast<BlockType>(mode - 4), options_.MakeSortLines, &inputFiles_);
    // An external input's questions may have corrected the run parameters.
    update.runParameters = true;
    AfterOperation(update, Operation::Block, result);
  } else if (mode == CmdDeleteBlock) {
    const bool go =
        !options_.CfmDeleteBlock ||
        Confirm("Удаление блока", "Вы уверены, что хотите удалить блок \"" + name(n) + "\" ?");
    if (go) {
      scheme_.DeleteBlock(n, options_.MakeSortLines);
      AfterOperation(update, Operation::Block, OperationResult::Success());
    } else {
      update.redraw = true;  // the mode ends: its frames go
    }
  } else if (mode == CmdAddLine) {
    if (lineFrom_ == 0) return FirstConnectionClick(n, kLineTargetPrompt);
    // Whether the two blocks may be joined, including a block with itself, is left to AddLine;
    // AfterOperation passes its refusal on.
    AfterOperation(update, Operation::Line, scheme_.AddLine(lineFrom_, n, options_.MakeSortLines));
  } else if (mode == CmdDeleteLine) {
    if (lineFrom_ == 0) return FirstConnectionClick(n, kLineDeleteTargetPrompt);
    const bool go =
        !options_.CfmDeleteLine ||
        Confirm("Удаление соединения", "Вы уверены, что хотите удалить соединение от блока \"" +
                                           name(lineFrom_) + "\" до блока \"" + name(n) + "\" ?");
    if (go) {
      AfterOperation(update, Operation::Line,
                     scheme_.DeleteLine(lineFrom_, n, options_.MakeSortLines));
    } else {
      update.redraw = true;
    }
  } else if (mode == CmdAddWatch) {
    AfterOperation(update, Operation::Watch, scheme_.AddWatch(n));
  } else if (mode == CmdDeleteWatch) {
    const bool go = !options_.CfmDeleteWatch ||
                    Confirm("Удаление метки",
                            "Вы уверены, что хотите удалить метку блока \"" + name(n) + "\" ?");
    if (go) {
      AfterOperation(update, Operation::Watch, scheme_.DeleteWatch(n));
    } else {
      update.redraw = true;
    }
  }
  // A mode serves one completed press: it ends here whether the operation succeeded, was refused
  // or was declined in the confirmation.
  update.prompt = "";
  update.releaseButton = mode;
  workMode_ = 0;
  update.modeText = true;
  Commit();
  return update;
}

EditorUpdate SchemeEditor::Select(int n) {
  EditorUpdate update;
  if (n == selectedBlock_) {
    update.closePanels = true;
    Deselect(update, true);
    update.modeText = true;
    return update;
  }
  // The old block is checked and committed while selectedBlock_ still names it: going from block 2
  // to block 5 records the edits with selection 2.
  if (selectedBlock_ != 0) CheckLimiter(update, selectedBlock_);
  Commit();
  // HighlightBlock: the old frame goes with a redraw.
  update.redraw = selectedBlock_ != 0;
  selectedBlock_ = n;
  update.frames = true;
  update.openPanel = true;
  update.modeText = true;
  return update;
}

// ---- the history --------------------------------------------------------------------------

void SchemeEditor::Commit() { history_.Record(scheme_, selectedBlock_); }

// Filling a panel sets its fields, whose change signals write to the block; without this, the next
// Commit could record that as an edit by the user.
void SchemeEditor::AbsorbPanelFill() { history_.Amend(scheme_); }

EditorUpdate SchemeEditor::GoTo(const EditHistory::Target& target) {
  if (target.scheme == nullptr) return {};
  RestoreScheme(scheme_, *target.scheme);
  EditorUpdate update = Replaced();
  // The stored selection is checked against the restored scheme's count, and openPanel then
  // follows the closePanels set by Replaced.
  if (target.selection >= 1 && target.selection <= scheme_.BlockCount) {
    selectedBlock_ = target.selection;
    update.frames = true;
    update.openPanel = true;
  }
  return update;
}

EditorUpdate SchemeEditor::Undo() {
  // An edit not yet recorded becomes a step first, so it is what gets undone instead of being
  // overwritten by the restored scheme.
  Commit();
  return GoTo(history_.Undo());
}

EditorUpdate SchemeEditor::Redo() {
  Commit();
  return GoTo(history_.Redo());
}

ModeFrames SchemeEditor::Frames() const {
  ModeFrames frames;
  const int mode = workMode_;
  if (IsPlacement(mode) || mode == CmdDeleteBlock) {
    frames.cells = scheme_.BlockCount + (IsPlacement(mode) ? 1 : 0);
    frames.cellColor = kRed;
  } else if (mode == CmdAddLine || mode == CmdDeleteLine) {
    frames.cells = scheme_.BlockCount;
    frames.cellColor = kMagenta;
    // Before the first press lineFrom_ is 0, which means no green frame.
    frames.block = lineFrom_;
    frames.blockColor = kGreen;
  } else if (mode == CmdAddWatch || mode == CmdDeleteWatch) {
    frames.cells = scheme_.BlockCount;
    frames.cellColor = kYellow;
  } else {
    frames.block = selectedBlock_;
    frames.blockColor = kRed;
  }
  return frames;
}

}  // namespace orbalis
