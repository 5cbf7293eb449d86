// The scheme editor without a window: each mode's press sequence, what its steps ask the window
// to show, the limiter-bounds check, and undo and redo over random edits.

#include "orbalis/editor/scheme_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "orbalis/canvas/scheme_canvas.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/editor/commands.h"
#include "tests/support/recording_surface.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace orbalis {
namespace {

/// A new external input's file step that takes a file without asking.
class TakingInputFiles : public InputFileStep {
 public:
  // Writes fixed values into the block already standing at blockNumber and answers Loaded, so
  // placing an external input runs to its end with no file and no dialog involved.
  Result ChooseAndLoad(Scheme& scheme, int blockNumber) override {
    Block& block = scheme.BlockAt(blockNumber);
    block.SetFileName("/data/sine.dbn");
    block.SetInputFn("SIN(t)");
    block.SetFileNameType(1);
    block.SetFreq(0.01);
    block.SetEndTime(1);
    return {Outcome::Loaded, "/data/sine.dbn"};
  }
};

/// The scheme in short: each block's type letter, its fed slots as "slot:source" and its watch.
std::string Describe(const Scheme& scheme) {
  // Blocks are joined by one space, fed slots by commas. Two inverters with a line from 1 to 2 in
  // slot 3 and a watch on the second read "N N(3:1)#1".
  std::string text;
  for (int n = 1; n <= scheme.BlockCount; ++n) {
    const Block& block = scheme.BlockAt(n);
    if (!text.empty()) text += ' ';
    // The block type's number is the index into the letters. The remainder keeps a number of 6 or
    // more inside the string, so 9 would read as D.
    text += "?INDLE"[static_cast<int>(block.GetBlockType()) % 6];
    std::string inputs;
    for (int slot = 1; slot <= SlotCount; ++slot) {
      // Source 0 marks a free slot, which is left out. Slots are numbered from 1, like the blocks.
      if (block.GetInputs(slot) == 0) continue;
      if (!inputs.empty()) inputs += ',';
      inputs += std::to_string(slot) + ':' + std::to_string(block.GetInputs(slot));
    }
    if (!inputs.empty()) text += '(' + inputs + ')';
    if (block.GetWatchNum() != 0) text += '#' + std::to_string(block.GetWatchNum());
  }
  return text;
}

// Holds an editor together with all it works on. Tests change the scheme either through the
// editor, as a click or command does, or directly on the scheme member, which stands for a panel's
// edit or for the starting state.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : editor(scheme, options, dialogs, inputs, ',') { SetDefaultOptions(options); }

  // Appends the blocks straight to the scheme, past the editor, and then restarts the history, so
  // the starting blocks are no step that could be undone. Anything a test adds directly afterwards
  // needs its own ResetHistory if it is to belong to the start.
  void Build(const std::vector<BlockType>& types) {
    for (BlockType type : types) {
      scheme.AddBlock(scheme.BlockCount + 1, type, options.MakeSortLines, &inputs);
    }
    editor.ResetHistory();
  }
  /// A command as the window's DoCommand runs it, the window's own part left out.
  EditorUpdate Command(int c) {
    // The order matters: the old mode is ended before the new command is chosen. Of EndMode's
    // update only leaveCalculation is read, so a test that wants the rest must call EndMode
    // itself.
    if (editor.EndMode(c).leaveCalculation) editor.LeaveCalculation();
    EditorUpdate chosen = editor.ChooseCommand(c);
    // When ChooseCommand reports done, that update is the whole answer, and neither the branches
    // below nor FinishCommand run.
    if (chosen.done) return chosen;
    // The update returned by Undo or Redo is dropped here and the caller gets the one from
    // FinishCommand. Commands without a branch, such as CmdNewScheme, change nothing in the scheme
    // at this point.
    if (c == CmdUndo) editor.Undo();
    if (c == CmdRedo) editor.Redo();
    if (c == CmdCalculate) editor.EnterCalculation();
    return editor.FinishCommand(c);
  }
  // The number is that of a cell: 1 to BlockCount for the blocks, BlockCount + 1 for the free cell
  // after them. The flag true stands for the primary button.
  EditorUpdate Press(int n) { return editor.BlockPressed(n, true); }

  // The editor is built from the four members below, and members are initialised in the order of
  // their declaration, so it has to stay last.
  Scheme scheme;
  Options options;
  testsupport::ScriptedDialogs dialogs;
  TakingInputFiles inputs;
  SchemeEditor editor;
};

// ---- each mode's press sequence -----------------------------------------------------------

struct PressCase {
  const char* name;
  std::vector<BlockType> blocks;
  std::vector<std::pair<int, int>> lines;  ///< source, target, drawn before the mode
  // Block numbers that get a watch before the mode is chosen.
  std::vector<int> watches;
  bool confirm;  ///< the three confirmations on
  // Handed to the dialogs before the first press. The rows that expect a cancelled question leave
  // this empty.
  std::vector<MessageAnswer> answers;
  int command;  ///< the mode chosen; 0 stays in the editing mode
  // Cells pressed in order, with BlockCount + 1 for the free cell. In a scheme of one block, 2 is
  // the free cell and 3 lies beyond it.
  std::vector<int> presses;
  const char* scheme;  ///< Describe after the presses
  // The mode left after the presses. 0 means that the editor is back in the editing mode, while
  // the command's own number means that the mode is still waiting for a press.
  int mode;
  // The block of a connection's first click while the second is awaited, otherwise 0.
  int lineFrom;
  int selected;
  const char* prompt;  ///< of the last press's update; null for none
  // Texts of all questions asked during the row, in order.
  std::vector<std::string> questions;
  // Messages carried by the last press's update only. An earlier press's notices are not compared.
  std::vector<std::string> notices;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in a failure.
// Without it the struct would be shown as raw bytes.
void PrintTo(const PressCase& row, std::ostream* out) { *out << row.name; }

class PressSequence : public EditorTest, public ::testing::WithParamInterface<PressCase> {};

// The same letters that Describe prints, so a row's blocks can be read against its expected text.
constexpr BlockType I = BlockType::Integrator;
constexpr BlockType N = BlockType::Invertor;
constexpr BlockType L = BlockType::Limitator;
constexpr BlockType E = BlockType::ExternalInput;

// Sets up a row's scheme, runs its mode and presses, then compares everything at once. For
// example, three inverters with a line from 1 to 3 and a limiter placed at 2 must give "N L N
// N(3:1)": the old blocks 2 and 3 move to 3 and 4, and the line goes with its target while its
// source stays 1.
TEST_P(PressSequence, EndsInItsSchemeModeAndTexts) {
  const PressCase& row = GetParam();
  Build(row.blocks);
  // Drawn directly on the scheme. With true the first line into a block lands in slot 3, hence the
  // "3:1" in the rows.
  for (const auto& [source, target] : row.lines) scheme.AddLine(source, target, true);
  for (int n : row.watches) scheme.AddWatch(n);
  options.CfmDeleteBlock = options.CfmDeleteLine = options.CfmDeleteWatch = row.confirm;
  dialogs.answers.assign(row.answers.begin(), row.answers.end());
  if (row.command != 0) Command(row.command);
  // Overwritten by each press, so the prompt and the notices below belong to the last one.
  EditorUpdate last;
  for (int n : row.presses) last = Press(n);

  EXPECT_EQ(Describe(scheme), row.scheme);
  EXPECT_EQ(editor.WorkMode(), row.mode);
  EXPECT_EQ(editor.LineFrom(), row.lineFrom);
  EXPECT_EQ(editor.SelectedBlock(), row.selected);
  // A null prompt and an empty one are different results. Null means that the update leaves the
  // prompt alone, and "" means that it clears the text shown.
  if (row.prompt) {
    EXPECT_EQ(last.prompt, std::optional<std::string>(row.prompt));
  } else {
    EXPECT_FALSE(last.prompt.has_value());
  }
  std::vector<std::string> questions;
  for (const auto& message : dialogs.messages) questions.push_back(message.text);
  // Whole lists are compared, so a question too many fails the row just as a missing one does.
  EXPECT_EQ(questions, row.questions);
  std::vector<std::string> notices;
  for (const auto& notice : last.notices) notices.push_back(notice.message);
  EXPECT_EQ(notices, row.notices);
}

// Second line of the refusal text. It is a std::string because a row joins a literal to it with +,
// which two literals do not allow.
const std::string kCannotConnect = "Провести соединение невозможно.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryMode, PressSequence,
    ::testing::Values(
        PressCase{"PlacementAppendsOnTheFreeCell", {}, {}, {}, false, {}, CmdAddIntegrator,
                  {1}, "I", 0, 0, 0, "", {}, {}},
        PressCase{"PlacementInsertsBeforeABlock", {N, N, N}, {{1, 3}}, {}, false, {},
                  CmdAddLimitator, {2}, "N L N N(3:1)", 0, 0, 0, "", {}, {}},
        PressCase{"PlacementAfterTheFreeCellDoesNothing", {N}, {}, {}, false, {}, CmdAddInvertor,
                  {3}, "N", CmdAddInvertor, 0, 0, nullptr, {}, {}},
        PressCase{"PlacementOfAnInputTakesItsFile", {N}, {}, {}, false, {}, CmdAddInput, {1},
                  "E N", 0, 0, 0, "", {}, {}},
        PressCase{"DeleteWithoutQuestion", {I, N, L}, {{1, 3}}, {}, false, {}, CmdDeleteBlock,
                  {2}, "I L(3:1)", 0, 0, 0, "", {}, {}},
        PressCase{"DeleteAnsweredCancelKeepsTheBlock", {I, N}, {}, {}, true, {}, CmdDeleteBlock,
                  {1}, "I N", 0, 0, 0, "", {"Вы уверены, что хотите удалить блок \"№ 1\" ?"}, {}},
        PressCase{"DeleteAnsweredOk", {I, N}, {}, {}, true, {MessageAnswer::Ok}, CmdDeleteBlock,
                  {1}, "N", 0, 0, 0, "", {"Вы уверены, что хотите удалить блок \"№ 1\" ?"}, {}},
        PressCase{"DeleteOnAnEmptyCellDoesNothing", {I}, {}, {}, false, {}, CmdDeleteBlock, {2},
                  "I", CmdDeleteBlock, 0, 0, nullptr, {}, {}},
        PressCase{"ConnectionFirstClickKeepsTheMode", {N, N}, {}, {}, false, {}, CmdAddLine, {1},
                  "N N", CmdAddLine, 1, 0, kLineTargetPrompt, {}, {}},
        PressCase{"ConnectionSecondClickConnects", {N, N}, {}, {}, false, {}, CmdAddLine, {1, 2},
                  "N N(3:1)", 0, 1, 0, "", {}, {}},
        PressCase{"ConnectionOfABlockToItself", {N, N}, {}, {}, false, {}, CmdAddLine, {2, 2},
                  "N N(3:2)", 0, 2, 0, "", {}, {}},
        PressCase{"ConnectionIntoAnInputIsRefused", {N, E}, {}, {}, false, {}, CmdAddLine, {1, 2},
                  "N E", 0, 1, 0, "", {},
                  {"Блок \"№ 2\" является внешним входом, а потому не может иметь собственных "
                   "входов.\r\n" + kCannotConnect}},
        PressCase{"DeleteConnectionFirstClick", {N, N}, {{1, 2}}, {}, false, {}, CmdDeleteLine,
                  {1}, "N N(3:1)", CmdDeleteLine, 1, 0, kLineDeleteTargetPrompt, {}, {}},
        PressCase{"DeleteConnection", {N, N}, {{1, 2}}, {}, false, {}, CmdDeleteLine, {1, 2},
                  "N N", 0, 1, 0, "", {}, {}},
        PressCase{"DeleteConnectionAnsweredCancel", {N, N}, {{1, 2}}, {}, true, {}, CmdDeleteLine,
                  {1, 2}, "N N(3:1)", 0, 1, 0, "",
                  {"Вы уверены, что хотите удалить соединение от блока \"№ 1\" до блока \"№ 2\" ?"},
                  {}},
        PressCase{"DeleteMissingConnectionIsRefused", {N, N}, {}, {}, false, {}, CmdDeleteLine,
                  {2, 1}, "N N", 0, 2, 0, "", {},
                  {"Соединение от блока \"№ 2\" до блока \"№ 1\" не существует.\r\n"
                   "Удалить соединение невозможно."}},
        PressCase{"WatchSet", {N, N}, {}, {}, false, {}, CmdAddWatch, {2}, "N N#1", 0, 0, 0, "",
                  {}, {}},
        PressCase{"WatchSetTwiceIsRefused", {N, N}, {}, {2}, false, {}, CmdAddWatch, {2}, "N N#1",
                  0, 0, 0, "", {},
                  {"Блок \"№ 2\" уже имеет метку.\r\nУстановить новую метку невозможно."}},
        PressCase{"WatchRemoved", {N, N}, {}, {1, 2}, false, {}, CmdDeleteWatch, {1}, "N N#1", 0,
                  0, 0, "", {}, {}},
        PressCase{"WatchRemovedAnsweredCancel", {N}, {}, {1}, true, {}, CmdDeleteWatch, {1},
                  "N#1", 0, 0, 0, "", {"Вы уверены, что хотите удалить метку блока \"№ 1\" ?"},
                  {}},
        PressCase{"MissingWatchIsRefused", {N}, {}, {}, false, {}, CmdDeleteWatch, {1}, "N", 0, 0,
                  0, "", {}, {"Блок \"№ 1\" не имеет метки.\r\nУдалить метку невозможно."}},
        PressCase{"EditingModeSelects", {N, N}, {}, {}, false, {}, 0, {2}, "N N", 0, 0, 2,
                  nullptr, {}, {}},
        PressCase{"SelectingAnotherBlockMovesTheSelection", {N, N}, {}, {}, false, {}, 0, {1, 2},
                  "N N", 0, 0, 2, nullptr, {}, {}},
        PressCase{"TheSelectedBlockAgainEndsTheSelection", {N, N}, {}, {}, false, {}, 0, {2, 2},
                  "N N", 0, 0, 0, nullptr, {}, {}},
        PressCase{"TheCalculationModeSelectsToo", {I}, {}, {}, false, {}, CmdCalculate, {1}, "I",
                  CmdCalculate, 0, 1, nullptr, {}, {}},
        PressCase{"AnEmptyCellInTheEditingModeDoesNothing", {N}, {}, {}, false, {}, 0, {2}, "N",
                  0, 0, 0, nullptr, {}, {}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(EditorTest, OnlyThePrimaryButtonActs) {
  // Choosing the delete mode first makes the press meaningful: with the primary button it would
  // remove block 1.
  Build({N, N});
  Command(CmdDeleteBlock);
  const EditorUpdate update = editor.BlockPressed(1, false);
  // An empty update together with the unchanged mode shows that the press was ignored, not that it
  // ended the mode.
  EXPECT_FALSE(update.redraw || update.modeText || update.prompt);
  EXPECT_EQ(scheme.BlockCount, 2);
  EXPECT_EQ(editor.WorkMode(), CmdDeleteBlock);
}

// ---- what the steps ask the window to show ------------------------------------------------

TEST_F(EditorTest, APlacementShowsTheFreeCellAndItsEndHidesIt) {
  Build({N, N});
  const EditorUpdate chosen = Command(CmdAddIntegrator);
  EXPECT_TRUE(chosen.done);
  EXPECT_EQ(chosen.pressButton, std::optional<int>(CmdAddIntegrator));
  // Two blocks and the free cell after them make three targets, and the one extra cell has to be
  // reachable by scrolling.
  EXPECT_EQ(chosen.targets, std::optional<int>(3));
  EXPECT_EQ(chosen.scrollExtra, std::optional<int>(1));
  EXPECT_TRUE(chosen.frames);
  EXPECT_EQ(chosen.prompt, std::optional<std::string>(kPlacePrompt));
  const ModeFrames frames = editor.Frames();
  EXPECT_EQ(frames.cells, 3);
  EXPECT_EQ(frames.cellColor, kRed);
  // A placement frames the row of cells as a whole and singles out no block.
  EXPECT_EQ(frames.block, 0);

  const EditorUpdate placed = Press(3);
  // Still 3, but for another reason: there are now three blocks and the free cell is gone, which
  // is why scrollExtra falls to 0.
  EXPECT_EQ(placed.targets, std::optional<int>(3));
  EXPECT_EQ(placed.scrollExtra, std::optional<int>(0));
  EXPECT_TRUE(placed.blockCommands && placed.lineCommands && placed.watchCommands);
  EXPECT_TRUE(placed.redraw);
  EXPECT_EQ(placed.releaseButton, CmdAddIntegrator);
  EXPECT_TRUE(placed.modeText);

  // With three blocks this placement offers cell 4 as the free one, so the 3 expected below shows
  // that it was taken away again.
  Command(CmdAddInvertor);
  const EditorUpdate ended = editor.EndMode(CmdDeleteBlock);  // another mode ends the placement
  EXPECT_EQ(ended.targets, std::optional<int>(3));
  EXPECT_EQ(ended.scrollExtra, std::optional<int>(0));
  EXPECT_TRUE(ended.redraw);
}

TEST_F(EditorTest, TheSameModeAgainSwitchesItOff) {
  Build({N});
  Command(CmdAddWatch);
  const EditorUpdate again = Command(CmdAddWatch);
  EXPECT_EQ(editor.WorkMode(), 0);
  // Button 0 stands for no mode button held down.
  EXPECT_EQ(again.pressButton, std::optional<int>(0));
  EXPECT_EQ(again.prompt, std::optional<std::string>(""));
  EXPECT_TRUE(again.modeText);
  // A command with no mode leaves the editing mode with an empty prompt.
  Command(CmdDeleteBlock);
  // This local name hides the fixture's options member until the end of the test.
  const EditorUpdate options = Command(CmdOptions);
  EXPECT_EQ(editor.WorkMode(), 0);
  EXPECT_EQ(options.prompt, std::optional<std::string>(""));
}

TEST_F(EditorTest, TheFirstConnectionClickFramesTheCandidatesAndTheFirstBlock) {
  Build({N, N, N});
  Command(CmdDeleteLine);
  const EditorUpdate first = Press(2);
  EXPECT_TRUE(first.redraw && first.frames);
  const ModeFrames frames = editor.Frames();
  // Only the three existing blocks are candidates. The free cell is not offered, unlike in a
  // placement.
  EXPECT_EQ(frames.cells, 3);
  EXPECT_EQ(frames.cellColor, kMagenta);
  EXPECT_EQ(frames.block, 2);
  EXPECT_EQ(frames.blockColor, kGreen);
  EXPECT_EQ(editor.SelectedBlock(), 0);  // the green frame is no selection
}

TEST_F(EditorTest, ASelectionOpensThePanelAndLeavingALimiterCorrectsIt) {
  Build({L, N});
  // The maximum 1 lies below the minimum 5. Setting it directly on the block reports nothing,
  // because the check is made when the selection leaves the block.
  scheme.BlockAt(1).SetBlockMax(1);
  scheme.BlockAt(1).SetBlockMin(5);
  const EditorUpdate first = Press(1);
  EXPECT_FALSE(first.redraw);  // nothing was framed
  EXPECT_TRUE(first.frames && first.openPanel);
  EXPECT_EQ(editor.Frames().block, 1);
  EXPECT_EQ(editor.Frames().blockColor, kRed);

  // Selecting block 2 ends the selection of block 1, which triggers the check. The minimum stays
  // and the maximum is raised to it, from 1 to 5.
  const EditorUpdate second = Press(2);
  ASSERT_EQ(second.notices.size(), 1u);
  EXPECT_EQ(second.notices[0].message,
            "У ограничителя \"№ 1\" максимальное значение (1) меньше минимального (5).\r\n"
            "Максимальное значение изменено на 5.");
  EXPECT_EQ(scheme.BlockAt(1).GetBlockMax(), 5);
  EXPECT_TRUE(second.redraw && second.frames && second.openPanel);

  const EditorUpdate closed = Command(CmdAddLine);  // a command ends the selection
  EXPECT_EQ(editor.SelectedBlock(), 0);
  // The update in closed does not include what EndMode asked for when it ended the selection,
  // since Command does not pass that on.
  EXPECT_FALSE(closed.closePanels);
  EXPECT_TRUE(dialogs.messages.empty());  // the editor shows nothing itself
}

TEST(LimiterBounds, MaximumBelowMinimumIsReportedAndCorrected) {
  Scheme scheme;
  scheme.AddBlock(1, BlockType::Limitator, false, nullptr);
  scheme.BlockAt(1).SetBlockName("Огр");
  scheme.BlockAt(1).SetBlockMin(5);
  scheme.BlockAt(1).SetBlockMax(1.5);
  testsupport::ScriptedDialogs dialogs;
  // One call both changes the block and returns the notice. The last argument is the decimal sign
  // used in the text, so 1.5 appears as "1,5".
  const auto notice = CorrectLimiterBounds(scheme, 1, ',');
  ASSERT_TRUE(notice.has_value());
  ShowRefusal(dialogs, *notice);  // as the window shows it
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].text,
            "У ограничителя \"Огр\" максимальное значение (1,5) меньше минимального (5).\r\n"
            "Максимальное значение изменено на 5.");
  EXPECT_DOUBLE_EQ(scheme.BlockAt(1).GetBlockMax(), 5.0);

  // The first call left both bounds at 5.
  EXPECT_FALSE(CorrectLimiterBounds(scheme, 1, ','));  // equal bounds pass silently
  scheme.BlockAt(1).SetBlockType(BlockType::Invertor);
  // The maximum -1 is again below the minimum 5, so only the block's type can keep the check
  // silent.
  scheme.BlockAt(1).SetBlockMax(-1);
  EXPECT_FALSE(CorrectLimiterBounds(scheme, 1, ','));  // not a limiter
}

// ---- undo and redo ------------------------------------------------------------------------

TEST_F(EditorTest, ADeleteIsUndoneAndRedone) {
  Build({I, N, L});
  scheme.AddLine(1, 2, true);
  // The line was added after Build had restarted the history, so it is restarted once more to make
  // the line part of the starting state.
  editor.ResetHistory();
  EXPECT_FALSE(editor.CanUndo());
  Command(CmdDeleteBlock);
  Press(1);
  // Deleting block 1 takes its line along, so the inverter, now block 1, has no fed slot.
  ASSERT_EQ(Describe(scheme), "N L");
  ASSERT_TRUE(editor.CanUndo());
  Command(CmdUndo);
  // The undo has to bring back the line, its slot and the numbering along with the block.
  EXPECT_EQ(Describe(scheme), "I N(3:1) L");
  EXPECT_EQ(scheme.BlockAt(1).GetBlockName(), "№ 1");
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_TRUE(editor.CanRedo());
  Command(CmdRedo);
  EXPECT_EQ(Describe(scheme), "N L");
  EXPECT_FALSE(editor.CanRedo());
}

TEST_F(EditorTest, AnUndoEndsTheModeAndReopensThePanelOfItsStep) {
  Build({I, N});
  Press(2);
  scheme.BlockAt(2).SetBlockName("Выход");  // typed into the panel
  // Writing to the block makes no step by itself. Commit turns what has changed since the last one
  // into a step.
  editor.Commit();                          // and the field left
  Command(CmdAddIntegrator);
  // The same calls in the same order as Command makes for an undo, but returning Undo's own
  // update, which Command drops.
  const EditorUpdate undone = [&] {
    editor.EndMode(CmdUndo);
    editor.ChooseCommand(CmdUndo);
    return editor.Undo();
  }();
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "№ 2");
  EXPECT_EQ(editor.WorkMode(), 0);
  // The placement command had ended the selection, so 2 comes from the undone step and not from
  // the state just before the undo.
  EXPECT_EQ(editor.SelectedBlock(), 2);
  EXPECT_TRUE(undone.closePanels && undone.openPanel && undone.redraw && undone.frames);
  // Two blocks and no third cell: the free cell of the interrupted placement is gone.
  EXPECT_EQ(undone.targets, std::optional<int>(2));
  EXPECT_TRUE(undone.runParameters && undone.blockCommands);
}

TEST_F(EditorTest, UndoingACrossedLimiterGoesBackWithoutTheCorrection) {
  Build({L});
  Press(1);
  scheme.BlockAt(1).SetBlockMin(5);  // typed: the maximum 1 is now below it
  editor.Commit();
  // The limiter is still selected with a minimum of 5 and a maximum of 1, and a command ends the
  // selection. For an undo this must not apply the correction, or the maximum would become 5 and
  // the edit could not be undone cleanly.
  Command(CmdUndo);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockMin(), 0);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockMax(), 1);
  Command(CmdRedo);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockMin(), 5);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockMax(), 1);  // corrected only when the selection leaves it
  // An undo with the crossed limiter selected again goes back, and goes back only.
  Command(CmdUndo);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockMin(), 0);
  EXPECT_EQ(editor.SelectedBlock(), 1);
  // The only step has been undone. A correction recorded on the way would leave a step to undo
  // here and would remove the one to redo.
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_TRUE(editor.CanRedo());
}

TEST_F(EditorTest, NewAndALoadStartTheHistoryAndASaveKeepsIt) {
  Build({N});
  Command(CmdAddWatch);
  Press(1);
  ASSERT_TRUE(editor.CanUndo());
  scheme.SchemeFileName = "/work/lab.skm";  // what a save changes
  Command(CmdSaveScheme);
  EXPECT_TRUE(editor.CanUndo());
  Command(CmdUndo);
  // The file name is no part of what a step restores, so undoing to a state from before the save
  // does not bring the old name back.
  EXPECT_EQ(scheme.SchemeFileName, "/work/lab.skm");
  Command(CmdRedo);

  // Command has no branch for a new scheme, so its first two calls are repeated here before
  // NewScheme.
  editor.EndMode(CmdNewScheme);
  editor.ChooseCommand(CmdNewScheme);
  editor.NewScheme();
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_FALSE(editor.CanRedo());

  Build({N, N});
  Command(CmdDeleteBlock);
  Press(1);
  ASSERT_TRUE(editor.CanUndo());
  // Must drop the step of the delete just made, since that step belongs to the scheme that was
  // replaced.
  editor.SchemeReplaced();
  EXPECT_FALSE(editor.CanUndo());
}

// Whether the scheme differs from the one last loaded, saved or made new: what a scheme file
// would hold, the times by their values (a run's normalising is no change), and an undo back to
// the saved state is no change either, however many steps lie between.
TEST_F(EditorTest, TheSchemeIsUnsavedWhenItsFileWouldDiffer) {
  Build({N});
  // Makes the present content the one later comparisons are made against.
  editor.MarkSaved();
  EXPECT_FALSE(editor.Unsaved());
  Command(CmdAddWatch);
  Press(1);
  EXPECT_TRUE(editor.Unsaved());
  Command(CmdUndo);
  EXPECT_FALSE(editor.Unsaved());
  Command(CmdRedo);
  EXPECT_TRUE(editor.Unsaved());
  // Only the name changes here. The watch set again by the redo is what counts as unsaved until
  // MarkSaved takes it in.
  scheme.SchemeFileName = "/work/lab.skm";
  editor.MarkSaved();
  EXPECT_FALSE(editor.Unsaved());

  scheme.Parameters.ComputeStep = "0.010";  // normalised by a run, or typed so: the same time
  scheme.BlockAt(1).SetCurState(4.0);       // a run's value
  EXPECT_FALSE(editor.Unsaved());
  scheme.Parameters.ComputeStep = "0,02";
  EXPECT_TRUE(editor.Unsaved()) << "a field edited and not yet left counts too";
  scheme.Parameters.ComputeStep = "0,01";
  // More steps than the history keeps, so the saved state can no longer be reached by undo.
  // Unsaved therefore has to compare contents and cannot count steps.
  for (int step = 0; step < 150; ++step) {
    scheme.BlockAt(1).SetNU(step + 1);
    editor.Commit();
  }
  scheme.BlockAt(1).SetNU(0.0);
  EXPECT_FALSE(editor.Unsaved()) << "back where it was saved, beyond the undo history";
  scheme.BlockAt(1).SetBlockName("другое");
  EXPECT_TRUE(editor.Unsaved());

  editor.NewScheme();
  EXPECT_FALSE(editor.Unsaved());
  Build({N, N});
  EXPECT_FALSE(editor.Unsaved()) << "Build stands for a load here";
  editor.SchemeReplaced();
  EXPECT_FALSE(editor.Unsaved());
}

// 120 commits with a limit of 100 drop the 20 oldest steps. The undos then stop at the state in
// which TEnd was "20".
TEST_F(EditorTest, AHundredStepsAreKept) {
  for (int step = 1; step <= 120; ++step) {
    scheme.Parameters.TEnd = std::to_string(step);
    editor.Commit();
  }
  int undone = 0;
  while (editor.CanUndo()) {
    Command(CmdUndo);
    ++undone;
  }
  EXPECT_EQ(undone, static_cast<int>(EditHistory::kMaxSteps));
  EXPECT_EQ(scheme.Parameters.TEnd, "20");
}

TEST(SchemeSnapshots, TheRunsValuesAndTheFileNameAreNoChange) {
  Scheme a;
  a.AddBlock(1, BlockType::Integrator, false, nullptr);
  Scheme b = a;
  // CurState belongs to a run and the file name to the scheme's storage. SameScheme has to pass
  // over both.
  b.BlockAt(1).SetCurState(3.5);
  b.SchemeFileName = "other.skm";
  EXPECT_TRUE(SameScheme(a, b));
  b.BlockAt(1).SetStartTime(1);  // what an input panel shows
  EXPECT_FALSE(SameScheme(a, b));
}

/// The canvas picture of a scheme in the editing mode, as text.
std::string Picture(const Scheme& scheme) {
  // Draws into a recorder and writes one text line per primitive with its kind, four coordinates
  // and text. The default view takes nothing from the editor, so frames and selection cannot make
  // two pictures differ.
  testsupport::RecordingSurface surface;
  RefreshScreen(surface, scheme, CanvasView{});
  std::string text;
  for (const testsupport::Primitive& p : surface.primitives) {
    text += std::to_string(static_cast<int>(p.kind)) + ' ' + std::to_string(p.x1) + ' ' +
            std::to_string(p.y1) + ' ' + std::to_string(p.x2) + ' ' + std::to_string(p.y2) + ' ' +
            p.text + '\n';
  }
  return text;
}

// The parameter seeds the generator, so each seed is a test of its own with its own sequence of
// edits.
class RandomEdits : public EditorTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  /// One random edit as the mouse and the panels make it.
  void Edit(std::mt19937& random) {
    // Gives 1 to count inclusive, which matches block and slot numbers. The count must be at least
    // 1.
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(1, count)(random); };
    const int count = scheme.BlockCount;
    // An empty scheme can only get a block, as the other edits need one to press. Otherwise, of
    // eight equal chances, two place a block, two edit a field, and deleting, connecting,
    // disconnecting and watches take one each.
    switch (count == 0 ? 0 : pick(8) - 1) {
      case 0:
      case 1:
        // In a full scheme this edit does nothing, and the calling loop simply draws another.
        if (count < MaxBlocks) {
          // Relies on the five placement commands having consecutive numbers that start at
          // CmdAddIntegrator.
          Command(CmdAddIntegrator + pick(5) - 1);
          // count + 1 is the free cell, so a block can be appended as well as inserted.
          Press(pick(count + 1));
        }
        break;
      case 2:
        Command(CmdDeleteBlock);
        Press(pick(count));
        break;
      case 3:
        Command(CmdAddLine);
        // Both presses may hit the same block, or an external input as the target. A refused
        // connection leaves the scheme as it was and yields no step.
        Press(pick(count));
        Press(pick(count));
        break;
      case 4:
        Command(CmdDeleteLine);
        Press(pick(count));
        Press(pick(count));
        break;
      case 5:
        Command(pick(2) == 1 ? CmdAddWatch : CmdDeleteWatch);
        Press(pick(count));
        break;
      default: {
        // A field of the selected block's panel edited and left.
        const int n = pick(count);
        // Pressing the selected block again would end the selection, so it is pressed only when
        // another block or none is selected.
        if (editor.SelectedBlock() != n) Press(n);
        Block& block = scheme.BlockAt(n);
        const int field = pick(4);
        if (field == 1) block.SetBlockName("Блок " + std::to_string(pick(99)));
        // Quarters, and the eighths below, are exact in binary and short in decimal, so writing
        // them as text loses nothing.
        if (field == 2) block.SetK(pick(SlotCount), pick(9) / 4.0);
        if (field == 3) block.SetNU(-pick(9) / 8.0);
        // Values from -9 to -1 stay below a limiter's default maximum of 1, so no random edit
        // leads to the bounds correction.
        if (field == 4) block.SetBlockMin(-pick(9));
        editor.Commit();
        break;
      }
    }
  }
};

// Keeps the file bytes and the picture after every step while editing, then walks the whole
// history back and forth and compares both at each stop. An edit that the history misses, or a
// step that changes nothing, puts the walk out of step with the lists.
TEST_P(RandomEdits, UndoneToTheStartAndRedoneToTheEndGiveEveryStepsFileAndPicture) {
  std::mt19937 random(GetParam());
  testsupport::TempDir folder;
  // Needed only to build the file writer. The editor goes on using the fixture's own input step.
  InputFiles inputFiles(dialogs, options, folder.path().string(), ',');
  SchemeFiles files(dialogs, options, inputFiles);
  const std::string path = folder.File("step.skm");
  // Writes the current scheme over the same file and reads it back. An empty string from the
  // writer means success.
  auto saved = [&] {
    EXPECT_EQ(files.WriteSchemeFile(scheme, path), "");
    return testsupport::ReadFileBytes(path);
  };
  // Entry 0 is the empty scheme and entry i the state after i steps. Both lists must grow and
  // shrink together.
  std::vector<std::string> bytes{saved()};
  std::vector<std::string> pictures{Picture(scheme)};
  // Sixty entries are 59 steps, fewer than the 100 the history keeps, so the start stays within
  // reach of undo.
  while (bytes.size() < 60) {
    // Now and then a step is undone on the way; the next edit takes the place of its redo.
    if (bytes.size() > 1 && std::uniform_int_distribution<int>(1, 8)(random) == 1) {
      Command(CmdUndo);
      bytes.pop_back();
      pictures.pop_back();
      ASSERT_EQ(saved(), bytes.back());
      continue;
    }
    const std::string before = bytes.back();
    Edit(random);
    const std::string after = saved();
    // An edit without effect must add no entry. It may also follow an undo whose step can still be
    // redone, so the check below has to come after this line.
    if (after == before) continue;
    EXPECT_FALSE(editor.CanRedo()) << "an edit left a step to redo";
    bytes.push_back(after);
    pictures.push_back(Picture(scheme));
  }
  Command(CmdOptions);  // ends the selection
  // Ending the selection must not change the scheme, or the first undo would start from a state
  // missing from the list.
  ASSERT_EQ(saved(), bytes.back());

  // Undoing from entry step must give entry step - 1, down to the empty scheme at 0.
  for (std::size_t step = bytes.size() - 1; step > 0; --step) {
    ASSERT_TRUE(editor.CanUndo()) << step;
    Command(CmdUndo);
    ASSERT_EQ(saved(), bytes[step - 1]) << "undone to step " << step - 1;
    ASSERT_EQ(Picture(scheme), pictures[step - 1]) << "undone to step " << step - 1;
  }
  // More steps than recorded states would show up here as one still left to undo.
  EXPECT_FALSE(editor.CanUndo());
  for (std::size_t step = 1; step < bytes.size(); ++step) {
    ASSERT_TRUE(editor.CanRedo()) << step;
    Command(CmdRedo);
    ASSERT_EQ(saved(), bytes[step]) << "redone to step " << step;
    ASSERT_EQ(Picture(scheme), pictures[step]) << "redone to step " << step;
  }
  EXPECT_FALSE(editor.CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 20240u));

}  // namespace
}  // namespace orbalis
