/*
 * Lays out the yes/no rescale prompt once and lets Ask() run it repeatedly, resetting the buttons
 * before each showing.
 */
#include "vizor/ui/rescale_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "vizor/store/slot_dialogs.h"
#include "vizor/ui/dialog_frame.h"

namespace vizor {

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("Form4"), QString::fromUtf8(kRescaleCaption), 330, 130);

  auto* label1 = new QLabel(QString::fromUtf8(kRescaleText), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setWordWrap(true);
  label1->setGeometry(12, 10, 306, 72);

  yes_ = AddClosingButton(*this, QString::fromUtf8(kRescaleYes), QStringLiteral("Button1"),
                          QRect(72, 92, 81, 25), true, true);
  no_ = AddClosingButton(*this, QString::fromUtf8(kRescaleNo), QStringLiteral("Button2"),
                         QRect(176, 92, 81, 25), false, false);
}

bool TForm4::Ask() {
  // The dialog is reused: whatever answered last time, the question opens on "&Да" again.
  no_->setDefault(false);
  yes_->setDefault(true);
  // Focus is reset along with the default because a focused auto-default button in a QDialog takes
  // Enter ahead of the default one.
  yes_->setFocus();
  // Escape and the close box reject the dialog, so they count as No.
  return exec() == QDialog::Accepted;
}

}  // namespace vizor
