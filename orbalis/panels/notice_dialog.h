#pragma once
// `frmMessage`, the start-up notice "Предупреждение": beeps when shown, tells that the workbench
// is in beta testing and asks users to report through the project's issue tracker. "&ОК" shows
// the main window and lets the workbench run; "&Отмена" or the close box end the workbench.
//
// Object names: frmMessage, txtMessage, Command1 ("&ОК"), Command2 ("&Отмена").

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace orbalis {

/// The notice's text: the beta line, an empty line, the request to report.
QString StartupNoticeText();

class frmMessage : public QDialog {
  Q_OBJECT

 public:
  /// `mainWindow` is shown by "&ОК"; it stays hidden otherwise.
  explicit frmMessage(QWidget* mainWindow);

  /// True until "&ОК" is pressed: closing the notice then ends the workbench.
  bool EndsWorkbench() const { return endsWorkbench_; }

  QPlainTextEdit* txtMessage() const { return txtMessage_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* mainWindow_;
  bool endsWorkbench_ = true;
  QPlainTextEdit* txtMessage_;
  QPushButton* command1_;
  QPushButton* command2_;
};

/// Start-up: shows the notice modally while the main window is hidden. Returns true when the
/// user pressed "&ОК" (the main window is then shown), false when the workbench must end.
bool ShowStartupNotice(QWidget* mainWindow);

}  // namespace orbalis
