#pragma once
// `frmOptions`, the settings dialog "Orbalis - Настройка". It shows the main window's settings,
// and ApplyOptions ("&Применить", and "O&K" before closing) copies the controls into them, sorts
// the input slots as the sorting switch asks, writes "Orbalis.dat" and announces optionsApplied
// so that the window enables its start commands (CheckTbrCall) and redraws. "&Отмена" and the
// close box close it without applying; what was applied earlier stays. exec() shows it modal,
// so the main window takes no input while it is open.
//
// Object names: frmOptions, fraDelete, chkDeleteBlock, chkDeleteLine, chkDeleteWatch, fraShowK,
// optShowAlways, optShowNot1, fraLines, chkSortLines, fraBlocks, chkBlocksFill, fraOpenSave,
// chkOpenSave, fraVizor, txtVizor, cmdVizor, fraZel, txtZel, cmdZel, cmdOK, cmdCancel, cmdApply.

#include <QDialog>

#include "orbalis/core/options.h"
#include "orbalis/panels/panel_context.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orbalis {

inline constexpr char kChooseProgramTitle[] = "Выберите запускной файл";
/// The open-file filters of the two program choices: only files of the program's own name.
std::string ZelProgramFilter();
std::string VizorProgramFilter();

class frmOptions : public QDialog {
  Q_OBJECT

 public:
  /// `options` are the main window's settings; `context` gives the scheme (sorting), the
  /// dialogs and the work folder (the settings file and the program choices).
  frmOptions(Options& options, const PanelContext& context, QWidget* parent = nullptr);

  /// Copies the controls into the settings, sorts as the sorting switch asks, writes the
  /// settings file (a failure is reported) and emits optionsApplied.
  void ApplyOptions();

  QCheckBox* chkDeleteBlock() const { return chkDeleteBlock_; }
  QCheckBox* chkDeleteLine() const { return chkDeleteLine_; }
  QCheckBox* chkDeleteWatch() const { return chkDeleteWatch_; }
  QRadioButton* optShowAlways() const { return optShowAlways_; }
  QRadioButton* optShowNot1() const { return optShowNot1_; }
  QCheckBox* chkSortLines() const { return chkSortLines_; }
  QCheckBox* chkBlocksFill() const { return chkBlocksFill_; }
  QCheckBox* chkOpenSave() const { return chkOpenSave_; }
  QLineEdit* txtZel() const { return txtZel_; }
  QLineEdit* txtVizor() const { return txtVizor_; }
  QPushButton* cmdZel() const { return cmdZel_; }
  QPushButton* cmdVizor() const { return cmdVizor_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  QPushButton* cmdApply() const { return cmdApply_; }

 signals:
  /// The settings were applied and saved: CheckTbrCall and RefreshScreen in the main window.
  void optionsApplied();

 private:
  void ShowOptions();
  void ChooseProgram(QLineEdit* field, const std::string& filter);

  Options& options_;
  PanelContext context_;

  QCheckBox* chkDeleteBlock_;
  QCheckBox* chkDeleteLine_;
  QCheckBox* chkDeleteWatch_;
  QRadioButton* optShowAlways_;
  QRadioButton* optShowNot1_;
  QCheckBox* chkSortLines_;
  QCheckBox* chkBlocksFill_;
  QCheckBox* chkOpenSave_;
  QLineEdit* txtVizor_;
  QPushButton* cmdVizor_;
  QLineEdit* txtZel_;
  QPushButton* cmdZel_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;
  QPushButton* cmdApply_;
};

}  // namespace orbalis
