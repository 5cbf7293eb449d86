/*
 * Turns the viewport's edges and a cursor pixel into the window's short texts. The spans are
 * differences of opposite edges and do not use the scales, while the cursor text depends on them
 * through PixelToWorld.
 */
#include "vizor/viewport/readouts.h"

#include "vizor/viewport/format_fixed.h"

namespace vizor {
namespace {

constexpr const char* kWidthUnit = " (секунды)";
constexpr const char* kHeightUnit = " (усл.ед)";

// Decimals are given up before the unit's wording. The last resort, the bare number, is returned
// without asking fits, so it may still be too wide. fits must hold a callable, as calling an empty
// std::function throws.
std::string Fitted(double span, const char* unit, const char* shortUnit, const ReadoutFits& fits) {
  for (const char* suffix : {unit, shortUnit}) {
    for (int decimals = 4; decimals >= 1; --decimals) {
      std::string text = FormatFixed(1, decimals, span) + suffix;
      if (fits(text)) return text;
    }
  }
  return FormatFixed(1, 1, span);
}

}  // namespace

std::string WidthReadout(const TPosition& position) {
  return FormatFixed(1, 4, position.RightTime() - position.LeftTime()) + kWidthUnit;
}

std::string WidthReadout(const TPosition& position, const ReadoutFits& fits) {
  return Fitted(position.RightTime() - position.LeftTime(), kWidthUnit, " (с)", fits);
}

std::string HeightReadout(const TPosition& position) {
  return FormatFixed(1, 4, position.TopValue() - position.BottomValue()) + kHeightUnit;
}

std::string HeightReadout(const TPosition& position, const ReadoutFits& fits) {
  return Fitted(position.TopValue() - position.BottomValue(), kHeightUnit, " (у.е.)", fits);
}

std::string CursorReadout(const TPosition& position, double x, double y) {
  const TRealPoint p = position.PixelToWorld({x, y});
  return "(" + FormatFixed(1, 2, p.X) + "," + FormatFixed(1, 2, p.Y) + ")";
}

}  // namespace vizor
