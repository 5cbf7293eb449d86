#include "vizor/ui/qt_window_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "signal/file_names.h"
#include "vizor/store/slot_dialogs.h"
#include "widgets/programs.h"
#include "widgets/russian_texts.h"

namespace vizor {

QtWindowDialogs::QtWindowDialogs()
    : form3_(std::make_unique<TForm3>()),
      form4_(std::make_unique<TForm4>()),
      form5_(std::make_unique<TForm5>()) {}

QtWindowDialogs::~QtWindowDialogs() = default;

void QtWindowDialogs::ShowError(const std::string& message) {
  form3_->ShowError(QString::fromStdString(message));
}

std::optional<std::string> QtWindowDialogs::ChooseSignalFile() {
  QFileDialog dialog(nullptr, QString(), QDir::currentPath(),
                     QString::fromStdString(signalfile::DialogFilter(kOpenFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  widgets::ShowFileDetailsInRussian(dialog);
  dialog.setDefaultSuffix(QString::fromLatin1(kOpenDefaultExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

bool QtWindowDialogs::AskRescale() { return form4_->Ask(); }

void QtWindowDialogs::ShowSignalInfo(const SignalInfoTexts& info) { form5_->ShowInfo(info); }

void QtWindowDialogs::PopUpMenu(QMenu& menu, const QPoint& at) {
  // Right-aligned: the menu's right edge at the point.
  menu.exec(at - QPoint(menu.sizeHint().width(), 0));
}

std::optional<std::string> QtWindowDialogs::ChoosePictureFile() {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(kSavePictureTitle),
                     QDir::currentPath(),
                     QString::fromStdString(signalfile::DialogFilter(kSavePictureFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(QStringLiteral("vizor.png"));
  // A name typed without its ending gets the chosen layout's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     const qsizetype star = filter.lastIndexOf(QStringLiteral("*."));
                     if (star >= 0) dialog.setDefaultSuffix(filter.mid(star + 2, 3));
                   });
  widgets::ShowFileDetailsInRussian(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

void QtWindowDialogs::PrintPicture(const std::function<void(QPrinter&)>& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Осцилограф"));
  QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
  preview.setWindowTitle(QStringLiteral("Печать"));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint](QPrinter* target) { paint(*target); });
  preview.exec();
}

bool QtWindowDialogs::StartProgram(const std::string& program, const std::string& folder) {
  return widgets::StartDetached(program, folder);
}

}  // namespace vizor
