// frmMain's file commands: "Создать новую схему", "Загрузить схему из файла" (also with the file
// named at start) and "Сохранить схему в файле", and the question about unsaved work asked before
// a scheme is dropped, closing the window too.

#include <QCloseEvent>
#include <QScrollBar>

#include "orbalis/panels/calculate_panel.h"
#include "orbalis/ui/main_window.h"

namespace orbalis {

void MainWindow::LoadSchemeFile(const std::string& path) {
  givenScheme_ = path;
  DoCommand(CmdLoadScheme);
  givenScheme_.reset();
}

void MainWindow::NewScheme() {
  ShowTargets(0);
  HidePanel(fraCalculate_);
  Show(editor_.NewScheme());
  SetTitle();
}

void MainWindow::LoadScheme() {
  // A loaded scheme is shown as soon as it is read (ShowChangedScheme), before its messages.
  schemeReplaced_ = false;
  if (givenScheme_) {
    schemeFiles_.LoadSchemeFrom(scheme_, *givenScheme_);
  } else {
    schemeFiles_.LoadScheme(scheme_);
  }
  // The history starts from the scheme as the load left it, its dropped inputs gone.
  if (schemeReplaced_) editor_.ResetHistory();
  SetTitle();
}

void MainWindow::ShowChangedScheme(SchemeChange change) {
  if (change == SchemeChange::Replaced) {
    schemeReplaced_ = true;
    Show(editor_.SchemeReplaced());
    hsbMain_->setValue(0);
  }
  SetTitle();
}

bool MainWindow::SaveScheme() {
  if (scheme_.BlockCount == 0) {
    dialogs_.ShowMessage("Предупреждение", "Схема не составлена. Сохранение не требуется.",
                         MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
  }
  const bool saved = schemeFiles_.SaveScheme(scheme_);
  if (saved) editor_.MarkSaved();
  SetTitle();
  return saved;
}

bool MainWindow::UnsavedWorkKept() {
  switch (editor_.AskToSave()) {
    case SchemeEditor::UnsavedWork::Save:
      return SaveScheme();
    case SchemeEditor::UnsavedWork::Drop:
      return true;
    case SchemeEditor::UnsavedWork::Keep:
      break;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  StopComputing();
  if (UnsavedWorkKept()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace orbalis
