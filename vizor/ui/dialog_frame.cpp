/*
 * Gives dialogs a common look: a fixed-size modal frame with one font, and buttons placed by pixel
 * coordinates that end the dialog.
 */
#include "vizor/ui/dialog_frame.h"

#include <QDialog>
#include <QPushButton>

namespace vizor {

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // Pixels rather than points, so that the text keeps its proportion to the pixel geometry at
  // other screen resolutions.
  font.setPixelSize(11);
  return font;
}

void SetUpFixedDialog(QDialog& dialog, const QString& objectName, const QString& title, int width,
                      int height) {
  dialog.setObjectName(objectName);
  dialog.setWindowTitle(title);
  // Replaces all flags; Qt hides a visible window when they change, so call this before showing
  // the dialog.
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  dialog.setModal(true);
  dialog.setFont(WindowFont());
  dialog.setFixedSize(width, height);
}

QPushButton* AddClosingButton(QDialog& dialog, const QString& text, const QString& objectName,
                              const QRect& geometry, bool accepted, bool isDefault) {
  auto* button = new QPushButton(text, &dialog);
  button->setObjectName(objectName);
  button->setGeometry(geometry);
  button->setDefault(isDefault);
  QObject::connect(button, &QPushButton::clicked, &dialog,
                   accepted ? &QDialog::accept : &QDialog::reject);
  return button;
}

}  // namespace vizor
