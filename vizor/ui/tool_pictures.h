#pragma once
// The pictures of the oscilloscope window, drawn in code: the ten tool buttons (a normal and a
// disabled state each), the two 9 x 9 legend glyphs and the error dialog's picture.

#include <QIcon>
#include <QPixmap>

namespace vizor {

enum class ToolPicture {
  ZoomIn,    ///< SpeedButton1: magnifier with a plus
  ZoomOut,   ///< SpeedButton2: magnifier with a minus
  Restore,   ///< SpeedButton3: "1:1"
  RectZoom,  ///< SpeedButton4: dotted frame with a magnifier
  Cancel,    ///< SpeedButton5: a red cross
  Up,        ///< SpeedButton6
  Left,      ///< SpeedButton7
  Down,      ///< SpeedButton8
  Right,     ///< SpeedButton9
  Centre,    ///< SpeedButton11: cross hairs
};

/// The button picture in its two states (QIcon::Normal and QIcon::Disabled), 19 x 19 pixels.
QIcon ToolIcon(ToolPicture picture);

/// The loaded-slot glyph: a black triangle pointing left on a transparent background.
QPixmap LoadedSlotGlyph();
/// The free-slot glyph: empty.
QPixmap FreeSlotGlyph();

/// The error dialog's picture, 152 x 227, 24-bit colour.
QPixmap ErrorPicture();

}  // namespace vizor
