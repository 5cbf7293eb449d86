#pragma once
// frmFileType, the file-type dialog "Тип выходного файла": binary or text layout; Enter and Esc
// both confirm.

#include <QDialog>

class QRadioButton;

namespace zel {

class frmFileType : public QDialog {
  Q_OBJECT

 public:
  explicit frmFileType(QWidget* parent = nullptr);

  /// Selects "Двоичный", shows the dialog modally and gives whether "Двоичный" was chosen.
  bool Ask();
  bool IsBinary() const;

  void Form_Load();
  void cmdOk_Click();

 public slots:
  /// Esc and the frame confirm the current choice like "Ok".
  void reject() override;

 private:
  QRadioButton* optBin_ = nullptr;
  QRadioButton* optTxt_ = nullptr;
};

}  // namespace zel
