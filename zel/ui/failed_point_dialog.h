#pragma once
// frmMistHandle, the error window "Обработка ошибок" of a run: a point cannot be evaluated; skip
// it, skip all such points, or stop the generator.

#include <QDialog>

#include "zel/core/generation_run.h"

class QLabel;

namespace zel {

class frmMistHandle : public QDialog {
  Q_OBJECT

 public:
  explicit frmMistHandle(QWidget* parent = nullptr);

  /// Shows `message` in `Mist` and the window modally; the button pressed, or Closed.
  ErrorChoice Ask(const QString& message);
  /// Shows `message` without opening the window.
  void SetMessage(const QString& message);
  ErrorChoice Choice() const { return choice_; }

  void cmdIgnore_Click();
  void cmdIgnoreAll_Click();
  void cmdFinish_Click();

 private:
  QLabel* mist_ = nullptr;
  ErrorChoice choice_ = ErrorChoice::Closed;
};

}  // namespace zel
