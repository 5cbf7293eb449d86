#pragma once
// `fraBlock`: the property panel of a selected integrator, inverter, determinator or limiter.
// Every change is written straight into the block the panel was filled for (`SelectedBlock`),
// also the changes that filling makes, and announced with blockChanged so that the main window
// redraws the canvas with that block framed red (HighlightBlock).
//
// Object names: fraBlock, cmbBlock, txtBlockName, txtInputNU, txtMin, txtMax, txtInput1 ..
// txtInput5 for `txtInput(1)` .. `txtInput(5)`, and the labels lblBlockType, lblBlockNam,
// lblInputNU, lblMin, lblMax, lblInput1 .. lblInput5.

#include <array>

#include "orbalis/panels/panel_context.h"
#include "orbalis/panels/panel_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace orbalis {

class NumberLineEdit;

/// "Блок № " + number + " из " + count: the caption of the block and input panels.
std::string BlockPanelCaption(int number, int count);

class BlockPanel : public PanelFrame {
  Q_OBJECT

 public:
  explicit BlockPanel(const PanelContext& context, QWidget* parent = nullptr);

  /// Shows block `number` (the new SelectedBlock): caption, coefficients, type, name, then the
  /// type-dependent fields. Each field's change handler runs as its text is set.
  void FillBlockPanel(int number);
  /// Limits enabled, white and filled for a limiter; otherwise disabled, button-face, empty.
  void ShowLimiterFields();
  /// The initial condition white and filled for an integrator; otherwise button-face, empty.
  void ShowInitialConditionField();

  /// The block the panel edits: the one last filled, 0 before any.
  int BlockNumber() const { return number_; }

  QComboBox* cmbBlock() const { return cmbBlock_; }
  QLineEdit* txtBlockName() const { return txtBlockName_; }
  NumberLineEdit* txtInputNU() const { return txtInputNU_; }
  NumberLineEdit* txtMin() const { return txtMin_; }
  NumberLineEdit* txtMax() const { return txtMax_; }
  /// `txtInput(k)` for slot k = 1..5.
  NumberLineEdit* txtInput(int slot) const { return txtInput_[static_cast<std::size_t>(slot - 1)]; }
  QLabel* lblMin() const { return lblMin_; }
  QLabel* lblMax() const { return lblMax_; }

 signals:
  /// A property of block `number` changed: redraw the canvas with it framed red.
  void blockChanged(int number);
  /// A field of block `number` was left or its type chosen: what the user changed is done.
  void editFinished(int number);

 private:
  Block* EditedBlock();
  void TypeChosen(int index);
  void NameChanged(const QString& text);
  void CoefficientChanged(int slot, const QString& text);
  void InitialConditionChanged(const QString& text);
  void MinChanged(const QString& text);
  void MaxChanged(const QString& text);
  /// The number a field's text stands for. A text that is exactly the display of `current`
  /// keeps `current` unrounded, so showing a block never alters its values.
  double FieldValue(const QString& text, double current) const;
  QString NumberText(double value) const;

  PanelContext context_;
  int number_ = 0;

  QComboBox* cmbBlock_;
  QLineEdit* txtBlockName_;
  NumberLineEdit* txtInputNU_;
  NumberLineEdit* txtMin_;
  NumberLineEdit* txtMax_;
  std::array<NumberLineEdit*, SlotCount> txtInput_{};
  QLabel* lblMin_;
  QLabel* lblMax_;
};

}  // namespace orbalis
