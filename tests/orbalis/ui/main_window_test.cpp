// The main window driven through its real widgets, offscreen, with scripted dialogs: commands and
// their enabling, modes, the calculation mode, and the mouse editing of the canvas.

#include "orbalis/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "orbalis/canvas/scheme_canvas.h"
#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/calculate_panel.h"
#include "orbalis/ui/qt_dialogs.h"
#include "orbalis/ui/scheme_view.h"
#include "tests/support/recording_surface.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

using orbalis::BlockType;
using orbalis::MainWindow;
using orbalis::MessageAnswer;
using orbalis::MessageButtons;
using orbalis::MessageIcon;

using testsupport::RecordingLauncher;

/// Scripted answers shown the way the real boxes are: the main window is disabled while a box
/// is open, and `onMessage` sees the window as the box covers it.
class ModalScriptedDialogs : public testsupport::ScriptedDialogs {
 public:
  // Set by the fixture once its main window exists. ShowMessage hands this pointer to the guard
  // that disables the window for as long as a box counts as open.
  QWidget* window = nullptr;
  // Optional hook. It runs inside the box, with the window already disabled and before the base
  // class is asked for the scripted answer, so it sees the state that the user would see behind
  // the box.
  std::function<void(const testsupport::RecordedMessage&)> onMessage;

  MessageAnswer ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                            MessageButtons buttons) override {
    // Lives to the end of the function, so it covers both the hook and the scripted answer. The
    // window is enabled again only on return, as it would be after a real box.
    const orbalis::DisabledWhileModal modal(window);
    if (onMessage) onMessage({caption, text, icon, buttons});
    return ScriptedDialogs::ShowMessage(caption, text, icon, buttons);
  }
};

/// Whether each named action and widget of the window is enabled.
std::map<QString, bool> EnabledStates(const QWidget& window) {
  // Actions are entered as "action " plus their name and widgets under the bare name, so an action
  // and a widget that share a name keep separate entries.
  std::map<QString, bool> states;
  for (const QAction* action : window.findChildren<QAction*>()) {
    // Unnamed objects are left out: they would all share one key and overwrite each other, and a
    // failure could not say which one it meant.
    if (!action->objectName().isEmpty())
      states["action " + action->objectName()] = action->isEnabled();
  }
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->objectName().isEmpty()) states[widget->objectName()] = widget->isEnabled();
  }
  return states;
}

// Gives each test its own temporary folder, scripted dialogs, launcher and shown main window.
// Tests act through toolbar buttons and click targets, then read the scheme, the widgets and the
// recorded messages. Some tests also change the scheme directly to reach a state quickly.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : window(dialogs, launcher, folder.path().string(), ',') {
    // Can only be set here, after the member `window` has been built. The hook and the guard in
    // ShowMessage work on this window.
    dialogs.window = &window;
    // A child widget reports isVisible() only when its window is shown, so every visibility check
    // in these tests depends on this call.
    window.show();
  }

  // Looks a child up by both type and object name; without a template argument any QWidget of that
  // name matches. EXPECT is used because ASSERT cannot stand in a function that returns a value,
  // so a wrong name is reported and null is returned.
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QAction* Action(const char* name) { return Find<QAction>(name); }
  // The index is the command number, the same value that WorkMode() gives while that command's
  // mode is on. Command 5, for example, is the action "tbrMode5".
  QAction* Button(int index) { return Action(("tbrMode" + std::to_string(index)).c_str()); }
  // Click targets are numbered from 1 to 15, one for each place a block can have. A target lies
  // over its block, or over the free cell during placement.
  QWidget* Target(int n) { return Find(("imgBlock" + std::to_string(n)).c_str()); }
  QString Panel1() { return Find<QLabel>("sbrModePanel1")->text(); }
  QString Panel2() { return Find<QLabel>("sbrModePanel2")->text(); }

  /// A left press on click target n, which must be active.
  void Click(int n, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = Target(n);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
    // click. The message names the target, because the failure is reported at this line and not at
    // the caller's.
    ASSERT_TRUE(target->isVisible()) << "target " << n << " is not active";
    QTest::mouseClick(target, button);
  }
  /// Adds blocks of `type` at the end through the toolbar and the free cell.
  void AddBlocks(int count, BlockType type = BlockType::Invertor) {
    // The button is pressed anew for every block, since placing one ends the mode. The free cell
    // is always one past the last block: with 3 blocks the click goes to target 4.
    for (int i = 0; i < count; ++i) {
      // The placement commands follow the block types at a distance of 4: an inverter is placed
      // with button 6, an integrator with button 5.
      Button(static_cast<int>(type) + 4)->trigger();
      Click(window.GetScheme().BlockCount + 1);
    }
  }
  // The first click picks the block the line leaves, the second the block it enters. The second
  // click also ends the mode, so calls can follow one another directly.
  void Connect(int from, int to) {
    Button(orbalis::CmdAddLine)->trigger();
    Click(from);
    Click(to);
  }
  orbalis::Scheme& scheme() { return window.GetScheme(); }

  // The order of these members matters. The window is built from the three before it, so it has to
  // come last: it is then constructed after them and destroyed before them.
  testsupport::TempDir folder;
  ModalScriptedDialogs dialogs;
  RecordingLauncher launcher;
  MainWindow window;
};

TEST_F(MainWindowTest, StartsEmptyInTheEditingModeWithTheCommandsOfNoBlocks) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Orbalis - [Untitled]"));
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
  EXPECT_EQ(window.WorkMode(), 0);
  // With no blocks only the five placement commands make sense. Deleting, connecting, watching and
  // calculating all need at least one block and start disabled.
  for (int index : {5, 6, 7, 8, 9}) EXPECT_TRUE(Button(index)->isEnabled()) << index;
  for (int index : {10, 12, 13, 15, 16, 18}) EXPECT_FALSE(Button(index)->isEnabled()) << index;
  for (const char* name : {"mnuDeleteBlock", "mnuCalculate", "mnuAddLine", "mnuDeleteLine",
                           "mnuAddWatch", "mnuDeleteWatch"}) {
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  }
  // All fifteen targets exist from the start and are merely hidden, which is why Find can return
  // each of them here.
  for (int n = 1; n <= 15; ++n) EXPECT_FALSE(Target(n)->isVisible()) << n;
  EXPECT_FALSE(Find("hsbMain")->isVisible());
  EXPECT_TRUE(Find("imgInfo")->isVisible());
  // Sorting of lines is on by default. The test that connects a block to itself relies on this
  // when it expects the line in slot 3.
  EXPECT_EQ(window.GetOptions().MakeSortLines, true);
  EXPECT_EQ(Find<QMenu>("mnuFile")->title(), QStringLiteral("&Файл"));
}

TEST_F(MainWindowTest, MenusAndToolbarCarryTheirCaptionsAndTooltips) {
  EXPECT_EQ(Action("mnuNewScheme")->text(), QStringLiteral("С&оздать новую схему"));
  EXPECT_EQ(Action("mnuCalculate")->text(), QStringLiteral("&Вычислить"));
  EXPECT_EQ(Action("mnuRunVizor")->text(), QStringLiteral("Вызвать \"&Осциллограф\""));
  EXPECT_EQ(Button(2)->toolTip(), QStringLiteral("Восстановить схему из файла"));
  EXPECT_EQ(Action("tbrCall3")->toolTip(), QStringLiteral("Вызвать \"Осциллограф\""));
  // Separators take numbers of their own in the toolbar, which is why the command numbers have
  // gaps at 4, 11, 14, 17 and 19.
  for (int index : {4, 11, 14, 17, 19}) EXPECT_TRUE(Button(index)->isSeparator()) << index;
  EXPECT_FALSE(Button(1)->isCheckable());
  // Calculation is a mode that stays on until it is left, so its button can be checked; button 1
  // holds no such state.
  EXPECT_TRUE(Button(18)->isCheckable());
}

TEST_F(MainWindowTest, PlacementAppendsOnTheFreeCellAndInsertsBeforeABlock) {
  Button(orbalis::CmdAddIntegrator)->trigger();
  EXPECT_EQ(window.WorkMode(), 5);
  EXPECT_EQ(Panel1(), QStringLiteral("Добавить интегратор"));
  EXPECT_EQ(Panel2(), QStringLiteral("Выберите место для нового блока"));
  // In an empty scheme the free cell is the first one, so placement shows target 1 and no other.
  EXPECT_TRUE(Target(1)->isVisible());
  EXPECT_FALSE(Target(2)->isVisible());
  // The layout is given in twips, 15 to a pixel: 1275 / 15 = 85 and 420 / 15 = 28, so the first
  // target stands at (85, 28) and measures 48 by 96 pixels.
  EXPECT_EQ(Target(1)->geometry(), QRect(1275 / 15, 420 / 15, 48, 96));
  Click(1);
  EXPECT_EQ(scheme().BlockCount, 1);
  EXPECT_EQ(scheme().BlockAt(1).GetBlockType(), BlockType::Integrator);
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(5)->isChecked());
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
  EXPECT_TRUE(Panel2().isEmpty());
  // Target 1 now belongs to the new block and stays. The next free cell, target 2, is offered only
  // while a placement mode is on.
  EXPECT_TRUE(Target(1)->isVisible());
  EXPECT_FALSE(Target(2)->isVisible());

  AddBlocks(2);
  // A name of its own for block 3, to tell it from the numbered default names once the insertion
  // below shifts the blocks.
  scheme().BlockAt(3).SetBlockName("Выход");
  Button(orbalis::CmdAddLimitator)->trigger();
  Click(2);
  ASSERT_EQ(scheme().BlockCount, 4);
  EXPECT_EQ(scheme().BlockAt(2).GetBlockType(), BlockType::Limitator);
  // The limiter took place 2, so the old block 2 is now the third, and its default name follows
  // its new number. The old block 3 moved to place 4 but kept the name it was given.
  EXPECT_EQ(scheme().BlockAt(3).GetBlockName(), "№ 3");
  EXPECT_EQ(scheme().BlockAt(4).GetBlockName(), "Выход");
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Target(n)->isVisible()) << n;
  EXPECT_FALSE(Target(5)->isVisible());
}

TEST_F(MainWindowTest, AnExternalInputTakesItsFileWhenPlaced) {
  // A generator's binary file: remark "sine", X function "SIN(t)", 100 Hz from 0, 101 samples.
  std::string bytes = "sine" + std::string(16, ' ') + "SIN(t)" + std::string(34, ' ') +
                      std::string(40, ' ') + testsupport::Le16(100) + std::string(1, '\0') +
                      testsupport::LeFloat(0);
  // 101 samples at 100 Hz starting from 0 put the last one at 100 / 100 = 1, which is the end time
  // expected below.
  for (int i = 0; i <= 100; ++i) bytes += testsupport::LeFloat(0.5f);
  const std::string path = folder.File("sine.dbn");
  testsupport::WriteFileBytes(path, bytes);
  // The placement click uses up both entries: the path answers the file dialog, and the Yes
  // answers the question that follows about the end time.
  dialogs.paths.push_back(path);
  dialogs.answers.push_back(MessageAnswer::Yes);  // take the file's end time
  Button(orbalis::CmdAddInput)->trigger();
  Click(1);
  ASSERT_EQ(scheme().BlockCount, 1);
  const orbalis::Block& input = scheme().BlockAt(1);
  EXPECT_EQ(input.GetBlockType(), BlockType::ExternalInput);
  EXPECT_EQ(input.GetBlockName(), "sine");
  EXPECT_EQ(input.GetEndTime(), 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Сообщение");
  EXPECT_EQ(scheme().Parameters.TEnd, "1");
  // Entering the mode shows the run parameters in the panel's fields, so the end time taken from
  // the file has to appear here too.
  Button(orbalis::CmdCalculate)->trigger();
  EXPECT_EQ(Find<QLineEdit>("txtT2")->text(), QStringLiteral("1"));
  // Leaves the calculation mode again, so that the next click selects the block and brings its
  // panel into view.
  Button(orbalis::CmdCalculate)->trigger();
  Click(1);
  // An external input has a panel of its own; the common block panel must stay hidden for it.
  EXPECT_TRUE(Find("fraInput")->isVisible());
  EXPECT_FALSE(Find("fraBlock")->isVisible());

  dialogs.paths.clear();  // a cancelled file dialog drops the new block silently
  Button(orbalis::CmdAddInput)->trigger();
  Click(2);
  EXPECT_EQ(scheme().BlockCount, 1);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_FALSE(Target(2)->isVisible());
}

TEST_F(MainWindowTest, EnablingFollowsTheCounters) {
  AddBlocks(3);
  for (int index : {5, 10, 12, 15, 18}) EXPECT_TRUE(Button(index)->isEnabled()) << index;
  EXPECT_FALSE(Button(13)->isEnabled());
  EXPECT_FALSE(Button(16)->isEnabled());
  // A block has five input slots, so five lines into each of the three blocks fill all 15. The
  // same source may be connected to one block several times.
  for (int target = 1; target <= 3; ++target) {
    for (int k = 0; k < 5; ++k) Connect(1, target);
  }
  ASSERT_EQ(scheme().LineCount, 15);
  // No block has a slot left, so a line can no longer be added, while there are lines to delete.
  EXPECT_FALSE(Button(12)->isEnabled());
  EXPECT_FALSE(Action("mnuAddLine")->isEnabled());
  EXPECT_TRUE(Button(13)->isEnabled());
  EXPECT_TRUE(Action("mnuDeleteLine")->isEnabled());
  // One watch on each block uses up the blocks that could take one, so only removing a watch
  // remains possible.
  for (int n = 1; n <= 3; ++n) {
    Button(orbalis::CmdAddWatch)->trigger();
    Click(n);
  }
  ASSERT_EQ(scheme().WatchCount, 3);
  EXPECT_FALSE(Button(15)->isEnabled());
  EXPECT_TRUE(Button(16)->isEnabled());
  EXPECT_TRUE(Action("mnuDeleteWatch")->isEnabled());

  // Brings the scheme from 3 to its limit of 15 blocks. Placement goes off, but the twelve new
  // blocks have empty slots and no watches, so adding lines and watches comes back on.
  AddBlocks(12);
  ASSERT_EQ(scheme().BlockCount, 15);
  for (int index : {5, 6, 7, 8, 9}) EXPECT_FALSE(Button(index)->isEnabled()) << index;
  EXPECT_FALSE(Action("mnuAddInput")->isEnabled());
  EXPECT_TRUE(Button(15)->isEnabled());
  EXPECT_TRUE(Button(12)->isEnabled());
  // Commands are kept from the user by disabling them, so none of these steps should have led to a
  // refusal in a box.
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, ChoosingAModeTwiceOrAnotherModeSwitches) {
  AddBlocks(2);
  // Started from the menu on purpose: the toolbar button has to show the mode as well, whichever
  // of the two was used.
  Action("mnuAddInvertor")->trigger();
  EXPECT_TRUE(Button(6)->isChecked());
  EXPECT_TRUE(Target(3)->isVisible());
  Action("mnuAddInvertor")->trigger();  // the menu a second time
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
  EXPECT_TRUE(Panel2().isEmpty());
  EXPECT_FALSE(Button(6)->isChecked());
  EXPECT_FALSE(Target(3)->isVisible());

  Button(6)->trigger();  // the toolbar, then another mode
  EXPECT_TRUE(Target(3)->isVisible());
  // Goes straight from one mode to another without leaving the first. The old button must come up,
  // and the free cell must vanish, as a watch can only go on an existing block.
  Button(orbalis::CmdAddWatch)->trigger();
  EXPECT_EQ(window.WorkMode(), 15);
  EXPECT_FALSE(Button(6)->isChecked());
  EXPECT_TRUE(Button(15)->isChecked());
  EXPECT_FALSE(Target(3)->isVisible());
  EXPECT_EQ(Panel1(), QStringLiteral("Добавить метку"));
  EXPECT_EQ(Panel2(), QStringLiteral("Выберите блок, для которого вы хотите установить метку"));
  Button(15)->trigger();
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(15)->isChecked());
}

TEST_F(MainWindowTest, SavingAnEmptySchemeOnlyWarns) {
  // Saving must end this mode even though it then refuses to save, as the checks after the message
  // verify.
  Button(orbalis::CmdAddIntegrator)->trigger();  // placement mode first
  Action("mnuSaveScheme")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Предупреждение");
  EXPECT_EQ(dialogs.messages[0].text, "Схема не составлена. Сохранение не требуется.");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  // The warning comes before any file dialog: no path was asked for.
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(5)->isChecked());
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
  // The first condition is needed because is_empty throws for an empty path; it is evaluated first
  // and cuts the second one off.
  EXPECT_TRUE(folder.path().empty() || std::filesystem::is_empty(folder.path()));
}

TEST_F(MainWindowTest, SavingWritesTheFileAndRetitles) {
  AddBlocks(1, BlockType::Integrator);
  const std::string path = folder.File("lab.skm");
  dialogs.paths.push_back(path);
  Button(orbalis::CmdSaveScheme)->trigger();
  EXPECT_EQ(testsupport::ReadFileBytes(path).size(), 112u);
  // The title shows the file name without its folder and extension.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Orbalis - [lab]"));

  // Empties the window, so that the block, the title and the enabled commands seen after loading
  // can only have come from the file.
  Button(orbalis::CmdNewScheme)->trigger();
  EXPECT_EQ(scheme().BlockCount, 0);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Orbalis - [Untitled]"));
  EXPECT_FALSE(Target(1)->isVisible());

  dialogs.paths.push_back(path);
  Button(orbalis::CmdLoadScheme)->trigger();
  EXPECT_EQ(scheme().BlockCount, 1);
  EXPECT_TRUE(Target(1)->isVisible());
  EXPECT_TRUE(Button(10)->isEnabled());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Orbalis - [lab]"));
}

TEST_F(MainWindowTest, LoadAndSaveShowTheSchemeBeforeTheirMessages) {
  // Turns on the messages that report a successful load or save; they are the moments at which
  // this test looks at the window.
  window.GetOptions().MsgOpenSave = true;
  // What the window shows at the moment a box opens. The values are copied, so they stay as they
  // were when the window changes later.
  struct Seen {
    std::string text;
    std::string title;
    int shownTargets;
    QImage canvas;
  };
  std::vector<Seen> seen;
  auto* canvas = Find<orbalis::SchemeView>("pbScheme");
  // Stays installed for the rest of the test, so saves are recorded as well as loads; hence the
  // calls to seen.clear() before the steps that count boxes.
  dialogs.onMessage = [&](const testsupport::RecordedMessage& message) {
    int shown = 0;
    for (int n = 1; n <= 15; ++n) shown += Target(n)->isVisible() ? 1 : 0;
    seen.push_back({message.text, window.windowTitle().toStdString(), shown,
                    canvas->Surface().Pixmap().toImage()});
  };

  AddBlocks(2, BlockType::Integrator);
  const std::string lab = folder.File("lab.skm");
  dialogs.paths.push_back(lab);
  Button(orbalis::CmdSaveScheme)->trigger();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Файл " + orbalis::FileNameInMessage("lab") + " успешно сохранен.");
  EXPECT_EQ(seen[0].title, "Orbalis - [lab]");
  // Reference picture of the saved scheme. The picture seen behind the box after loading has to
  // equal it, which proves that the canvas was redrawn before the message.
  const QImage twoBlocks = canvas->Surface().Pixmap().toImage();

  // Block 1 becomes an input whose file is gone, saved under another name.
  scheme().BlockAt(1).SetBlockType(BlockType::ExternalInput);
  // This file is never created. The block is changed directly in the scheme, because placing an
  // input through the toolbar would require a real file.
  scheme().BlockAt(1).SetFileName(folder.File("gone.dbn"));
  const std::string lost = folder.File("lost.skm");
  dialogs.paths.push_back(lost);
  Button(orbalis::CmdSaveScheme)->trigger();
  Button(orbalis::CmdNewScheme)->trigger();
  const QImage empty = canvas->Surface().Pixmap().toImage();
  // Without this the later comparisons would prove nothing: an empty canvas has to look different
  // from one with blocks.
  ASSERT_NE(empty, twoBlocks);

  seen.clear();
  dialogs.paths.push_back(lab);
  Button(orbalis::CmdLoadScheme)->trigger();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Файл " + orbalis::FileNameInMessage("lab") + " успешно загружен.");
  EXPECT_EQ(seen[0].title, "Orbalis - [lab]");
  EXPECT_EQ(seen[0].shownTargets, 2);
  EXPECT_EQ(seen[0].canvas, twoBlocks);

  // Empties the canvas first. Otherwise the picture of the scheme loaded before could pass for
  // that of the new one.
  Button(orbalis::CmdNewScheme)->trigger();
  seen.clear();
  dialogs.paths.push_back(lost);
  Button(orbalis::CmdLoadScheme)->trigger();
  // The success message comes first, then the one about the missing input file.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "Файл " + orbalis::FileNameInMessage("lost") + " успешно загружен.");
  EXPECT_NE(seen[1].text.find(" не существует, либо имеет неправильный формат."),
            std::string::npos);
  // Both boxes must find the loaded scheme in the title and on the canvas, still with two active
  // targets: the block without its file is dropped only after the second box.
  for (const Seen& box : seen) {
    EXPECT_EQ(box.title, "Orbalis - [lost]") << box.text;
    EXPECT_EQ(box.shownTargets, 2) << box.text;
    EXPECT_NE(box.canvas, empty) << box.text;
  }
  // Now that the boxes are closed, the input is gone and the other block has moved into place 1.
  EXPECT_EQ(scheme().BlockCount, 1);
  EXPECT_FALSE(Target(2)->isVisible());

  // A file that is no scheme renames the scheme Untitled before saying so.
  const std::string notScheme = folder.File("note.skm");
  testsupport::WriteFileBytes(notScheme, "not a scheme");
  seen.clear();
  dialogs.paths.push_back(notScheme);
  Button(orbalis::CmdLoadScheme)->trigger();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "Orbalis - [Untitled]");
}

TEST_F(MainWindowTest, CalculatingDropsAMissingInputAndStillEntersTheMode) {
  AddBlocks(2, BlockType::Integrator);
  // Block 1 becomes an external input whose file is gone.
  orbalis::Block& input = scheme().BlockAt(1);
  // Turns a placed integrator into an input directly in the scheme. Its file is never written, so
  // the check made on entering the calculation mode finds it missing.
  input.SetBlockType(BlockType::ExternalInput);
  input.SetBlockName("sine");
  input.SetFileName(folder.File("sine.dbn"));
  input.SetFileNameType(1);
  Action("mnuCalculate")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_NE(dialogs.messages[0].text.find(" не найден.\r\nСоответствующий блок будет удален."),
            std::string::npos);
  // The input was dropped and one block is left. That is enough to calculate, so the mode is
  // entered all the same.
  EXPECT_EQ(scheme().BlockCount, 1);
  EXPECT_EQ(window.WorkMode(), 18);
  EXPECT_TRUE(Button(18)->isChecked());
  EXPECT_EQ(Panel1(), QStringLiteral("Вычисление"));
  EXPECT_TRUE(Find("fraCalculate")->isVisible());
  EXPECT_FALSE(Find("imgInfo")->isVisible());
  EXPECT_TRUE(Target(1)->isVisible());
  EXPECT_FALSE(Target(2)->isVisible());
  // During calculation nothing may change the scheme or replace it. Button 18 stays on, as it is
  // also the way out of the mode.
  for (int index : {1, 2, 3, 5, 10, 12, 20}) EXPECT_FALSE(Button(index)->isEnabled()) << index;
  EXPECT_TRUE(Button(18)->isEnabled());
  EXPECT_FALSE(Action("mnuEditorItem")->isEnabled());
  EXPECT_FALSE(Action("mnuSaveScheme")->isEnabled());
  EXPECT_TRUE(Action("mnuAbout")->isEnabled());
  EXPECT_TRUE(Action("mnuExit")->isEnabled());

  // A selection during the run frames the block but keeps the calculation panel in front.
  Click(1);
  EXPECT_EQ(window.SelectedBlock(), 1);
  EXPECT_TRUE(Find("fraCalculate")->isVisible());

  // No run has been started, so this button leaves the mode at once.
  QTest::mouseClick(Find<QPushButton>("cmdStop"), Qt::LeftButton);
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(18)->isChecked());
  EXPECT_FALSE(Find("fraCalculate")->isVisible());
  EXPECT_TRUE(Find("fraBlock")->isVisible());  // the selected block's panel comes into view
  EXPECT_FALSE(Find("imgInfo")->isVisible());
  EXPECT_TRUE(Button(5)->isEnabled());
  EXPECT_TRUE(Action("mnuEditorItem")->isEnabled());
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
}

TEST_F(MainWindowTest, TheCalculationPanelRunsTheScheme) {
  AddBlocks(1, BlockType::Integrator);
  Button(orbalis::CmdAddWatch)->trigger();
  Click(1);
  // Names the scheme without saving it. The watch files take their folder and name from it: watch
  // 1 of lab.skm goes to lab-1.dbn beside it.
  scheme().SchemeFileName = folder.File("lab.skm");
  Button(orbalis::CmdCalculate)->trigger();
  // The run uses the default times: with a sample every 0.1 from 0, the 101 samples reach to 10. A
  // run this short is over when the click returns, so the file can be read on the next line.
  QTest::mouseClick(Find<QPushButton>("cmdStart"), Qt::LeftButton);
  // 101 samples of 4 bytes after the 107-byte header.
  EXPECT_EQ(testsupport::ReadFileBytes(folder.File("lab-1.dbn")).size(), 107u + 101 * 4);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, "Вычисления закончены.");
  EXPECT_EQ(window.Run().GetRunState(), orbalis::RunState::Finished);
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled());
  Button(orbalis::CmdCalculate)->trigger();  // the button a second time leaves the mode
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Find("fraCalculate")->isVisible());
  // A finished run turns the start button off; leaving the mode must reset it, or the next
  // calculation could not be started.
  EXPECT_TRUE(Find<QPushButton>("cmdStart")->isEnabled());
}

TEST_F(MainWindowTest, ARunThatCouldNotEndOrAWrongTimeIsRefusedBeforeAnythingIsWritten) {
  AddBlocks(1, BlockType::Integrator);
  Button(orbalis::CmdAddWatch)->trigger();
  Click(1);
  scheme().SchemeFileName = folder.File("lab.skm");
  Button(orbalis::CmdCalculate)->trigger();
  auto* start = Find<QPushButton>("cmdStart");
  auto* end = Find<QLineEdit>("txtT2");

  // A number beyond the double range is a wrong value: refused as typed, its field focused.
  end->setText(QStringLiteral("1e400"));
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().caption, "Ошибка");
  EXPECT_EQ(dialogs.messages.back().text,
            "Неправильное значение t конечное (= 1e400): число вне диапазона !");
  // The user is taken to the field to be corrected, with the text left as typed and not replaced
  // by a default.
  EXPECT_EQ(window.focusWidget(), end);
  EXPECT_EQ(end->text(), QStringLiteral("1e400"));

  // A start time where the step no longer moves t: refused at once.
  Find<QLineEdit>("txtT1")->setText(QStringLiteral("1e16"));
  end->setText(QStringLiteral("1e16"));
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(dialogs.messages.back().text,
            "Шаг t для вычислений слишком мал: время не дойдёт до конечного значения !");
  // A refusal leaves the run as it was before the press: not started, the button still on and no
  // watch file created.
  EXPECT_EQ(window.Run().GetRunState(), orbalis::RunState::NotStarted);
  EXPECT_TRUE(start->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(folder.File("lab-1.dbn")));

  // Mended, the same press runs.
  Find<QLineEdit>("txtT1")->setText(QStringLiteral("0"));
  end->setText(QStringLiteral("1"));
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(dialogs.messages.back().text, "Вычисления закончены.");
}

TEST_F(MainWindowTest, AModalBoxLeavesEveryCommandAsItWasInEveryMode) {
  // Two blocks, a line and one watch are the least that enables every mode in the loop below:
  // there is a line and a watch to delete, and block 1 can still take a watch.
  AddBlocks(2, BlockType::Integrator);
  Connect(1, 2);
  Button(orbalis::CmdAddWatch)->trigger();
  Click(2);
  scheme().SchemeFileName = folder.File("lab.skm");
  // Opens and closes a box in effect: the guard in the inner braces disables the window and is
  // destroyed before the second snapshot. Anything that enables too much or too little afterwards
  // shows up under its name.
  const auto boxOverTheWindow = [&](const std::string& where) {
    const std::map<QString, bool> before = EnabledStates(window);
    { const orbalis::DisabledWhileModal modal(&window); }
    const std::map<QString, bool> after = EnabledStates(window);
    for (const auto& [name, enabled] : before) {
      EXPECT_EQ(after.at(name), enabled) << name.toStdString() << " in " << where;
    }
  };
  boxOverTheWindow("the editing mode");
  Click(1);
  ASSERT_EQ(window.SelectedBlock(), 1);
  boxOverTheWindow("the editing mode with a block selected");
  // A second click on the same block ends the selection before the modes are tried.
  Click(1);
  // The commands that switch a mode on. The others act at once and have no state for a box to
  // disturb.
  for (int c : {5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 18}) {
    Button(c)->trigger();
    ASSERT_EQ(window.WorkMode(), c);
    boxOverTheWindow("mode " + std::to_string(c));
    if (c == orbalis::CmdCalculate) {
      // One step leaves a run begun but not finished, a state with its own set of enabled buttons.
      // The start button then carries that run to its end.
      QTest::mouseClick(Find<QPushButton>("cmdStep"), Qt::LeftButton);
      boxOverTheWindow("a run stepped once");
      QTest::mouseClick(Find<QPushButton>("cmdStart"), Qt::LeftButton);
      ASSERT_EQ(window.Run().GetRunState(), orbalis::RunState::Finished);
      boxOverTheWindow("a finished run");
    }
    // Pressing the button of the current mode leaves it, so each pass of the loop begins in the
    // editing mode.
    Button(c)->trigger();
    ASSERT_EQ(window.WorkMode(), 0);
  }
}

TEST_F(MainWindowTest, TheEditorMenuStaysOffAfterTheBoxesOfARun) {
  AddBlocks(1, BlockType::Integrator);
  Button(orbalis::CmdCalculate)->trigger();
  // The run ends with a box. Enabling the window after it must not bring back the menu that the
  // calculation mode had turned off.
  QTest::mouseClick(Find<QPushButton>("cmdStart"), Qt::LeftButton);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, "Вычисления закончены.");
  EXPECT_FALSE(Action("mnuEditorItem")->isEnabled());
  EXPECT_FALSE(Find<QMenu>("mnuEditor")->isEnabled());
  EXPECT_FALSE(Action("mnuCalculate")->isEnabled());

  // The About box, which stays available in the calculation mode, leaves it off too.
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  Action("mnuAbout")->trigger();
  EXPECT_FALSE(Action("mnuEditorItem")->isEnabled());
  EXPECT_EQ(window.WorkMode(), 18);

  Button(orbalis::CmdCalculate)->trigger();
  EXPECT_TRUE(Action("mnuEditorItem")->isEnabled());
  EXPECT_TRUE(Find<QMenu>("mnuEditor")->isEnabled());
}

TEST_F(MainWindowTest, ARunStoppedOutOfRangeLeavesNoInfinityOnTheCanvas) {
  AddBlocks(1, BlockType::Integrator);
  // The block feeds itself, so its large output comes back as its input while the run goes on.
  Connect(1, 1);
  scheme().BlockAt(1).SetNU(1e300);
  // Looks for the slot that holds the line, since a new line is not simply put into slot 1. The
  // product of two values of 1e300 would be 1e600, far beyond the double range, so the run is
  // stopped.
  for (int slot = 1; slot <= 5; ++slot) {
    if (scheme().BlockAt(1).GetInputs(slot) == 1) scheme().BlockAt(1).SetK(slot, 1e300);
  }
  Button(orbalis::CmdCalculate)->trigger();
  QTest::mouseClick(Find<QPushButton>("cmdStart"), Qt::LeftButton);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.back().text.find("вышел за пределы диапазона чисел"),
            std::string::npos);
  // Makes sure that the value is really out of range; with a finite one the drawing checks below
  // would pass without testing anything.
  ASSERT_FALSE(std::isfinite(scheme().BlockAt(1).GetCurState()));

  // What the window's canvas draws for the stopped run.
  testsupport::RecordingSurface surface;
  orbalis::CanvasView view;
  view.WorkMode = window.WorkMode();
  view.CurrentTime = window.Run().CurrentTime();
  orbalis::RefreshScreen(surface, scheme(), view);
  bool mark = false;
  for (const testsupport::Primitive& p : surface.primitives) {
    // Lower-cased, so that "INF" or "NaN" is found in any spelling.
    const QString text = QString::fromStdString(p.text).toLower();
    EXPECT_FALSE(text.contains("inf") || text.contains("nan")) << p.text;
    mark = mark || p.text == orbalis::kOutOfRangeMark;
  }
  // Leaving the number out is not enough: the mark for an out-of-range value has to be drawn at
  // least once.
  EXPECT_TRUE(mark);
}

TEST_F(MainWindowTest, RightButtonDoesNothingInAnyMode) {
  AddBlocks(2);
  Click(1, Qt::RightButton);
  EXPECT_EQ(window.SelectedBlock(), 0);
  Button(orbalis::CmdDeleteBlock)->trigger();
  Click(1, Qt::RightButton);
  EXPECT_EQ(scheme().BlockCount, 2);
  // The ignored click does not end the mode either; the command still waits for a left click.
  EXPECT_EQ(window.WorkMode(), 10);
}

TEST_F(MainWindowTest, DeletingABlockAsksOnlyWhenTheSettingSaysSo) {
  AddBlocks(3);
  Button(orbalis::CmdDeleteBlock)->trigger();
  EXPECT_EQ(Panel2(), QStringLiteral("Выберите блок для удаления"));
  Click(2);
  EXPECT_EQ(scheme().BlockCount, 2);
  EXPECT_TRUE(dialogs.messages.empty());
  // The remaining blocks are numbered anew without a gap, so it is the last target that goes, not
  // that of the deleted block.
  EXPECT_FALSE(Target(3)->isVisible());
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(10)->isChecked());

  window.GetOptions().CfmDeleteBlock = true;
  Button(orbalis::CmdDeleteBlock)->trigger();
  Click(1);  // answered Cancel: kept, and the mode still ends
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Удаление блока");
  EXPECT_EQ(dialogs.messages[0].text, "Вы уверены, что хотите удалить блок \"№ 1\" ?");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(scheme().BlockCount, 2);
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));

  // An answer must be queued before the click, as the box is answered from this list. With the
  // list empty, as above, this question counts as cancelled.
  dialogs.answers.push_back(MessageAnswer::Ok);
  Button(orbalis::CmdDeleteBlock)->trigger();
  Click(1);
  EXPECT_EQ(scheme().BlockCount, 1);
}

TEST_F(MainWindowTest, TwoClicksOnOneBlockConnectItToItself) {
  AddBlocks(2);
  Button(orbalis::CmdAddLine)->trigger();
  Click(2);
  // The first click is kept as the start of the line and not as a selection, so no block is
  // selected between the two clicks.
  EXPECT_EQ(window.LineFrom(), 2);
  EXPECT_EQ(window.SelectedBlock(), 0);
  EXPECT_EQ(window.WorkMode(), 12);
  EXPECT_EQ(Panel2(), QStringLiteral("Выберите блок, в который будет входить соединение"));
  Click(2);
  EXPECT_EQ(scheme().LineCount, 1);
  EXPECT_EQ(scheme().BlockAt(2).GetInputs(3), 2);  // sorted and spread to the middle slot
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(12)->isChecked());
  EXPECT_TRUE(Button(13)->isEnabled());
  EXPECT_TRUE(Panel2().isEmpty());
}

TEST_F(MainWindowTest, RefusedConnectionShowsTheModelsMessage) {
  AddBlocks(1);
  // Turns the block into an input after it was placed. The connect command stays available, and
  // the refusal comes from the scheme, since an external input takes no line.
  scheme().BlockAt(1).SetBlockType(BlockType::ExternalInput);
  Connect(1, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
  EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(scheme().LineCount, 0);
  EXPECT_EQ(window.WorkMode(), 0);
}

TEST_F(MainWindowTest, CancelledDeleteConnectionKeepsItAndEndsTheMode) {
  AddBlocks(2);
  Connect(1, 2);
  window.GetOptions().CfmDeleteLine = true;
  Button(orbalis::CmdDeleteLine)->trigger();
  // No answer is queued, so the question after the second click is cancelled and the line must
  // survive.
  Click(1);
  EXPECT_EQ(Panel2(), QStringLiteral("Выберите блок, в который входит соединение"));
  Click(2);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, "Удаление соединения");
  EXPECT_EQ(dialogs.messages[0].text,
            "Вы уверены, что хотите удалить соединение от блока \"№ 1\" до блока \"№ 2\" ?");
  EXPECT_EQ(scheme().LineCount, 1);
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(13)->isChecked());
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
}

TEST_F(MainWindowTest, WatchesAreSetAndRemovedWithTheirRefusals) {
  AddBlocks(2);
  Button(orbalis::CmdAddWatch)->trigger();
  Click(2);
  EXPECT_EQ(scheme().BlockAt(2).GetWatchNum(), 1);
  // Block 1 has no watch. That is refused with a message, and the mode ends as it does after a
  // success.
  Button(orbalis::CmdDeleteWatch)->trigger();
  Click(1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Блок \"№ 1\" не имеет метки.\r\nУдалить метку невозможно.");
  EXPECT_EQ(window.WorkMode(), 0);
  window.GetOptions().CfmDeleteWatch = true;
  dialogs.answers.push_back(MessageAnswer::Ok);
  Button(orbalis::CmdDeleteWatch)->trigger();
  Click(2);
  EXPECT_EQ(dialogs.messages.back().caption, "Удаление метки");
  EXPECT_EQ(scheme().WatchCount, 0);
  // The last watch is gone, so there is nothing left to delete and the button goes off.
  EXPECT_FALSE(Button(16)->isEnabled());
}

TEST_F(MainWindowTest, ClickingTogglesTheSelectionAndItsPanel) {
  AddBlocks(2);
  Click(2);
  EXPECT_EQ(window.SelectedBlock(), 2);
  EXPECT_TRUE(Find("fraBlock")->isVisible());
  EXPECT_FALSE(Find("imgInfo")->isVisible());
  EXPECT_EQ(Find<orbalis::BlockPanel>("fraBlock")->title(), QStringLiteral("Блок № 2 из 2"));
  // Clicking another block moves the selection there directly, while a second click on the
  // selected block clears it and brings the information picture back.
  Click(1);
  EXPECT_EQ(window.SelectedBlock(), 1);
  Click(1);
  EXPECT_EQ(window.SelectedBlock(), 0);
  EXPECT_FALSE(Find("fraBlock")->isVisible());
  EXPECT_TRUE(Find("imgInfo")->isVisible());
  Click(2);
  Button(orbalis::CmdAddLine)->trigger();  // any command ends the selection
  EXPECT_EQ(window.SelectedBlock(), 0);
  EXPECT_FALSE(Find("fraBlock")->isVisible());
}

TEST_F(MainWindowTest, LeavingALimiterWithCrossedBoundsCorrectsIt) {
  AddBlocks(1, BlockType::Limitator);
  AddBlocks(1, BlockType::Invertor);
  // Set directly in the scheme, which accepts a maximum below the minimum. The correction comes
  // only when the selection leaves the limiter.
  scheme().BlockAt(1).SetBlockMax(1);
  scheme().BlockAt(1).SetBlockMin(5);
  Click(1);
  // Leaves block 1. Its maximum of 1 is below its minimum of 5, so the maximum is raised to 5 and
  // the minimum is kept.
  Click(2);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "У ограничителя \"№ 1\" максимальное значение (1) меньше минимального (5).\r\n"
            "Максимальное значение изменено на 5.");
  EXPECT_EQ(scheme().BlockAt(1).GetBlockMax(), 5);
  EXPECT_EQ(window.SelectedBlock(), 2);
  // Filling the panel for the inverter empties the limit fields: its bounds become 0.
  EXPECT_EQ(scheme().BlockAt(2).GetBlockMin(), 0);
  EXPECT_EQ(scheme().BlockAt(2).GetBlockMax(), 0);
}

TEST_F(MainWindowTest, ModalWindowsDisableTheMainWindowAndEndThePlacement) {
  AddBlocks(1);
  Button(orbalis::CmdAddIntegrator)->trigger();
  QString shown;
  bool disabled = false;
  // To be called before each command that opens a modal window, since the command does not return
  // until that window is closed. The timer notes which window came up and whether the main one was
  // disabled, then closes it.
  auto closeNext = [&] {
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      shown = modal->objectName();
      disabled = !window.isEnabled();
      modal->close();
    });
  };
  closeNext();
  Button(orbalis::CmdOptions)->trigger();
  EXPECT_EQ(shown, QStringLiteral("frmOptions"));
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(window.isEnabled());
  // Opening the settings ends the placement that was under way: the button comes up, the free cell
  // disappears and the status texts are reset.
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Button(5)->isChecked());
  EXPECT_FALSE(Target(2)->isVisible());
  EXPECT_EQ(Panel1(), QStringLiteral("Редактирование"));
  EXPECT_TRUE(Panel2().isEmpty());

  closeNext();
  Action("mnuAbout")->trigger();
  EXPECT_EQ(shown, QStringLiteral("frmAbout"));
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(MainWindowTest, ARedrawBehindTheSettingsDialogKeepsTheCanvasColours) {
  AddBlocks(1);  // an inverter: its left edge runs down x = 1275 twips, pixel column 85
  // The timer has to be set before the dialog is opened, as it presses the dialog's button from
  // within the dialog's own event loop.
  QTimer::singleShot(0, [] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    ok->click();  // applies, which redraws the canvas while the main window is disabled
  });
  Button(orbalis::CmdOptions)->trigger();
  ASSERT_TRUE(window.isEnabled());
  const QImage picture = Find<orbalis::SchemeView>("pbScheme")->Surface().Pixmap().toImage();
  // A disabled window takes its colours from another group of the palette. Naming the Active group
  // here shows whether the canvas kept its normal colours when it was redrawn behind the dialog.
  const QPalette& colours = window.palette();
  // Column 85 is 1275 / 15, and row 76 is halfway down the glyph, which starts at 420 / 15 = 28
  // and is 96 pixels high. Column 40 in the next check lies left of the glyph, on the background.
  EXPECT_EQ(picture.pixelColor(85, 76).rgb(),
            colours.color(QPalette::Active, QPalette::WindowText).rgb());
  EXPECT_EQ(picture.pixelColor(40, 76).rgb(),
            colours.color(QPalette::Active, QPalette::Button).rgb());
}

TEST_F(MainWindowTest, ScrollingKeepsTheTargetsOverTheGlyphs) {
  AddBlocks(6);
  QWidget* scroll = Find("hsbMain");
  ASSERT_TRUE(scroll->isVisible());
  auto* bar = qobject_cast<QScrollBar*>(scroll);
  ASSERT_NE(bar, nullptr);
  // Scroll positions are in twips, so the width in pixels is multiplied by 15 before it is
  // compared.
  const int canvasWidth = Find("pbScheme")->width() * 15;
  // Each block takes 2160 twips and the margin 855, so six blocks need 13815; the bar covers the
  // part that does not fit on the canvas.
  EXPECT_EQ(bar->maximum(), 6 * 2160 + 855 - canvasWidth);
  // Scrolls by exactly one block, which puts block 2 where block 1 stood, so its target has to be
  // at 85 pixels.
  bar->setValue(2160);
  EXPECT_EQ(Target(2)->x(), 1275 / 15);
  Button(orbalis::CmdNewScheme)->trigger();
  EXPECT_FALSE(scroll->isVisible());
  // The position must return to 0 along with the bar being hidden, or a new scheme would be drawn
  // shifted with no means of scrolling back.
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, PanelFramesCarryTheirCaptionInTheLineAndShowWhole) {
  AddBlocks(1, BlockType::Integrator);
  // Checks one visible panel by its pixels: the frame line at four points, the gap that the
  // caption makes in it, and the place of the controls inside it.
  const auto check = [&](const char* name) {
    auto* panel = Find<QGroupBox>(name);
    ASSERT_TRUE(panel->isVisible()) << name;
    const QImage picture = panel->grab().toImage();
    const QColor line = panel->palette().color(QPalette::Dark);
    const QFontMetrics metrics(panel->font());
    // The top line runs through the middle of the caption's height, not along the upper edge of
    // the panel.
    const int lineY = metrics.height() / 2;
    // The part of the panel the window shows: above the status bar.
    const int bottom = std::min(panel->height(), window.centralWidget()->height() - panel->y()) - 1;
    const auto isLine = [&](int x, int y) { return picture.pixelColor(x, y).rgb() == line.rgb(); };
    // The points are the left end of the top line, its right part beyond the caption, the left
    // side halfway down, and the bottom edge in the middle.
    EXPECT_TRUE(isLine(0, lineY)) << name;
    EXPECT_TRUE(isLine(panel->width() - 20, lineY)) << name;
    EXPECT_TRUE(isLine(0, (lineY + bottom) / 2)) << name;
    EXPECT_TRUE(isLine(panel->width() / 2, bottom - 1)) << name << " bottom edge";
    // The caption interrupts the line: its letters reach above and below it.
    const int captionLeft = 8;
    const int captionRight = captionLeft + metrics.horizontalAdvance(panel->title().trimmed());
    // Counts a pixel as part of a letter when it is darker than half of the lightness range from 0
    // to 255.
    const auto isInk = [&](int x, int y) { return picture.pixelColor(x, y).lightness() < 128; };
    int above = 0, below = 0, onLine = 0;
    // Goes over the columns of the caption only, counting letter pixels above and below the line
    // and the pixels on the line that still have its colour.
    for (int x = captionLeft; x < captionRight; ++x) {
      for (int y = 0; y < lineY; ++y) above += isInk(x, y) ? 1 : 0;
      for (int y = lineY + 1; y < metrics.height(); ++y) below += isInk(x, y) ? 1 : 0;
      onLine += isLine(x, lineY) ? 1 : 0;
    }
    EXPECT_GT(above, 0) << name;
    EXPECT_GT(below, 0) << name;
    // Not required to be zero: a pixel of a letter may happen to have the line's colour. An
    // uninterrupted line would fill the whole width, far above a quarter.
    EXPECT_LT(onLine, (captionRight - captionLeft) / 4) << name;
    // Every control stands inside the frame, below its top line and above its bottom edge.
    for (const QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Skips children without a name or without an area, which are not controls that a user could
      // see cut off.
      if (control->objectName().isEmpty() || control->geometry().isEmpty()) continue;
      EXPECT_GT(control->y(), lineY) << control->objectName().toStdString();
      EXPECT_LT(control->geometry().bottom(), bottom - 1) << control->objectName().toStdString();
    }
  };
  Click(1);
  check("fraBlock");
  // Clears the selection, so that the block panel is gone before the calculation panel is checked.
  Click(1);
  Button(orbalis::CmdCalculate)->trigger();
  check("fraCalculate");
}

TEST_F(MainWindowTest, ResizingLaysOutInTwips) {
  window.resize(900, 600);
  // Lets the resize and the layout that follows take effect before any size is read.
  QApplication::processEvents();
  QWidget* client = window.centralWidget();
  // The formulas work on a height in twips that includes 1005 beyond the client area. A client
  // area 540 pixels high gives 9105, and the canvas (9105 - 2745) / 15 = 424 pixels.
  const int height = client->height() * 15 + 1005;
  EXPECT_EQ(Find("pbScheme")->height(), std::lround((height - 2745) / 15.0));
  EXPECT_EQ(Find("pbScheme")->width(), client->width());
  EXPECT_EQ(Find("fraCalculate")->y(), std::lround((height - 2190) / 15.0));
  EXPECT_EQ(Find("tbrCall")->x(), std::lround((client->width() * 15 + 120 - 1305) / 15.0));
  const int shortHeight = Find("pbScheme")->height();
  // A client area of 100 pixels, for example, gives 2505 twips, for which the formula would yield
  // a negative canvas height. The last valid height is kept instead.
  window.resize(900, 150);  // below 2745 twips the canvas keeps its height
  QApplication::processEvents();
  EXPECT_EQ(Find("pbScheme")->height(), shortHeight);
}

// Builds its own window instead of using the fixture, because the program's file has to be in the
// work folder before the window is constructed.
TEST(MainWindowTools, StartButtonsFollowTheProgramsInTheWorkFolder) {
  testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder.File(orbalis::kZelExecutable), "#!");
  testsupport::ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  MainWindow window(dialogs, launcher, folder.path().string(), ',');
  auto* callZel = window.findChild<QAction*>(QStringLiteral("tbrCall1"));
  auto* runVizor = window.findChild<QAction*>(QStringLiteral("mnuRunVizor"));
  ASSERT_NE(callZel, nullptr);
  ASSERT_NE(runVizor, nullptr);
  EXPECT_TRUE(callZel->isEnabled());
  EXPECT_FALSE(runVizor->isEnabled());
  callZel->trigger();
  ASSERT_EQ(launcher.started.size(), 1u);
  // Compared as paths and not as strings, so a different but equivalent spelling of the separators
  // does not matter.
  EXPECT_EQ(testsupport::Utf8Path(launcher.started[0].first),
            testsupport::Utf8Path(folder.File(orbalis::kZelExecutable)));
  // A disabled action ignores trigger(), so nothing more is started and no message appears.
  runVizor->trigger();
  EXPECT_EQ(launcher.started.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
