#pragma once
// The error dialog "Ошибка!!!": one modal dialog, created once and reused; its memo holds only
// the newest message.

#include <QDialog>

class QPlainTextEdit;

namespace vizor {

/// Where to report, shown under the request to report the error: the project's issue tracker.
inline constexpr const char* kDeveloperContact = "система учёта задач проекта";

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  /// Puts `message` into the memo as its first and only line and shows the dialog modally.
  void ShowError(const QString& message);

  /// The memo's text.
  QString Message() const;

 private:
  QPlainTextEdit* memo1_ = nullptr;
};

}  // namespace vizor
