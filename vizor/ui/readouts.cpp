/*
 * Turns a view's position into readout text: width is right minus left, height is top minus
 * bottom, and the cursor's pixel is mapped to world coordinates before formatting.
 */
#include "vizor/ui/readouts.h"

#include "vizor/ui/format_fixed.h"

namespace vizor {

std::string WidthReadout(const TPosition& position) {
  return FormatFixed(1, 4, position.RightTime() - position.LeftTime()) + " (секунды)";
}

std::string HeightReadout(const TPosition& position) {
  return FormatFixed(1, 4, position.TopValue() - position.BottomValue()) + " (усл.ед)";
}

std::string CursorReadout(const TPosition& position, double x, double y) {
  const TRealPoint p = position.PixelToWorld({x, y});
  return "(" + FormatFixed(1, 2, p.X) + "," + FormatFixed(1, 2, p.Y) + ")";
}

}  // namespace vizor
