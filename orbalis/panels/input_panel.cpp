/*
 * Shows one external-input block of the scheme and lets the user rename it or give it another
 * signal file. The panel keeps only the block's number; ShownBlock turns it into the block each
 * time one is needed. FillInputPanel sets the number and then the widgets, whose change handlers
 * write to that block and emit blockChanged. ChangeFile hands the choice of a file to the
 * input-file handler and refills the panel only if the file was changed.
 */
#include "orbalis/panels/input_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "orbalis/panels/block_panel.h"
#include "orbalis/panels/panel_layout.h"
#include "orbalis/panels/panel_widgets.h"
#include "signal/number_text.h"

namespace orbalis {
namespace {

QLineEdit* AddReadOnlyField(QWidget* parent, const char* name, int left, int top, int width) {
  QLineEdit* field = AddTextField(parent, name, left, top, width);
  field->setReadOnly(true);
  return field;
}

}  // namespace

// The input-file handler is held by reference and must outlive the panel.
InputPanel::InputPanel(const PanelContext& context, InputFiles& inputFiles, QWidget* parent)
    : PanelFrame(QString(), parent), context_(context), inputFiles_(inputFiles) {
  setObjectName(QStringLiteral("fraInput"));
  UseControlFont(this);
  resize(Twips(9255), Twips(1215));

  AddLabel(this, "lblInputType", QStringLiteral("Тип :"), 120, 240, 450);
  cmbInput_ = new QComboBox(this);
  cmbInput_->setObjectName(QStringLiteral("cmbInput"));
  cmbInput_->setEditable(false);
  // The first item added becomes current, but the handler is connected later, so this changes no
  // block.
  cmbInput_->addItem(QString::fromStdString(BlockTypeLabel(BlockType::ExternalInput)));
  PlaceTwips(cmbInput_, 600, 240, 1485, 315);

  AddLabel(this, "lblInputFileName", QStringLiteral("Файл :"), 2280, 250, 570);
  txtInputFileName_ = AddReadOnlyField(this, "txtInputFileName", 2880, 250, 3015);
  cmdInputFileName_ = new QPushButton(QStringLiteral("&Изменить"), this);
  cmdInputFileName_->setObjectName(QStringLiteral("cmdInputFileName"));
  cmdInputFileName_->setAutoDefault(false);
  PlaceTwips(cmdInputFileName_, 6000, 250, 975, 300);

  AddLabel(this, "lblInputName", QStringLiteral("Название :"), 120, 810, 885);
  txtInputName_ = AddTextField(this, "txtInputName", 1035, 810, 2220);
  AddLabel(this, "lblInputFn", QStringLiteral("Функция :"), 3360, 810, 930);
  txtInputFn_ = AddReadOnlyField(this, "txtInputFn", 4320, 810, 2655);

  AddLabel(this, "lblTBeg", QStringLiteral("t начальное ="), 7110, 240, 1215);
  txtTBeg_ = AddReadOnlyField(this, "txtTBeg", 8355, 240, 735);
  AddLabel(this, "lblTEnd", QStringLiteral("t конечное ="), 7110, 525, 1215);
  txtTEnd_ = AddReadOnlyField(this, "txtTEnd", 8355, 525, 735);
  AddLabel(this, "lblTDelta", QStringLiteral("шаг t ="), 7110, 795, 1215);
  txtTDelta_ = AddReadOnlyField(this, "txtTDelta", 8355, 795, 735);

  AddEtchedLine(this, Qt::Horizontal, 120, 645, 6900);
  AddEtchedLine(this, Qt::Vertical, 7050, 240, 855);

  // Runs on every keystroke and also when FillInputPanel sets a different name; editingFinished
  // below reports the end of the user's edit.
  connect(txtInputName_, &QLineEdit::textChanged, this, [this](const QString& text) {
    Block* block = ShownBlock();
    if (block == nullptr) return;
    block->SetBlockName(text.toStdString());
    emit blockChanged(number_);
  });
  connect(cmbInput_, &QComboBox::currentIndexChanged, this, [this](int index) {
    Block* block = ShownBlock();
    if (block == nullptr || index < 0) return;
    // The list starts at the enumerator with value 5, so item 0 is stored as type 5.
    // FillInputPanel subtracts the same 5, and the two must change together.
    block->SetBlockType(static_cast<BlockType>(index + 5));
    emit blockChanged(number_);
  });
  connect(cmdInputFileName_, &QPushButton::clicked, this, &InputPanel::ChangeFile);
  connect(txtInputName_, &QLineEdit::editingFinished, this, [this] { emit editFinished(number_); });
  // activated comes only from a choice by the user, unlike currentIndexChanged, which also follows
  // setCurrentIndex.
  connect(cmbInput_, &QComboBox::activated, this, [this] { emit editFinished(number_); });
}

// Numbers run from 1 to BlockCount. The result is null for 0, before the first fill, and for a
// number the scheme no longer reaches, so each caller tests it.
Block* InputPanel::ShownBlock() {
  Scheme& scheme = *context_.scheme;
  if (number_ < 1 || number_ > scheme.BlockCount) return nullptr;
  return &scheme.BlockAt(number_);
}

QString InputPanel::NumberText(double value) const {
  return QString::fromStdString(signalfile::SystemNumberText(value, context_.decimalSeparator));
}

void InputPanel::FillInputPanel(int number) {
  // Set before any widget is touched: the handlers write to the block with this number, and with
  // the old one the new name would land in the previously shown block.
  number_ = number;
  Block* block = ShownBlock();
  if (block == nullptr) return;
  setTitle(QString::fromStdString(BlockPanelCaption(number, context_.scheme->BlockCount)));
  const int index = static_cast<int>(block->GetBlockType()) - 5;
  // Type 5 gives index 0. A type of 3 gives -2, which is outside the list and becomes -1: nothing
  // is selected, and the change handler ignores negative indexes, so the block keeps its type.
  cmbInput_->setCurrentIndex(index >= 0 && index < cmbInput_->count() ? index : -1);
  txtInputName_->setText(QString::fromStdString(block->GetBlockName()));
  txtInputFn_->setText(QString::fromStdString(block->GetInputFn()));
  // The name the scheme stores; its hint the path in use, found by the one lookup of a run.
  txtInputFileName_->setText(QString::fromStdString(block->GetFileName()));
  txtInputFileName_->setToolTip(
      QString::fromStdString(inputFiles_.InputPath(*context_.scheme, *block)));
  txtTBeg_->setText(NumberText(block->GetStartTime()));
  txtTDelta_->setText(NumberText(block->GetFreq()));
  txtTEnd_->setText(NumberText(block->GetEndTime()));
}

void InputPanel::ChangeFile() {
  if (ShownBlock() == nullptr) return;
  // Copied so that the refill and both signals name the block the change began with, even if
  // number_ moves during the call.
  const int number = number_;
  if (inputFiles_.ChangeInputFile(*context_.scheme, number) != InputFiles::ChangeOutcome::Changed) {
    return;
  }
  // Refilled before the signals, so receivers find the panel already showing the new file.
  FillInputPanel(number);
  emit inputFileChanged(number);
  // Emitted explicitly because the refill announces a change only when the name or type shown
  // differs from before.
  emit blockChanged(number);
}

}  // namespace orbalis
