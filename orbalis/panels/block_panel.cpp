/*
 * Shows the properties of one block and writes every change of a field straight into the scheme,
 * with no separate apply step. number_ names the block, and EditedBlock looks it up afresh for
 * each use, so signals that arrive while the number fits no block do nothing. Filling the panel
 * fires the same change signals as typing, so the slots must cope with texts the panel set itself;
 * FieldValue does this for numbers. blockChanged follows each write, while editFinished marks the
 * end of an edit.
 */
#include "orbalis/panels/block_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "orbalis/panels/number_line_edit.h"
#include "orbalis/panels/panel_layout.h"
#include "orbalis/panels/panel_widgets.h"
#include "signal/number_text.h"

namespace orbalis {
namespace {

// Left edges of the coefficient fields in twips, 1440 apart, indexed by slot - 1. Each label
// starts 720 before its field: for slot 2 it covers 1560 to 2250 and the field starts at 2280.
constexpr int kInputLefts[SlotCount] = {840, 2280, 3720, 5160, 6600};

}  // namespace

std::string BlockPanelCaption(int number, int count) {
  return "Блок № " + std::to_string(number) + " из " + std::to_string(count);
}

BlockPanel::BlockPanel(const PanelContext& context, QWidget* parent)
    : PanelFrame(QStringLiteral("Блок № 0"), parent), context_(context) {
  setObjectName(QStringLiteral("fraBlock"));
  UseControlFont(this);
  resize(Twips(9255), Twips(1215));

  AddLabel(this, "lblBlockType", QStringLiteral("Тип :"), 120, 240, 450);
  cmbBlock_ = new QComboBox(this);
  cmbBlock_->setObjectName(QStringLiteral("cmbBlock"));
  cmbBlock_->setEditable(false);
  // The order must follow the BlockType values from 1 up, because FillBlockPanel selects entry
  // type - 1 and TypeChosen converts index + 1 back to a type.
  for (BlockType type : {BlockType::Integrator, BlockType::Invertor, BlockType::Determinator,
                         BlockType::Limitator}) {
    cmbBlock_->addItem(QString::fromStdString(BlockTypeLabel(type)));
  }
  PlaceTwips(cmbBlock_, 600, 240, 1485, 315);

  AddLabel(this, "lblBlockNam", QStringLiteral("Название :"), 2280, 250, 930);
  txtBlockName_ = AddTextField(this, "txtBlockName", 3240, 250, 1095);

  AddLabel(this, "lblInputNU", QStringLiteral("Начальное условие :"), 4560, 250, 1650);
  txtInputNU_ = AddNumberField(this, "txtInputNU", NumberLineEdit::Keys::Signed, 6240, 250, 975);

  lblMin_ = AddLabel(this, "lblMin", QStringLiteral("миним. :"), 7440, 290, 810);
  txtMin_ = AddNumberField(this, "txtMin", NumberLineEdit::Keys::Signed, 8280, 290, 855);
  lblMax_ = AddLabel(this, "lblMax", QStringLiteral("максим. :"), 7440, 770, 810);
  txtMax_ = AddNumberField(this, "txtMax", NumberLineEdit::Keys::Signed, 8280, 770, 855);

  for (int slot = 1; slot <= SlotCount; ++slot) {
    const int left = kInputLefts[slot - 1];
    const std::string labelName = "lblInput" + std::to_string(slot);
    const std::string fieldName = "txtInput" + std::to_string(slot);
    AddLabel(this, labelName.c_str(), QStringLiteral("Вх. %1 : k=").arg(slot), left - 720, 810,
             690);
    NumberLineEdit* field =
        AddNumberField(this, fieldName.c_str(), NumberLineEdit::Keys::Unsigned, left, 810, 615);
    txtInput_[static_cast<std::size_t>(slot - 1)] = field;
    connect(field, &QLineEdit::textChanged, this,
            [this, slot](const QString& text) { CoefficientChanged(slot, text); });
  }
  // Must come after all the fields are created: a line edit added below this loop would never
  // report a finished edit.
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    connect(field, &QLineEdit::editingFinished, this, [this] { emit editFinished(number_); });
  }
  // activated fires only when the user picks an entry, so filling the panel does not count as a
  // finished edit.
  connect(cmbBlock_, &QComboBox::activated, this, [this] { emit editFinished(number_); });

  AddEtchedLine(this, Qt::Horizontal, 120, 645, 7170);
  AddEtchedLine(this, Qt::Vertical, 7320, 240, 885);

  // Connected after the entries are added: the first addItem moves the index from -1 to 0, which
  // would call TypeChosen during construction.
  connect(cmbBlock_, &QComboBox::currentIndexChanged, this, &BlockPanel::TypeChosen);
  connect(txtBlockName_, &QLineEdit::textChanged, this, &BlockPanel::NameChanged);
  connect(txtInputNU_, &QLineEdit::textChanged, this, &BlockPanel::InitialConditionChanged);
  connect(txtMin_, &QLineEdit::textChanged, this, &BlockPanel::MinChanged);
  connect(txtMax_, &QLineEdit::textChanged, this, &BlockPanel::MaxChanged);
}

// The pointer is meant for immediate use only; the number is checked each time because blocks can
// be deleted or the scheme replaced while the panel exists.
Block* BlockPanel::EditedBlock() {
  Scheme& scheme = *context_.scheme;
  if (number_ < 1 || number_ > scheme.BlockCount) return nullptr;
  return &scheme.BlockAt(number_);
}

QString BlockPanel::NumberText(double value) const {
  return QString::fromStdString(signalfile::SystemNumberText(value, context_.decimalSeparator));
}

double BlockPanel::FieldValue(const QString& text, double current) const {
  // A text that is just the rendering of the current value returns that value unparsed, so digits
  // the text does not show are not lost when the panel is filled.
  if (text == NumberText(current)) return current;
  // A number typed beyond the double range keeps the value the field held before, rather than
  // reading as 0: every keystroke writes the block, so that is the last number the text could hold.
  bool beyondRange = false;
  const double value = signalfile::ParseNumber(text.toStdString(), beyondRange);
  return beyondRange ? current : value;
}

void BlockPanel::FillBlockPanel(int number) {
  // Set before any field: each setText below calls a slot that writes to the block number_ names,
  // so the old number would put the new block's values into the previous block.
  number_ = number;
  Block* block = EditedBlock();
  if (block == nullptr) return;
  setTitle(QString::fromStdString(BlockPanelCaption(number, context_.scheme->BlockCount)));
  for (int slot = 1; slot <= SlotCount; ++slot) {
    NumberLineEdit* field = txtInput(slot);
    // Input 0 means nothing feeds this slot; its coefficient is still shown, but greyed and not
    // editable.
    const bool fed = block->GetInputs(slot) != 0;
    field->setEnabled(fed);
    SetFieldBackground(field, fed ? kFieldWhite : ButtonFaceColor());
    field->setText(NumberText(block->GetK(slot)));
  }
  // A type outside the list (a damaged scheme file) shows no entry and is kept as it is.
  const int type = static_cast<int>(block->GetBlockType());
  // Type 4 selects entry 3, while type 7 gives -1, which TypeChosen ignores, so filling does not
  // overwrite an unknown type.
  cmbBlock_->setCurrentIndex(type >= 1 && type <= cmbBlock_->count() ? type - 1 : -1);
  txtBlockName_->setText(QString::fromStdString(block->GetBlockName()));
  // Called directly because the combo box signals only a change of index: going from one limiter
  // to another would otherwise leave the previous bounds on show.
  ShowLimiterFields();
  ShowInitialConditionField();
}

void BlockPanel::ShowLimiterFields() {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  const bool limiter = block->GetBlockType() == BlockType::Limitator;
  // The texts are read from the block before either field is set: setting one field writes
  // its bound back into the block.
  const QString maxText = limiter ? NumberText(block->GetBlockMax()) : QString();
  const QString minText = limiter ? NumberText(block->GetBlockMin()) : QString();
  for (NumberLineEdit* field : {txtMax_, txtMin_}) {
    field->setEnabled(limiter);
    SetFieldBackground(field, limiter ? kFieldWhite : ButtonFaceColor());
  }
  txtMax_->setText(maxText);
  txtMin_->setText(minText);
  lblMax_->setEnabled(limiter);
  lblMin_->setEnabled(limiter);
}

void BlockPanel::ShowInitialConditionField() {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  const bool integrator = block->GetBlockType() == BlockType::Integrator;
  SetFieldBackground(txtInputNU_, integrator ? kFieldWhite : ButtonFaceColor());
  txtInputNU_->setText(integrator ? NumberText(block->GetNU()) : QString());
}

void BlockPanel::TypeChosen(int index) {
  Block* block = EditedBlock();
  if (block == nullptr || index < 0) return;
  block->SetBlockType(static_cast<BlockType>(index + 1));
  emit blockChanged(number_);
  // Both calls read the type back from the block, so they must follow SetBlockType.
  ShowLimiterFields();
  ShowInitialConditionField();
}

void BlockPanel::NameChanged(const QString& text) {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  block->SetBlockName(text.toStdString());
  emit blockChanged(number_);
}

void BlockPanel::CoefficientChanged(int slot, const QString& text) {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  // The stored coefficient is passed along as the value to fall back on, so it has to be read
  // before SetK replaces it.
  block->SetK(slot, FieldValue(text, block->GetK(slot)));
  emit blockChanged(number_);
}

void BlockPanel::InitialConditionChanged(const QString& text) {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  block->SetNU(FieldValue(text, block->GetNU()));
  emit blockChanged(number_);
}

void BlockPanel::MinChanged(const QString& text) {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  block->SetBlockMin(FieldValue(text, block->GetBlockMin()));
  emit blockChanged(number_);
}

// The bounds are not compared here, because a half-typed number can cross them: with a minimum of
// 5, typing 12 passes through 1. SchemeEditor checks them when the selection ends or moves to
// another block.
void BlockPanel::MaxChanged(const QString& text) {
  Block* block = EditedBlock();
  if (block == nullptr) return;
  block->SetBlockMax(FieldValue(text, block->GetBlockMax()));
  emit blockChanged(number_);
}

}  // namespace orbalis
