#pragma once
// TForm5, the information dialog "Информация о функции": the header of one loaded signal, and
// below it the rows of its statistics in the group "Статистика:" (StatisticsGroup, with
// StatLabel1, StatEdit1, ...), the dialog as tall as they need.

#include <QDialog>
#include <vector>

#include "vizor/store/tfield.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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
  void FillStatistics(const std::vector<std::pair<std::string, std::string>>& rows);

  QLineEdit* edits_[6] = {};
  QLabel* colour_ = nullptr;
  QPushButton* ok_ = nullptr;
  QGroupBox* statistics_ = nullptr;
  std::vector<QLabel*> statLabels_;
  std::vector<QLineEdit*> statEdits_;
};

}  // namespace vizor
