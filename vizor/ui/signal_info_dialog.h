#pragma once
// TForm5, the information dialog "Информация о функции": the header of one loaded signal.

#include <QDialog>

#include "vizor/store/tfield.h"

class QLabel;
class QLineEdit;

namespace vizor {

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm5(QWidget* parent = nullptr);

  /// Fills the edit boxes and the colour field from `info`.
  void Fill(const SignalInfoTexts& info);
  /// Fill, then show modally until "&OK".
  void ShowInfo(const SignalInfoTexts& info);

 private:
  QLineEdit* edits_[6] = {};
  QLabel* colour_ = nullptr;
};

}  // namespace vizor
