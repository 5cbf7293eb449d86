/*
 * Shows modal boxes and file dialogs and turns their results into the workbench's own answers.
 * Both kinds follow one path: set up the dialog, disable the main window through
 * DisabledWhileModal, enable the dialog itself again, run exec, and let the guard end before the
 * result is read. OpenFile and SaveFile differ only in the flag they give RunFileDialog.
 */
#include "orbalis/ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "signal/file_names.h"
#include "widgets/file_system_paths.h"
#include "widgets/russian_texts.h"

namespace orbalis {

// The earlier state is remembered so that guards can nest: an inner one finds the window already
// disabled and leaves it so, and only the outer one enables it.
DisabledWhileModal::DisabledWhileModal(QWidget* window) : window_(window) {
  if (window_) {
    wasEnabled_ = window_->isEnabled();
    window_->setEnabled(false);
  }
}

// window_ is a QPointer, so it reads as null if the window was destroyed while the dialog ran.
DisabledWhileModal::~DisabledWhileModal() {
  if (window_ && wasEnabled_) window_->setEnabled(true);
}

MessageAnswer QtDialogs::ShowMessage(const std::string& caption, const std::string& text,
                                     MessageIcon icon, MessageButtons buttons) {
  QMessageBox box(window_);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  switch (icon) {
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      // The Esc key and the title bar's close button then give Cancel rather than No.
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  int result = 0;
  {
    // The box is a child of the window and is disabled along with it, so it has to be enabled
    // after the guard is made. The guard ends with this block, before the answer is worked out.
    DisabledWhileModal disabled(window_);
    box.setEnabled(true);
    result = box.exec();
  }
  switch (result) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    // Cancel and a box closed without a known button both go on to the rules below, which depend
    // on the button set.
    default:
      break;
  }
  // Closing the box without a button counts as its negative answer; with a Cancel button, as
  // Cancel, which loses nothing.
  if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return MessageAnswer::Cancel;
}

std::string QtDialogs::RunFileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(window_, QString::fromStdString(request.title),
                     widgets::DialogFolder(request.folder));
  dialog.setNameFilter(QString::fromStdString(signalfile::DialogFilter(request.filter)));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // ExistingFile refuses a name that is not there; AnyFile accepts a new one.
  dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Overwriting is asked by the workbench itself, in its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setOption(QFileDialog::ReadOnly, false);
  widgets::ShowFileDetailsInRussian(dialog);
  if (save) {
    // A name typed without an ending gets the one of the file type chosen.
    auto ending = [](const QString& filter) {
      // Takes the letters and digits after the first "*.": "Text (*.txt *.csv)" gives "txt". "All
      // (*.*)" gives an empty string, as does a filter without "*.", and then no ending is added.
      const qsizetype star = filter.indexOf(QStringLiteral("*."));
      if (star < 0) return QString();
      qsizetype end = star + 2;
      while (end < filter.size() && filter.at(end).isLetterOrNumber()) ++end;
      return filter.mid(star + 2, end - star - 2);
    };
    // filterSelected reports only later choices, so the filter selected at the start is handled
    // here, after setNameFilter has set it.
    dialog.setDefaultSuffix(ending(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, ending](const QString& filter) { dialog.setDefaultSuffix(ending(filter)); });
  }
  if (!request.fileName.empty()) {
    dialog.selectFile(widgets::PathToQt(request.fileName));
  }
  int result = 0;
  {
    DisabledWhileModal disabled(window_);
    dialog.setEnabled(true);
    result = dialog.exec();
  }
  // An empty string tells the caller that no file was chosen.
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return widgets::PathFromQt(dialog.selectedFiles().front());
}

std::string QtDialogs::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::string QtDialogs::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

}  // namespace orbalis
