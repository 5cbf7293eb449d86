#pragma once
// The workbench's main window for a test: its own work folder, scripted dialogs, a recording
// launcher and the system decimal separator the test chooses, shown offscreen; and the few
// gestures the tests use on it, on the real widgets found by object name.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "orbalis/ui/main_window.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/typing.h"

namespace testsupport {

class WorkbenchWindow {
 public:
  /// `workDir`: the work folder; "" for a fresh folder of the window's own (`folder`).
  explicit WorkbenchWindow(char separator = ',', const std::string& workDir = {})
      : window(dialogs, launcher, workDir.empty() ? folder.path().string() : workDir, separator) {
    window.show();
  }

  template <typename T = QWidget>
  T* Find(const std::string& name) {
    T* child = window.findChild<T*>(QString::fromStdString(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QAction* Action(const std::string& name) { return Find<QAction>(name); }
  QAction* Button(int index) { return Action("tbrMode" + std::to_string(index)); }
  QLineEdit* Field(const std::string& name) { return Find<QLineEdit>(name); }
  orbalis::Scheme& scheme() { return window.GetScheme(); }

  /// A left click on click target n, which must be active.
  void Click(int n) {
    QWidget* target = Find("imgBlock" + std::to_string(n));
    ASSERT_TRUE(target->isVisible()) << "target " << n << " is not active";
    QTest::mouseClick(target, Qt::LeftButton);
  }
  /// A block of `type` placed on the free cell after the last one, through the toolbar.
  void Append(orbalis::BlockType type) {
    Button(static_cast<int>(type) + 4)->trigger();
    Click(scheme().BlockCount + 1);
  }
  /// A line drawn from block `from` into block `to` with two clicks.
  void Connect(int from, int to) {
    Button(orbalis::CmdAddLine)->trigger();
    Click(from);
    Click(to);
  }
  void Watch(int n) {
    Button(orbalis::CmdAddWatch)->trigger();
    Click(n);
  }
  /// The field's text replaced by `text`, typed key by key, and the field left as by Tab.
  void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    TypeText(field, text);
    emit field->editingFinished();
  }
  void Press(const std::string& button) {
    QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
  }

  TempDir folder;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  orbalis::MainWindow window;
};

}  // namespace testsupport
