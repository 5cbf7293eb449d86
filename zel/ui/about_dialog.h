#pragma once
// `frmAbout`, the generator's About box "О программе", in the style of the workbench's: the
// generator's icon, its name and version, an etched line and an OK button that answers both
// Enter and Esc. exec() shows it modal over the main window.
//
// Object names: frmAbout, imgIcon, lblTitle, lblDescription, lblVersion, linSeparator, cmdOK.

#include <QDialog>

namespace zel {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);
};

}  // namespace zel
