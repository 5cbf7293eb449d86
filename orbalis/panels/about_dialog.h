#pragma once
// `frmAbout`, the About box "О программе": the workbench's icon, title and version, a "made in
// Russia" picture and an OK button that answers both Enter and Esc. exec() shows it modal, so
// the main window takes no input until it is closed by the button or its close box.
//
// Object names: frmAbout, imgIcon, lblTitle, lblVersion, imgMadeIn, linSeparator, cmdOK.

#include <QDialog>

class QPushButton;

namespace orbalis {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  QPushButton* cmdOK_;
};

}  // namespace orbalis
