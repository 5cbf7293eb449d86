#pragma once
// TForm3, the error dialog "Ошибка!!!": one modal dialog, created once and reused; its memo holds
// only the newest message.

#include <QDialog>
#include <QFont>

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

  /// The smallest character height the memo shrinks its text to so that a message shows whole.
  static constexpr int kSmallestMemoPixelSize = 8;

 private:
  /// Sizes the memo's text so that the whole message fits the memo where that is possible.
  void FitMessage();

  QPlainTextEdit* memo1_ = nullptr;
  QFont memoFont_;
};

}  // namespace vizor
