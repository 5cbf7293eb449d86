#pragma once
// `fraInput`: the property panel of a selected external input. It shows the block's signal file
// (the name the scheme stores, with the path in use as its hint), function and time base, renames the block, and "&Изменить" chooses another file for it
// (ChangeInputFile), refilling the panel when the file was taken. Changes go straight into the
// block the panel was filled for (`SelectedBlock`) and are announced with blockChanged.
//
// Object names: fraInput, cmbInput, txtInputFileName, cmdInputFileName, txtInputName, txtInputFn,
// txtTBeg, txtTEnd, txtTDelta, and the labels lblInputType, lblInputFileName, lblInputName,
// lblInputFn, lblTBeg, lblTEnd, lblTDelta.

#include "orbalis/core/input_files.h"
#include "orbalis/panels/panel_context.h"
#include "orbalis/panels/panel_frame.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orbalis {

class InputPanel : public PanelFrame {
  Q_OBJECT

 public:
  /// `inputFiles` is the main window's external-input handler, used by "&Изменить".
  InputPanel(const PanelContext& context, InputFiles& inputFiles, QWidget* parent = nullptr);

  /// Shows block `number` (the new SelectedBlock): caption, type, name, function, file and
  /// time base. The name field's change handler runs as its text is set.
  void FillInputPanel(int number);

  /// The block the panel shows: the one last filled, 0 before any.
  int BlockNumber() const { return number_; }

  QComboBox* cmbInput() const { return cmbInput_; }
  QLineEdit* txtInputFileName() const { return txtInputFileName_; }
  QPushButton* cmdInputFileName() const { return cmdInputFileName_; }
  QLineEdit* txtInputName() const { return txtInputName_; }
  QLineEdit* txtInputFn() const { return txtInputFn_; }
  QLineEdit* txtTBeg() const { return txtTBeg_; }
  QLineEdit* txtTEnd() const { return txtTEnd_; }
  QLineEdit* txtTDelta() const { return txtTDelta_; }

 signals:
  /// A property of block `number` changed (its name, type or file): redraw the canvas with it
  /// framed red.
  void blockChanged(int number);
  /// "&Изменить" took a new file; the run parameters may have been corrected to its times.
  void inputFileChanged(int number);
  /// The name field was left or the type chosen: what the user changed is done.
  void editFinished(int number);

 private:
  Block* ShownBlock();
  void ChangeFile();
  QString NumberText(double value) const;

  PanelContext context_;
  InputFiles& inputFiles_;
  int number_ = 0;

  QComboBox* cmbInput_;
  QLineEdit* txtInputFileName_;
  QPushButton* cmdInputFileName_;
  QLineEdit* txtInputName_;
  QLineEdit* txtInputFn_;
  QLineEdit* txtTBeg_;
  QLineEdit* txtTEnd_;
  QLineEdit* txtTDelta_;
};

}  // namespace orbalis
