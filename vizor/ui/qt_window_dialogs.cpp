#include "vizor/ui/qt_window_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QStringList>

#include "vizor/store/slot_dialogs.h"

namespace vizor {

QString QtFilter(const char* filter) {
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns = patterns.simplified();
    const QString description = parts[i].trimmed();
    if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
      entries << description;
    else
      entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

QtWindowDialogs::QtWindowDialogs()
    : form3_(std::make_unique<TForm3>()),
      form4_(std::make_unique<TForm4>()),
      form5_(std::make_unique<TForm5>()) {}

QtWindowDialogs::~QtWindowDialogs() = default;

void QtWindowDialogs::ShowError(const std::string& message) {
  form3_->ShowError(QString::fromStdString(message));
}

std::optional<std::string> QtWindowDialogs::ChooseSignalFile() {
  QFileDialog dialog(nullptr, QString(), QDir::currentPath(), QtFilter(kOpenFilter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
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

}  // namespace vizor
