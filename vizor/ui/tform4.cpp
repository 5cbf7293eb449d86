/*
 * Builds a fixed-size yes/no prompt whose buttons end the modal loop through accept() and
 * reject(), which Ask() turns into a bool.
 */
#include "vizor/ui/tform4.h"

#include <QLabel>
#include <QPushButton>

#include "vizor/store/slot_dialogs.h"

namespace vizor {

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QString::fromUtf8(kRescaleCaption));
  // Listing the flags outright replaces the default set, leaving a title bar with a close box and,
  // on Windows, a frame that cannot be resized.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels keeps the text in step with the pixel geometry below, whatever the screen's
  // point scaling.
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(330, 130);

  auto* label1 = new QLabel(QString::fromUtf8(kRescaleText), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setWordWrap(true);
  label1->setGeometry(12, 10, 306, 72);

  auto* yes = new QPushButton(QString::fromUtf8(kRescaleYes), this);
  yes->setObjectName(QStringLiteral("Button1"));
  yes->setGeometry(72, 92, 81, 25);
  yes->setDefault(true);
  connect(yes, &QPushButton::clicked, this, &QDialog::accept);
  auto* no = new QPushButton(QString::fromUtf8(kRescaleNo), this);
  no->setObjectName(QStringLiteral("Button2"));
  no->setGeometry(176, 92, 81, 25);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the Yes button leads to Accepted; No, Escape and the close box all give false.
bool TForm4::Ask() { return exec() == QDialog::Accepted; }

}  // namespace vizor
