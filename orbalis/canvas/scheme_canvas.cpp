/*
 * Paints a scheme as a row of block glyphs joined by wires. RefreshScreen clears the surface and
 * paints in layers: the blocks with their labels, then the wires, and last the time label, so what
 * comes later covers what came before. Nothing is kept between calls: positions follow from GlyphX
 * and SlotY, and texts are fitted by measuring them on the surface. The two frame functions add to
 * a picture that is already painted, so they belong after RefreshScreen, whose clearing would wipe
 * them out.
 */
#include "orbalis/canvas/scheme_canvas.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "signal/cp1251.h"
#include "signal/number_text.h"

namespace orbalis {
namespace {

constexpr double kOutputY = 1140.0;
constexpr double kDotRadius = 45.0;

// The height of input slot k; y grows downwards, so higher slots lie lower. Slot 3 gives 420 + 720
// = 1140, which equals kOutputY, and the slot comparisons in DrawLines depend on that.
double SlotY(int k) { return 420.0 + 240.0 * k; }

/// A number on the canvas; one that is no number at all shows as the out-of-range mark.
std::string NumberOf(double value, const CanvasView& view) {
  if (!std::isfinite(value)) return kOutOfRangeMark;
  return signalfile::SystemNumberText(value, view.DecimalSeparator);
}

/// A block's value during a run, in single precision like the signal files; a value beyond
/// that range in double precision, and one that is no number at all as the out-of-range mark.
std::string BlockValueText(double value, const CanvasView& view) {
  // Tested before the cast, because converting a finite double beyond float's range is undefined
  // behaviour. For example, 1e39 is finite but too large for a float, so NumberOf formats it in
  // double precision.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return NumberOf(value, view);
  return signalfile::SystemNumberTextSingle(static_cast<float>(value), view.DecimalSeparator);
}

/// Text and box positions are whole twips; halves go to the even neighbour.
double WholeTwips(double value) { return std::nearbyint(value); }

void DrawLine(DrawSurface& s, double x1, double y1, double x2, double y2, const CanvasView& v) {
  s.Line(x1, y1, x2, y2, v.Foreground, LineStyle::Solid);
}

/// A junction: a circle of radius 45 filled black, outlined in the foreground colour.
void DrawDot(DrawSurface& s, double x, double y, const CanvasView& v) {
  s.Circle(x, y, kDotRadius, v.Foreground, kBlack);
}

void DrawText(DrawSurface& s, double x, double y, const std::string& text, const CanvasView& v,
              int pointSize = kCanvasFontSize) {
  s.Text(x, y, text, pointSize, v.Foreground);
}

/// With MakeBlocksFill, a white box with a foreground border 45 twips around the text.
void DrawLabelBox(DrawSurface& s, const std::string& text, double x, double y,
                  const CanvasView& v) {
  // The box is filled, so callers draw it before the text; the other way round it would cover the
  // text.
  if (!v.MakeBlocksFill) return;
  const double w = std::floor(s.TextWidth(text, kCanvasFontSize));
  const double h = std::floor(s.TextHeight(text, kCanvasFontSize));
  s.Box(x - 45, y - 45, x + w + 45, y + h + 45, v.Foreground, LineStyle::Solid, kWhite);
}

void DrawTriangle(DrawSurface& s, double x0, const CanvasView& v) {
  DrawLine(s, x0, 420, x0 + 720, 1140, v);
  DrawLine(s, x0 + 720, 1140, x0, 1860, v);
  DrawLine(s, x0, 1860, x0, 420, v);
  if (!v.MakeBlocksFill) return;
  // The fill is a row of vertical strokes 15 twips apart, one pixel at 96 dpi. The edges slope one
  // to one, so the stroke at d = 360 runs from 795 to 1500.
  for (int d = 15; d <= 705; d += 15) {
    s.Line(x0 + d, 435 + d, x0 + d, 1860 - d, kWhite, LineStyle::Solid);
  }
}

void DrawIntegrator(DrawSurface& s, double x0, const CanvasView& v) {
  if (v.MakeBlocksFill) {
    for (int dx = 15; dx <= 225; dx += 15) {
      s.Line(x0 + dx, 435, x0 + dx, 1860, kWhite, LineStyle::Solid);
    }
    // The slanted edges move 720 twips vertically over 480 horizontally, hence the factor 1.5: at
    // d = 240 the stroke runs from 795 to 1500. The outline follows the fill and so stays on top.
    for (int d = 15; d <= 465; d += 15) {
      const double x = x0 + 240 + d;
      s.Line(x, 435 + 1.5 * d, x, 1860 - 1.5 * d, kWhite, LineStyle::Solid);
    }
  }
  DrawLine(s, x0 + 240, 420, x0, 420, v);
  DrawLine(s, x0, 420, x0, 1860, v);
  DrawLine(s, x0, 1860, x0 + 240, 1860, v);
  DrawLine(s, x0 + 240, 1860, x0 + 240, 420, v);
  DrawLine(s, x0 + 240, 420, x0 + 720, 1140, v);
  DrawLine(s, x0 + 720, 1140, x0 + 240, 1860, v);
}

/// A limiter's bound, centred vertically on `centre` inside the brackets.
void DrawBound(DrawSurface& s, double x0, double value, double centre, const CanvasView& v) {
  std::string text = NumberOf(value, v);
  const double w = s.TextWidth(text, kCanvasFontSize);
  // Text up to 450 wide is centred in the 420 twips from x0 + 45, so a width of 300 starts at x0 +
  // 105. Wider text starts at x0 + 45 and is shortened only above 480.
  const double x = w > 450 ? x0 + 45 : x0 + 45 + (420 - w) / 2;
  const double y = centre - s.TextHeight(text, kCanvasFontSize) / 2;
  if (w > 480) text = ShortenText(s, text, 480, kCanvasFontSize);
  DrawText(s, x, y, text, v);
}

void DrawLimitator(DrawSurface& s, const Block& block, double x0, const CanvasView& v) {
  DrawTriangle(s, x0, v);
  DrawLine(s, x0 + 90, 930, x0 + 30, 930, v);
  DrawLine(s, x0 + 30, 930, x0 + 30, 1350, v);
  DrawLine(s, x0 + 30, 1350, x0 + 90, 1350, v);
  DrawLine(s, x0 + 420, 930, x0 + 480, 930, v);
  DrawLine(s, x0 + 480, 930, x0 + 480, 1350, v);
  DrawLine(s, x0 + 480, 1350, x0 + 420, 1350, v);
  DrawBound(s, x0, block.GetBlockMax(), 1035, v);
  DrawBound(s, x0, block.GetBlockMin(), 1260, v);
}

void DrawBlockName(DrawSurface& s, const Block& block, double x0, const CanvasView& v) {
  std::string text = block.GetBlockName();
  if (text.empty()) return;
  const double w = s.TextWidth(text, kCanvasFontSize);
  double x = x0 + 45;
  // A name wider than 750 moves left by half its excess: a width of 1000 starts at x0 - 80. At
  // 1230 the shift reaches x0 - 195, where shortened names start too, so there is no jump between
  // the cases.
  if (w > 1230) {
    x = x0 - 195;
    text = ShortenText(s, text, 1230, kCanvasFontSize);
  } else if (w > 750) {
    x = x0 + 45 - std::floor((w - 750) / 2);
  }
  x = WholeTwips(x);
  const double y = 120;
  DrawLabelBox(s, text, x, y, v);
  DrawText(s, x, y, text, v);
}

void DrawBlockValue(DrawSurface& s, const Block& block, double x0, const CanvasView& v) {
  std::string text;
  if (v.WorkMode == kCalculationMode || v.RunValues) {
    text = BlockValueText(block.GetCurState(), v);
  } else {
    if (block.GetBlockType() != BlockType::Integrator) return;
    text = NumberOf(block.GetNU(), v);
  }
  const double y = 1950;
  double x = x0 + 45;
  const double w = s.TextWidth(text, kCanvasFontSize);
  if (w > 720) {
    // The shift to the left grows in steps of 120 up to 600, so a value changing during a run
    // doesn't move with each small change in width. A width of 900 gives i = 240 and starts at x0
    // - 195.
    int i = 0;
    while (w > 720 + i && i < 600) i += 120;
    x = x0 + 45 - i;
    if (w > 1320 && i == 600) text = ShortenText(s, text, 1320, kCanvasFontSize);
  }
  x = WholeTwips(x);
  DrawLabelBox(s, text, x, y, v);
  DrawText(s, x, y, text, v);
}

void DrawCoefficient(DrawSurface& s, const Block& block, double x0, int k, const CanvasView& v) {
  std::string text = NumberOf(block.GetK(k), v);
  const double y = 190 + 240.0 * k;
  const double w = s.TextWidth(text, kCanvasFontSize);
  if (w > 640) {
    DrawText(s, x0 - 700, y, ShortenText(s, text, 640, kCanvasFontSize), v);
  } else {
    // Right-aligned, so a coefficient that fits ends at x0 - 60 whatever its width.
    DrawText(s, x0 - 700 + 640 - w, y, text, v);
  }
}

/// The watch: a yellow dot on the output, a leader up and to the right, and a yellow circle
/// with the watch number in black.
void DrawWatchMark(DrawSurface& s, const Block& block, double x0, const CanvasView& v) {
  s.Circle(x0 + 720, 1140, 45, kYellow, kYellow);
  s.Line(x0 + 720, 1140, x0 + 720, 540, kYellow, LineStyle::Solid);
  s.Line(x0 + 720, 540, x0 + 1260, 360, kYellow, LineStyle::Solid);
  s.Circle(x0 + 1440, 300, 180, kYellow, std::nullopt);
  const std::string text = NumberOf(block.GetWatchNum(), v);
  const double x = x0 + 1440 - s.TextWidth(text, kCanvasFontSize) / 2 - 20;
  const double y = 300 - s.TextHeight(text, kCanvasFontSize) / 2 + 10;
  s.Text(x, y, text, kCanvasFontSize, kBlack);
}

void DrawTimeLabel(DrawSurface& s, const CanvasView& v) {
  const std::string text = "t=" + NumberOf(v.CurrentTime, v);
  // Measured from the visible left edge, not the scheme's, so the label stays in view when the
  // canvas is scrolled.
  const double x = v.VisibleLeft + 180;
  const double y = 120;
  const double w = std::floor(s.TextWidth(text, kCanvasFontSize));
  const double h = std::floor(s.TextHeight(text, kCanvasFontSize));
  s.Box(x - 45, y - 45, x + w + 45, y + h + 45, v.Foreground, LineStyle::Solid,
        v.MakeBlocksFill ? kWhite : v.Background);
  DrawText(s, x, y, text, v);
}

void DrawFrame(DrawSurface& s, int n, Rgb color, LineStyle style) {
  const double x0 = GlyphX(n);
  s.Box(x0 - 15, 405, x0 + 735, 1875, color, style, std::nullopt);
}

}  // namespace

std::string ShortenText(DrawSurface& surface, std::string_view text, double limit, int pointSize) {
  std::string result(text);
  if (surface.TextWidth(result, pointSize) <= limit) return result;
  std::size_t count = signalfile::CharCount(result);
  // Each pass cuts the original text again, one character shorter, until it fits. One more
  // character is then dropped to make room for the dots: if seven fit, six and "..." are returned.
  // When none fits, only the dots remain.
  while (count > 0 && surface.TextWidth(result, pointSize) > limit) {
    --count;
    result = std::string(signalfile::LeftChars(text, count));
  }
  if (count > 0) --count;
  return std::string(signalfile::LeftChars(text, count)) + "...";
}

void ShowBlock(DrawSurface& s, const Block& block, const CanvasView& v) {
  // The glyph is placed by the block's own position, while RefreshScreen places the labels by
  // index; the two must agree for the labels to sit on their block.
  const double x0 = GlyphX(block.GetPosition());
  const BlockType type = block.GetBlockType();
  if (type != BlockType::ExternalInput) {
    for (int k = 1; k <= SlotCount; ++k) DrawLine(s, x0 - 45, SlotY(k), x0, SlotY(k), v);
  }
  DrawLine(s, x0 + 720, 1140, x0 + 765, 1140, v);
  switch (type) {
    case BlockType::Integrator:
      DrawIntegrator(s, x0, v);
      break;
    case BlockType::Invertor:
      DrawTriangle(s, x0, v);
      break;
    case BlockType::Determinator: {
      DrawTriangle(s, x0, v);
      const double h = s.TextHeight("det", kDeterminatorFontSize);
      DrawText(s, x0 + 120, 420 + (1440 - h) / 2, "det", v, kDeterminatorFontSize);
      break;
    }
    case BlockType::Limitator:
      DrawLimitator(s, block, x0, v);
      break;
    case BlockType::ExternalInput:
      s.Circle(x0 + 360, 1140, 90, v.Foreground,
               v.MakeBlocksFill ? std::optional<Rgb>(kWhite) : std::nullopt);
      DrawLine(s, x0 + 450, 1140, x0 + 720, 1140, v);
      break;
  }
}

// Draws the wires source by source. Each source j has a vertical trunk at bx, to the right of its
// output. The next block is wired straight from the trunk; other targets, including j itself, are
// reached over a horizontal line at yc and a riser per target. Each source has its own yc, 2220
// for block 1 and 2310 for block 2, so these lines don't coincide.
void DrawLines(DrawSurface& s, const Scheme& scheme, const CanvasView& v) {
  const int count = scheme.BlockCount;
  // Sources outside 1..BlockCount (possible only in a damaged file) are not drawn.
  auto feeds = [&](int target, int k, int source) {
    return scheme.BlockAt(target).GetInputs(k) == source;
  };
  std::array<bool, MaxBlocks + 2> toNext{};
  std::array<bool, MaxBlocks + 2> toOther{};
  for (int m = 1; m <= count; ++m) {
    for (int k = 1; k <= SlotCount; ++k) {
      const int source = scheme.BlockAt(m).GetInputs(k);
      if (source < 1 || source > count) continue;
      if (source == m - 1) {
        toNext[source] = true;
      } else {
        toOther[source] = true;
      }
    }
  }

  for (int j = 1; j <= count; ++j) {
    const double bx = 2160.0 * j - 45;
    const double yc = 2130.0 + 90.0 * j;
    if (toNext[j] || toOther[j]) DrawLine(s, 2160.0 * j - 165, kOutputY, bx, kOutputY, v);

    // Set only from an existing block m = j + 1, so reading block j + 1 here stays within
    // BlockCount.
    if (toNext[j]) {
      int first = 0;
      int last = 0;
      for (int k = 1; k <= SlotCount; ++k) {
        if (!feeds(j + 1, k, j)) continue;
        DrawLine(s, bx, SlotY(k), GlyphX(j + 1), SlotY(k), v);
        if (first == 0) first = k;
        last = k;
      }
      if (first <= 3 && last >= 3 && first < last) DrawDot(s, bx, kOutputY, v);
      for (int k = 1; k <= SlotCount; ++k) {
        if (!feeds(j + 1, k, j)) continue;
        // Dots mark branches, not corners. The slot farthest from the output on either side is
        // where the trunk turns, so it gets none: slots 4 and 5 give a dot at 4, slots 1 and 2 a
        // dot at 2.
        const bool dot = (first >= 4 && k != last) || (first <= 3 && last <= 2 && k != first) ||
                         (first <= 3 && last >= 3 && k != first && k != last);
        if (dot) DrawDot(s, bx, SlotY(k), v);
      }
      // Without other targets the trunk spans just the used slots and the output height: slots 2
      // and 4 give 900 to 1380.
      if (!toOther[j]) {
        if (first >= 3) {
          DrawLine(s, bx, kOutputY, bx, SlotY(last), v);
        } else if (last >= 4) {
          DrawLine(s, bx, SlotY(first), bx, SlotY(last), v);
        } else {
          DrawLine(s, bx, kOutputY, bx, SlotY(first), v);
        }
      } else {
        DrawLine(s, bx, first <= 2 ? SlotY(first) : kOutputY, bx, yc, v);
        // The trunk goes on down to yc, so its lowest branch is a junction too, which the loop
        // above left out.
        DrawDot(s, bx, last >= 4 ? SlotY(last) : kOutputY, v);
      }
    }

    if (toOther[j]) {
      if (!toNext[j]) DrawLine(s, bx, kOutputY, bx, yc, v);
      int first2 = 0;
      int last2 = 0;
      std::array<double, MaxBlocks + 1> riser{};
      std::array<bool, MaxBlocks + 1> isTarget{};
      for (int i = 1; i <= count; ++i) {
        if (i == j + 1) continue;
        int c = 0;
        for (int k = 1; k <= SlotCount; ++k) {
          if (!feeds(i, k, j)) continue;
          if (c == 0) {
            c = k;
            if (first2 == 0) first2 = i;
            last2 = i;
            // The riser's place depends on the first slot fed. A slot has one source, so two
            // sources feeding the same block get different risers, 120 twips or more apart.
            riser[i] = 2160.0 * i - 2205 + 120.0 * k;
            isTarget[i] = true;
            DrawLine(s, riser[i], yc, riser[i], SlotY(k), v);
            DrawLine(s, riser[i], SlotY(k), GlyphX(i), SlotY(k), v);
          } else {
            DrawLine(s, riser[i], SlotY(k), GlyphX(i), SlotY(k), v);
            DrawDot(s, riser[i], SlotY(k), v);
          }
        }
      }
      // Risers of blocks up to j lie left of the trunk, those from j + 2 on lie right of it. The
      // three cases are targets only to the right, on both sides, and only to the left.
      if (j < first2) {
        DrawLine(s, bx, yc, riser[last2], yc, v);
      } else if (j < last2) {
        DrawLine(s, bx, yc, riser[first2], yc, v);
        DrawLine(s, bx, yc, riser[last2], yc, v);
        DrawDot(s, bx, yc, v);
      } else {
        DrawLine(s, bx, yc, riser[first2], yc, v);
      }
      if (first2 != last2) {
        for (int i = 1; i <= count; ++i) {
          if (!isTarget[i]) continue;
          // The outermost riser on a side is a corner and gets no dot. Block 1 feeding blocks 3
          // and 5 gets a dot at the riser of 3 only.
          const bool dot = (j < first2 && i != last2) ||
                           (first2 <= j && j < last2 && i != first2 && i != last2) ||
                           (j >= last2 && i != first2);
          if (dot) DrawDot(s, riser[i], yc, v);
        }
      }
    }
  }
}

void RefreshScreen(DrawSurface& s, const Scheme& scheme, const CanvasView& v) {
  s.Clear(v.Background);
  for (int n = 1; n <= scheme.BlockCount; ++n) {
    const Block& block = scheme.BlockAt(n);
    const double x0 = GlyphX(n);
    if (block.GetWatchNum() != 0) DrawWatchMark(s, block, x0, v);
    ShowBlock(s, block, v);
    DrawBlockName(s, block, x0, v);
    DrawBlockValue(s, block, x0, v);
    for (int k = 1; k <= SlotCount; ++k) {
      if (block.GetInputs(k) == 0) continue;
      // A factor of exactly 1 is left out unless KShowAlways is set; unconnected slots show none
      // in either case.
      if (block.GetK(k) != 1.0 || v.KShowAlways) DrawCoefficient(s, block, x0, k, v);
    }
  }
  DrawLines(s, scheme, v);
  if (v.WorkMode == kCalculationMode || v.RunValues) DrawTimeLabel(s, v);
}

void DrawBlockFrame(DrawSurface& s, int n, Rgb color) { DrawFrame(s, n, color, LineStyle::Dash); }

void DrawCellFrames(DrawSurface& s, int cellCount, Rgb color) {
  // Needs only the cell number, so cells without a block can be framed as well.
  for (int n = 1; n <= cellCount; ++n) DrawFrame(s, n, color, LineStyle::Dot);
}

}  // namespace orbalis
