// "Отменить" and "Повторить" in the real main window, offscreen: their menu items and keys, their
// enabling in every mode, and random edits made with the mouse and the panels, each undone back to
// the start and redone to the end against the scheme file saved and the canvas shown at every step.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <random>

#include "orbalis/panels/block_panel.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/scheme_view.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/typing.h"

namespace {

using orbalis::BlockType;

class UndoTest : public ::testing::Test {
 protected:
  UndoTest() : window(dialogs, launcher, folder.path().string(), ',') {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  template <typename T = QWidget>
  T* Find(const QString& name) {
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  QAction* Undo() { return Find<QAction>(QStringLiteral("mnuUndo")); }
  QAction* Redo() { return Find<QAction>(QStringLiteral("mnuRedo")); }
  void Click(int n) {
    QWidget* target = Find(QStringLiteral("imgBlock%1").arg(n));
    ASSERT_TRUE(target->isVisible()) << "target " << n;
    QTest::mouseClick(target, Qt::LeftButton);
  }
  void Place(BlockType type, int n) {
    window.ModeButton(static_cast<int>(type) + 4)->trigger();
    Click(n);
  }
  /// Where the keyboard's keys go: the focused widget, else the window.
  QWidget* KeyboardTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &window;
  }
  /// The keys of a shortcut pressed on the keyboard.
  void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(KeyboardTarget(), key, modifiers);
  }
  QImage Canvas() {
    return Find<orbalis::SchemeView>(QStringLiteral("pbScheme"))->Surface().Pixmap().toImage();
  }
  /// The scheme's file as a save writes it now, under a new name each time; an empty scheme is
  /// not saved.
  std::string Saved() {
    if (scheme().BlockCount == 0) return {};
    const std::string path = folder.File("step" + std::to_string(++saves) + ".skm");
    dialogs.paths.push_back(path);
    window.DoCommand(orbalis::CmdSaveScheme);
    return testsupport::ReadFileBytes(path);
  }
  orbalis::Scheme& scheme() { return window.GetScheme(); }

  testsupport::TempDir folder;
  testsupport::ScriptedDialogs dialogs;
  testsupport::RecordingLauncher launcher;
  orbalis::MainWindow window;
  int saves = 0;
};

TEST_F(UndoTest, TheEditorMenuBeginsWithBothItemsAndTheirKeys) {
  const QList<QAction*> items = Find<QMenu>(QStringLiteral("mnuEditor"))->actions();
  ASSERT_GE(items.size(), 6);
  EXPECT_EQ(items[0], Undo());
  EXPECT_EQ(items[1], Redo());
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->menu()->objectName(), QStringLiteral("mnuBlocks"));
  EXPECT_EQ(Undo()->text(), QStringLiteral("Отменить"));
  EXPECT_EQ(Redo()->text(), QStringLiteral("Повторить"));
  EXPECT_EQ(Undo()->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
  EXPECT_EQ(Redo()->shortcuts(),
            (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                 QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

TEST_F(UndoTest, CtrlZBringsADeletedBlockBackAndCtrlYDeletesItAgain) {
  Place(BlockType::Integrator, 1);
  Place(BlockType::Invertor, 2);
  Place(BlockType::Limitator, 3);
  window.ModeButton(orbalis::CmdAddLine)->trigger();
  Click(1);
  Click(2);
  const QImage three = Canvas();
  window.ModeButton(orbalis::CmdDeleteBlock)->trigger();
  Click(1);
  ASSERT_EQ(scheme().BlockCount, 2);
  Keys(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(scheme().BlockCount, 3);
  EXPECT_EQ(scheme().BlockAt(1).GetBlockType(), BlockType::Integrator);
  EXPECT_EQ(scheme().LineCount, 1);
  EXPECT_TRUE(Find(QStringLiteral("imgBlock3"))->isVisible());
  EXPECT_TRUE(window.ModeButton(orbalis::CmdDeleteLine)->isEnabled());
  EXPECT_EQ(Canvas(), three);
  Keys(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(scheme().BlockCount, 2);
  Keys(Qt::Key_Z, Qt::ControlModifier);
  Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(scheme().BlockCount, 2);
  EXPECT_FALSE(Find(QStringLiteral("imgBlock3"))->isVisible());
}

TEST_F(UndoTest, BothItemsFollowTheHistoryInEveryModeAndNeverInTheCalculation) {
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_FALSE(Redo()->isEnabled());
  Place(BlockType::Integrator, 1);
  EXPECT_TRUE(Undo()->isEnabled());
  EXPECT_FALSE(Redo()->isEnabled());
  Place(BlockType::Integrator, 2);
  window.ModeButton(orbalis::CmdAddLine)->trigger();
  Click(1);
  Click(1);
  window.ModeButton(orbalis::CmdAddWatch)->trigger();
  Click(1);
  Place(BlockType::Invertor, 3);
  Undo()->trigger();
  Redo()->trigger();
  Undo()->trigger();
  ASSERT_EQ(scheme().BlockCount, 2);
  ASSERT_EQ(scheme().LineCount, 1);
  ASSERT_EQ(scheme().WatchCount, 1);
  for (int c : {5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 18}) {
    window.ModeButton(c)->trigger();
    ASSERT_EQ(window.WorkMode(), c);
    const bool on = c != orbalis::CmdCalculate;
    EXPECT_EQ(Undo()->isEnabled(), on) << c;
    EXPECT_EQ(Redo()->isEnabled(), on) << c;
    window.ModeButton(c)->trigger();
    ASSERT_EQ(window.WorkMode(), 0);
    EXPECT_TRUE(Undo()->isEnabled()) << c;
    EXPECT_TRUE(Redo()->isEnabled()) << c;
  }
  // In a mode, "Отменить" ends it first.
  window.ModeButton(orbalis::CmdAddLimitator)->trigger();
  ASSERT_TRUE(Find(QStringLiteral("imgBlock3"))->isVisible());
  Undo()->trigger();
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(window.ModeButton(orbalis::CmdAddLimitator)->isChecked());
  EXPECT_FALSE(Find(QStringLiteral("imgBlock3"))->isVisible());
  EXPECT_EQ(scheme().WatchCount, 0);

  // A save keeps the history; New and a load start it again.
  Redo()->trigger();
  Saved();
  EXPECT_TRUE(Undo()->isEnabled());
  EXPECT_TRUE(Redo()->isEnabled());
  window.DoCommand(orbalis::CmdNewScheme);
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_FALSE(Redo()->isEnabled());
  Place(BlockType::Integrator, 1);
  EXPECT_TRUE(Undo()->isEnabled());
  window.LoadSchemeFile(folder.File("step1.skm"));
  ASSERT_EQ(scheme().LineCount, 1);
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_FALSE(Redo()->isEnabled());
}

TEST_F(UndoTest, APanelEditIsOneStepUndoneWithItsPanelOpen) {
  Place(BlockType::Integrator, 1);
  Place(BlockType::Invertor, 2);
  Click(1);
  auto* name = Find<QLineEdit>(QStringLiteral("txtBlockName"));
  name->setFocus();
  name->selectAll();
  testsupport::TypeText(name, QStringLiteral("Вход"));
  QTest::keyClick(name, Qt::Key_Return);  // the edit is finished
  auto* condition = Find<QLineEdit>(QStringLiteral("txtInputNU"));
  condition->setFocus();
  condition->selectAll();
  testsupport::TypeText(condition, QStringLiteral("-2,5"));
  Click(2);  // leaving the block finishes that edit too
  ASSERT_EQ(scheme().BlockAt(1).GetBlockName(), "Вход");
  ASSERT_EQ(scheme().BlockAt(1).GetNU(), -2.5);

  Undo()->trigger();
  EXPECT_EQ(scheme().BlockAt(1).GetNU(), 0);
  EXPECT_EQ(scheme().BlockAt(1).GetBlockName(), "Вход");
  EXPECT_EQ(window.SelectedBlock(), 1);
  EXPECT_TRUE(Find(QStringLiteral("fraBlock"))->isVisible());
  EXPECT_EQ(condition->text(), QStringLiteral("0"));
  Undo()->trigger();
  EXPECT_EQ(scheme().BlockAt(1).GetBlockName(), "№ 1");
  EXPECT_EQ(name->text(), QStringLiteral("№ 1"));
  Redo()->trigger();
  Redo()->trigger();
  EXPECT_EQ(name->text(), QStringLiteral("Вход"));
  EXPECT_EQ(condition->text(), QStringLiteral("-2,5"));
  EXPECT_FALSE(Redo()->isEnabled());
}

TEST_F(UndoTest, KeysTypedAfterAPanelClosesReachTheWindowAndNoHiddenField) {
  Place(BlockType::Integrator, 1);
  Click(1);
  auto* name = Find<QLineEdit>(QStringLiteral("txtBlockName"));
  QTest::mouseClick(name, Qt::LeftButton);
  name->selectAll();
  testsupport::TypeText(name, QStringLiteral("Вход"));
  QTest::keyClick(name, Qt::Key_Return);
  Click(1);  // the panel closes with the field in the focus
  ASSERT_FALSE(Find(QStringLiteral("fraBlock"))->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  testsupport::TypeText(KeyboardTarget(), QStringLiteral("abc"));
  EXPECT_EQ(scheme().BlockAt(1).GetBlockName(), "Вход");
  Keys(Qt::Key_Z, Qt::ControlModifier);  // the window's "Отменить", not the field's
  EXPECT_EQ(scheme().BlockAt(1).GetBlockName(), "№ 1");
  EXPECT_TRUE(Find(QStringLiteral("fraBlock"))->isVisible());
  EXPECT_TRUE(Redo()->isEnabled());
}

class UndoRandomEdits : public UndoTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  /// One random edit with the mouse, or in the block panel with the keyboard.
  void Edit(std::mt19937& random) {
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(1, count)(random); };
    // A mode is entered by its button, as a person does, so not while the button is off: a
    // click then would select the block instead (and showing its panel may rewrite its hidden
    // limits, which is no step of its own).
    auto enter = [&](int command) {
      QAction* button = window.ModeButton(command);
      if (!button->isEnabled()) return false;
      button->trigger();
      return true;
    };
    const int count = scheme().BlockCount;
    switch (count == 0 ? 0 : pick(7) - 1) {
      case 0:
      case 1:
        if (count < orbalis::MaxBlocks) Place(static_cast<BlockType>(pick(4)), pick(count + 1));
        break;
      case 2:
        if (enter(orbalis::CmdDeleteBlock)) Click(pick(count));
        break;
      case 3:
      case 4:
        if (enter(pick(2) == 1 ? orbalis::CmdAddLine : orbalis::CmdDeleteLine)) {
          Click(pick(count));
          Click(pick(count));
        }
        break;
      case 5:
        if (enter(pick(2) == 1 ? orbalis::CmdAddWatch : orbalis::CmdDeleteWatch)) Click(pick(count));
        break;
      default: {
        const int n = pick(count);
        Click(n);
        // Showing the panel fills fields that write the block (an emptied limit field reads 0),
        // which is no step of its own: an undo comes back to the scheme as the panel opened.
        files.back() = Saved();
        auto* field = Find<QLineEdit>(pick(2) == 1 ? QStringLiteral("txtBlockName")
                                                   : QStringLiteral("txtInput%1").arg(pick(5)));
        if (!field->isEnabled()) field = Find<QLineEdit>(QStringLiteral("txtBlockName"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(pick(90)));
        QTest::keyClick(field, Qt::Key_Tab);
        Click(n);  // the panel closes
        break;
      }
    }
    // Messages of refusals are answered; the window is in the editing mode again.
    ASSERT_EQ(window.WorkMode(), 0);
  }
  /// Closes a panel an undo or redo opened, without changing the scheme.
  void ClosePanel() {
    if (window.SelectedBlock() != 0) Click(window.SelectedBlock());
  }

  /// The scheme file at the start and after every step.
  std::vector<std::string> files;
};

TEST_P(UndoRandomEdits, EveryStepComesBackWithItsFileAndItsCanvas) {
  std::mt19937 random(GetParam());
  files = {Saved()};
  std::vector<QImage> canvases{Canvas()};
  for (int edits = 0; edits < 40; ++edits) {
    Edit(random);
    const std::string file = Saved();
    if (file == files.back()) continue;
    files.push_back(file);
    canvases.push_back(Canvas());
  }
  ASSERT_GT(files.size(), 10u);
  for (std::size_t step = files.size() - 1; step > 0; --step) {
    ASSERT_TRUE(Undo()->isEnabled()) << step;
    Keys(Qt::Key_Z, Qt::ControlModifier);
    ClosePanel();
    ASSERT_EQ(Saved(), files[step - 1]) << "undone to step " << step - 1;
    ASSERT_EQ(Canvas(), canvases[step - 1]) << "undone to step " << step - 1;
  }
  EXPECT_FALSE(Undo()->isEnabled());
  for (std::size_t step = 1; step < files.size(); ++step) {
    ASSERT_TRUE(Redo()->isEnabled()) << step;
    Keys(Qt::Key_Y, Qt::ControlModifier);
    ClosePanel();
    ASSERT_EQ(Saved(), files[step]) << "redone to step " << step;
    ASSERT_EQ(Canvas(), canvases[step]) << "redone to step " << step;
  }
  EXPECT_FALSE(Redo()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoRandomEdits, ::testing::Values(7u, 11u));

}  // namespace
