#pragma once
// The error dialog "Ошибка!!!": one modal dialog, created once and reused; its memo holds only
// the newest message.

#include <QDialog>

class QPlainTextEdit;

namespace vizor {

/// The developer's contact shown under the request to report the error.
inline constexpr const char* kDeveloperContact = "tarvis@example.org";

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
