#pragma once
// The scheme canvas's drawing: the row of block glyphs with their names, values, coefficients and
// watch marks, the routed connection lines, the calculation mode's time label and the frames that
// show the mode and the selection. Everything is in twips on a DrawSurface.

#include <string>
#include <string_view>

#include "orbalis/canvas/draw_surface.h"
#include "orbalis/core/scheme.h"

namespace orbalis {

inline constexpr int kCellWidth = 2160;
inline constexpr int kGlyphLeft = 1275;
inline constexpr int kGlyphTop = 420;
inline constexpr int kGlyphWidth = 720;
inline constexpr int kGlyphHeight = 1440;
inline constexpr int kCanvasFontSize = 8;
inline constexpr int kDeterminatorFontSize = 12;
/// WorkMode of the calculation mode: values show CurState and the time label is drawn.
inline constexpr int kCalculationMode = 18;
/// Shown for a block value that is no number (an infinity or a NaN after leaving the range).
inline constexpr char kOutOfRangeMark[] = "вне диапазона";

/// What the drawing depends on besides the scheme.
struct CanvasView {
  int WorkMode = 0;
  /// Values show CurState and the time label is drawn in any mode, as in the calculation mode
  /// (the result of a repeated run).
  bool RunValues = false;
  double CurrentTime = 0.0;
  double VisibleLeft = 0.0;  ///< the scroll bar's value: the scheme x at the canvas's left edge
  bool MakeBlocksFill = true;
  bool KShowAlways = false;
  char DecimalSeparator = ',';
  Rgb Foreground = kBlack;        ///< the system window-text colour
  Rgb Background{240, 240, 240};  ///< the system button-face colour
};

/// Left edge of block n's glyph: 2160·n − 885.
constexpr double GlyphX(int n) { return 2160.0 * n - 885.0; }

/// Width in twips the scheme needs with `extra` free cells after its last block.
constexpr int ScrollExtent(int blockCount, int extra) {
  return (blockCount + extra) * kCellWidth + 855;
}

/// Cuts a text wider than `limit`: drops characters until it fits, then one more, and appends
/// "...". A text that fits comes back unchanged.
std::string ShortenText(DrawSurface& surface, std::string_view text, double limit, int pointSize);

/// Clears the canvas and draws the whole scheme.
void RefreshScreen(DrawSurface& surface, const Scheme& scheme, const CanvasView& view);

/// One block's glyph at the cell of its Position.
void ShowBlock(DrawSurface& surface, const Block& block, const CanvasView& view);

/// Every connection, with its buses, channels, risers and junction dots.
void DrawLines(DrawSurface& surface, const Scheme& scheme, const CanvasView& view);

/// The dashed frame around cell n (the selection and the first end of a connection).
void DrawBlockFrame(DrawSurface& surface, int n, Rgb color);

/// The dotted frames around cells 1..cellCount (the candidates of a mode).
void DrawCellFrames(DrawSurface& surface, int cellCount, Rgb color);

}  // namespace orbalis
