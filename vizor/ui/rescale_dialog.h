#pragma once
// TForm4, the rescale prompt "Переустановка масштаба", asked after a signal has been opened.

#include <QDialog>

class QPushButton;

namespace vizor {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);

  /// Shows the prompt modally with the focus on "&Да", so that Enter means Yes every time;
  /// true for "&Да".
  bool Ask();

 private:
  QPushButton* yes_ = nullptr;
  QPushButton* no_ = nullptr;
};

}  // namespace vizor
