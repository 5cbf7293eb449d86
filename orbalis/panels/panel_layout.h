#pragma once
// Placing the workbench's controls: positions and sizes are given in twips, 15 to a pixel.

#include <QColor>
#include <QRect>
#include <QWidget>

namespace orbalis {

inline constexpr int kTwipsPerPixel = 15;

/// Twips to pixels, rounded to the nearest pixel.
constexpr int Twips(int twips) { return (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel); }

/// A rectangle given in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

/// Puts `widget` at a place given in twips inside its parent.
inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

/// Height of a text field unless a table says otherwise.
inline constexpr int kTextFieldHeight = 285;

/// The background of an editable field, and of a field that is switched off.
inline const QColor kFieldWhite{255, 255, 255};
/// The system button-face colour.
QColor ButtonFaceColor();

/// Sets the background colour of a text field, in every state.
void SetFieldBackground(QWidget* field, const QColor& color);

/// The point size of the workbench's controls (the system's default 8-point font).
inline constexpr int kControlPointSize = 8;
/// Gives `widget` and its children the workbench's control font size.
void UseControlFont(QWidget* widget);

}  // namespace orbalis
