#pragma once
// TForm4, the rescale prompt "Переустановка масштаба", asked after a signal has been opened.

#include <QDialog>

namespace vizor {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);

  /// Shows the prompt modally; true for "&Да".
  bool Ask();
};

}  // namespace vizor
