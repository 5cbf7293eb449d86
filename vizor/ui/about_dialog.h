#pragma once
// TAboutBox, the oscilloscope's About box "О программе", in the manner of the workbench's: the
// program's icon, its name and version, what it is, and an OK button that answers both Enter and
// Esc. The version is the application's (QCoreApplication::applicationVersion).
//
// Object names: AboutBox, ImageIcon, LabelTitle, LabelVersion, LabelAbout, Separator, ButtonOK.

#include <QDialog>

namespace vizor {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace vizor
