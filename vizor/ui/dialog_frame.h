#pragma once
// What the oscilloscope's windows share: their 11-pixel "MS Sans Serif" font, and the frame of a
// fixed-size modal dialog with a closing button.

#include <QFont>
#include <QRect>
#include <QString>

class QDialog;
class QPushButton;

namespace vizor {

/// The windows' font: "MS Sans Serif" (a sans-serif substitute where it is missing), 11 pixels.
QFont WindowFont();

/// Makes `dialog` a fixed-size modal dialog with a title and a close box, in the windows' font.
void SetUpFixedDialog(QDialog& dialog, const QString& objectName, const QString& title, int width,
                      int height);

/// A push button on `dialog` that closes it with `accepted` (accept or reject).
QPushButton* AddClosingButton(QDialog& dialog, const QString& text, const QString& objectName,
                              const QRect& geometry, bool accepted, bool isDefault);

}  // namespace vizor
