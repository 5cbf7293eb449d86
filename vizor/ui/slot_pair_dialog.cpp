/*
 * Asks for two slots through a pair of combo boxes filled from the same list. Choose() refills the
 * reused dialog, runs it modally and reads the answer through Chosen(). The slot number travels as
 * each item's data, so neither the item's position nor its text matters to the result.
 */
#include "vizor/ui/slot_pair_dialog.h"

#include <QComboBox>
#include <QLabel>

#include "vizor/ui/dialog_frame.h"

namespace vizor {
namespace {

QComboBox* SlotBox(QDialog& dialog, const char* name, int y) {
  auto* box = new QComboBox(&dialog);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(150, y, 220, 22);
  return box;
}

void FillSlots(QComboBox& box, const SlotPairQuestion& question, int chosen) {
  // Removes the previous question's slots, since the dialog is kept between questions.
  box.clear();
  for (const auto& [slot, name] : question.Slots) {
    // The name is inserted last, so a "%1" inside it stays plain text and is not taken for a
    // placeholder.
    box.addItem(QStringLiteral("%1: %2").arg(slot).arg(QString::fromStdString(name)), slot);
    // The item just added is the last one: with slots 1, 3 and 4 and `chosen` 3, the count is then
    // 2 and index 1 is selected. If `chosen` is not in the list, the first item stays current.
    if (slot == chosen) box.setCurrentIndex(box.count() - 1);
  }
}

}  // namespace

SlotPairDialog::SlotPairDialog(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("SlotPairDialog"), QString(), 382, 136);
  labelA_ = new QLabel(this);
  labelA_->setObjectName(QStringLiteral("LabelA"));
  labelA_->setGeometry(12, 15, 134, 16);
  comboA_ = SlotBox(*this, "ComboBoxA", 12);
  labelB_ = new QLabel(this);
  labelB_->setObjectName(QStringLiteral("LabelB"));
  labelB_->setGeometry(12, 45, 134, 16);
  comboB_ = SlotBox(*this, "ComboBoxB", 42);
  // With a buddy set, a mnemonic in the label's text moves the focus to its combo box.
  labelA_->setBuddy(comboA_);
  labelB_->setBuddy(comboB_);
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("LabelResult"));
  result_->setGeometry(12, 74, 358, 16);
  AddClosingButton(*this, QStringLiteral("&OK"), QStringLiteral("ButtonOK"),
                   QRect(108, 100, 81, 25), true, true);
  AddClosingButton(*this, QStringLiteral("Отмена"), QStringLiteral("ButtonCancel"),
                   QRect(200, 100, 81, 25), false, false);
}

void SlotPairDialog::Fill(const SlotPairQuestion& question) {
  setWindowTitle(QString::fromStdString(question.Caption));
  labelA_->setText(QString::fromStdString(question.LabelA));
  labelB_->setText(QString::fromStdString(question.LabelB));
  FillSlots(*comboA_, question, question.DefaultA);
  FillSlots(*comboB_, question, question.DefaultB);
  result_->setText(QStringLiteral("Результат будет помещён в ячейку %1.").arg(question.ResultSlot));
}

SlotPair SlotPairDialog::Chosen() const {
  // With no slots listed, currentData() is invalid and toInt() gives 0. Both boxes may name the
  // same slot.
  return SlotPair{comboA_->currentData().toInt(), comboB_->currentData().toInt()};
}

std::optional<SlotPair> SlotPairDialog::Choose(const SlotPairQuestion& question) {
  Fill(question);
  comboA_->setFocus();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Chosen();
}

}  // namespace vizor
