/*
 * Runs the window's modal dialogs and turns each outcome into a plain value, with an empty
 * optional or list standing for a cancelled dialog. The four forms are built once and reused, so
 * each of them sets up its contents again per question, while the file, print, notice and About
 * dialogs live on the stack for a single call. Texts and paths arrive and leave as std::string and
 * are converted to QString at this boundary. Between calls the class itself remembers the folder
 * of the last accepted signal save.
 */
#include "vizor/ui/qt_window_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "signal/file_names.h"
#include "vizor/store/slot_dialogs.h"
#include "vizor/ui/about_dialog.h"
#include "widgets/file_system_paths.h"
#include "widgets/programs.h"
#include "widgets/russian_texts.h"

namespace vizor {

// The forms get no parent widget, so these unique_ptrs alone own them. As they are widgets, the
// QApplication must exist before this runs.
QtWindowDialogs::QtWindowDialogs()
    : form3_(std::make_unique<TForm3>()),
      form4_(std::make_unique<TForm4>()),
      form5_(std::make_unique<TForm5>()),
      slotPair_(std::make_unique<SlotPairDialog>()) {}

QtWindowDialogs::~QtWindowDialogs() = default;

void QtWindowDialogs::ShowError(const std::string& message) {
  form3_->ShowError(QString::fromStdString(message));
}

namespace {

// The open-file dialog of kOpenFilter; its chosen files, none when cancelled.
std::vector<std::string> ChosenSignalFiles(QFileDialog::FileMode mode) {
  QFileDialog dialog(nullptr, QString(), widgets::DialogFolder({}),
                     QString::fromStdString(signalfile::DialogFilter(kOpenFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(mode);
  widgets::ShowFileDetailsInRussian(dialog);
  dialog.setDefaultSuffix(QString::fromLatin1(kOpenDefaultExtension));
  std::vector<std::string> files;
  if (dialog.exec() != QDialog::Accepted) return files;
  // The loop keeps the temporary list from selectedFiles() alive until it ends, so the reference
  // to each name stays valid.
  for (const QString& file : dialog.selectedFiles()) files.push_back(widgets::PathFromQt(file));
  return files;
}

}  // namespace

// ExistingFile mode limits the choice to one file, so the front element is the whole answer.
std::optional<std::string> QtWindowDialogs::ChooseSignalFile() {
  const std::vector<std::string> files = ChosenSignalFiles(QFileDialog::ExistingFile);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::string> QtWindowDialogs::ChooseSignalFiles() {
  return ChosenSignalFiles(QFileDialog::ExistingFiles);
}

bool QtWindowDialogs::AskRescale() { return form4_->Ask(); }

void QtWindowDialogs::ShowSignalInfo(const SignalInfoTexts& info) { form5_->ShowInfo(info); }

void QtWindowDialogs::PopUpMenu(QMenu& menu, const QPoint& at) {
  // Right-aligned: the menu's right edge at the point.
  menu.exec(at - QPoint(menu.sizeHint().width(), 0));
}

std::optional<std::string> QtWindowDialogs::ChoosePictureFile() {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(kSavePictureTitle),
                     widgets::DialogFolder({}),
                     QString::fromStdString(signalfile::DialogFilter(kSavePictureFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // filterSelected comes only when the user changes the file type, so this starting suffix has to
  // match the first entry of kSavePictureFilter.
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(QStringLiteral("vizor.png"));
  // A name typed without its ending gets the chosen layout's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     // Takes the three characters after the last "*.", so "(*.svg)" gives "svg".
                     // An ending of another length would be cut or would pick up the bracket,
                     // which matters when adding a file type. A filter without "*." leaves the
                     // suffix as it was.
                     const qsizetype star = filter.lastIndexOf(QStringLiteral("*."));
                     if (star >= 0) dialog.setDefaultSuffix(filter.mid(star + 2, 3));
                   });
  widgets::ShowFileDetailsInRussian(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return widgets::PathFromQt(dialog.selectedFiles().front());
}

void QtWindowDialogs::PrintPicture(const std::function<void(QPrinter&)>& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Осцилограф"));
  // The preview keeps a pointer to the printer, so the printer is declared first and destroyed
  // last.
  QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
  preview.setWindowTitle(QStringLiteral("Печать"));
  // Capturing `paint` by reference is enough: the signal is handled while exec() runs, and the
  // caller's function outlives this call. The handler may run several times, so `paint` has to
  // draw the whole page on each call.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint](QPrinter* target) { paint(*target); });
  preview.exec();
}

bool QtWindowDialogs::StartProgram(const std::string& program, const std::string& folder) {
  return widgets::StartDetached(program, folder);
}

std::optional<SlotPair> QtWindowDialogs::ChooseSlotPair(const SlotPairQuestion& question) {
  return slotPair_->Choose(question);
}

std::optional<std::string> QtWindowDialogs::ChooseSignalSaveFile(const std::string& proposedName) {
  // saveFolder_ is empty until a first save has been accepted; from then on the dialog is given
  // the folder used last.
  QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(kSaveSignalTitle),
                     widgets::DialogFolder(saveFolder_),
                     QString::fromStdString(signalfile::DialogFilter(kSaveSignalFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("dbn"));
  // A name typed without an extension takes that of the file type chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     // Each save filter holds a single "*." pattern, so the first match is the one
                     // wanted: "(*.csv)" gives "csv". As in the picture's dialog, endings must be
                     // three characters long.
                     const qsizetype star = filter.indexOf(QStringLiteral("*."));
                     if (star >= 0) dialog.setDefaultSuffix(filter.mid(star + 2, 3));
                   });
  dialog.selectFile(widgets::PathToQt(proposedName));
  widgets::ShowFileDetailsInRussian(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().front();
  // Reached only after acceptance, so cancelling keeps the earlier folder. It records where the
  // user pointed, before anything has been written there: "/data/a.dbn" leaves "/data".
  saveFolder_ = widgets::PathFromQt(QFileInfo(chosen).absolutePath());
  return widgets::PathFromQt(chosen);
}

void QtWindowDialogs::ShowNotice(const std::string& message) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                  QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
  box.setObjectName(QStringLiteral("Notice"));
  box.exec();
}

void QtWindowDialogs::ShowAbout() {
  TAboutBox about(QApplication::activeWindow());
  about.exec();
}

}  // namespace vizor
