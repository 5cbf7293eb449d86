/*
 * Asks for the layout of the output file with two radio buttons and answers true for the binary
 * one. Ask() selects the binary button again, runs the dialog modally and reads the buttons
 * afterwards; there is no way to cancel, since closing leads to accept() too.
 */
#include "zel/ui/file_type_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace zel {

frmFileType::frmFileType(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFileType"));
  setWindowTitle(QStringLiteral("Тип выходного файла"));
  // No system menu: a title bar without buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFixedSize(220, 120);

  auto* frame = new QGroupBox(QStringLiteral("Выходной файл"), this);
  frame->setObjectName(QStringLiteral("fraFile"));
  frame->setGeometry(10, 8, 200, 70);
  // Both buttons share the group box as parent, which makes them exclusive: checking one unchecks
  // the other.
  optBin_ = new QRadioButton(QStringLiteral("Двоичный"), frame);
  optBin_->setObjectName(QStringLiteral("optBin"));
  optBin_->setGeometry(12, 20, 180, 20);
  optTxt_ = new QRadioButton(QStringLiteral("Текстовый"), frame);
  optTxt_->setObjectName(QStringLiteral("optTxt"));
  optTxt_->setGeometry(12, 44, 180, 20);

  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("cmdOk"));
  ok->setGeometry(70, 86, 80, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &frmFileType::cmdOk_Click);
  Form_Load();
}

void frmFileType::Form_Load() { optBin_->setChecked(true); }

bool frmFileType::IsBinary() const { return optBin_->isChecked(); }

void frmFileType::cmdOk_Click() { accept(); }

// QDialog calls this for Esc and when the window is closed, so the selection made so far stands as
// the answer.
void frmFileType::reject() { accept(); }

bool frmFileType::Ask() {
  // The previous answer is not carried over; each question starts from the binary layout.
  Form_Load();
  exec();
  return IsBinary();
}

}  // namespace zel
