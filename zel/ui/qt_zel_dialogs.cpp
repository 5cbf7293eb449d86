/*
 * Shows the generator's modal dialogs through Qt and passes finished files to the oscilloscope.
 * Saving and opening share one routine that turns a FileRequest into a configured QFileDialog and
 * its answer into a path or nothing. The file-type and failed-point windows are built once with
 * the object and reused for each question, while message boxes and file dialogs are created per
 * call.
 */
#include "zel/ui/qt_zel_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "signal/file_names.h"
#include "widgets/file_system_paths.h"
#include "widgets/russian_texts.h"
#include "widgets/vizor_link.h"

namespace zel {
namespace {

std::optional<std::string> RunFileDialog(const FileRequest& request, bool save) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                     widgets::DialogFolder(request.folder),
                     QString::fromStdString(signalfile::DialogFilter(request.filter)));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  widgets::ShowFileDetailsInRussian(dialog);
  if (!request.fileName.empty()) {
    const QString name = widgets::PathToQt(request.fileName);
    // The filter of the proposed name's extension ("Текстовый" for NAME.dxt) first: choosing a
    // filter gives the name in the box that filter's extension.
    for (const QString& filter : dialog.nameFilters()) {
      // For NAME.dxt the suffix is dxt, and the first filter containing *.dxt in any letter case
      // wins; without a match the dialog keeps its initial filter.
      const QString suffix = QFileInfo(name).suffix();
      if (!suffix.isEmpty() &&
          filter.contains(QStringLiteral("*.") + suffix, Qt::CaseInsensitive)) {
        dialog.selectNameFilter(filter);
        break;
      }
    }
    // Comes after the filter choice, which could otherwise change the proposed name's extension.
    dialog.selectFile(name);
  }
  if (!request.defaultSuffix.empty())
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
  // Cancelling and an empty selection both give nothing, so the caller cannot tell them apart.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return widgets::PathFromQt(dialog.selectedFiles().front());
}

}  // namespace

QtZelDialogs::QtZelDialogs()
    : fileType_(std::make_unique<frmFileType>()), mistHandle_(std::make_unique<frmMistHandle>()) {}

QtZelDialogs::~QtZelDialogs() = default;

void QtZelDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageCaption),
                  QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
  // Without this Qt guesses the format and could render text that resembles markup instead of
  // showing it literally.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::optional<std::string> QtZelDialogs::SaveFile(const FileRequest& request) {
  return RunFileDialog(request, true);
}

std::optional<std::string> QtZelDialogs::OpenFile(const FileRequest& request) {
  return RunFileDialog(request, false);
}

bool QtZelDialogs::ChooseFileType() { return fileType_->Ask(); }

ErrorChoice QtZelDialogs::AskFailedPoint(const std::string& message) {
  return mistHandle_->Ask(QString::fromStdString(message));
}

}  // namespace zel

namespace zel {

void QtZelDialogs::ShowInOscilloscope(const std::string& path) {
  // The folder as the file system names it: Qt would change a name that is not UTF-8.
  const std::string program = widgets::ProgramFolder() + "/" + kOscilloscopeFileName;
  const std::string message = widgets::ShowInVizor(path, program, widgets::VizorLinkName());
  // An empty string means there is nothing to report.
  if (!message.empty()) ShowMessage(message);
}

}  // namespace zel
