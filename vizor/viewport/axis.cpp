/*
 * Lays out the plot's two axes as plain coordinates and texts. MakeValueAxis and MakeTimeAxis fix
 * the end points in pixels; Segments turns them into strokes, while Labels also needs a TPosition
 * to convert pixels into signal values. Both methods repeat the same middle and step arithmetic,
 * so a change to the tick places must be made in each or the labels drift off their ticks.
 */
#include "vizor/viewport/axis.h"

#include <cmath>

#include "vizor/viewport/format_fixed.h"

namespace vizor {

std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

std::vector<AxisSegment> TAxis::Segments() const {
  std::vector<AxisSegment> lines;
  lines.push_back({X1, Y1, X2, Y2});
  if (Vertical) {
    lines.push_back({X2, Y2, X2 - 3, Y2 + 10});
    lines.push_back({X2, Y2, X2 + 3, Y2 + 10});
    // Ticks go out in pairs from the middle, hence the division by two steps; taking off 2 keeps
    // them clear of the ends. From 360 up to 20 with step 10, 340 / 20 - 2 gives 15 pairs, the
    // outermost at 40 and 340.
    const std::int32_t n = (Y1 - Y2) / (2 * Step) - 2;
    const std::int32_t mid = Nearest((Y1 - Y2) * 0.5) + Y2;
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t above = mid - Nearest(static_cast<double>(i) * Step);
      const std::int32_t below = mid + Nearest(static_cast<double>(i) * Step);
      lines.push_back({X1 - 2, above, X1 + 2, above});
      lines.push_back({X1 - 2, below, X1 + 2, below});
    }
  } else {
    lines.push_back({X2, Y2, X2 - 10, Y2 + 3});
    lines.push_back({X2, Y2, X2 - 10, Y2 - 3});
    const std::int32_t n = (X2 - X1) / Step - 1;
    for (std::int32_t i = 1; i <= n; ++i) {
      // Counting starts 10 pixels in, where the value axis crosses: with X1 = 10 and step 20 the
      // ticks run from 40 to 420.
      const std::int32_t x = X1 + 10 + Nearest(static_cast<double>(i) * Step);
      lines.push_back({x, Y1 - 2, x, Y1 + 2});
    }
  }
  return lines;
}

std::vector<AxisLabel> TAxis::Labels(const TPosition& position) const {
  const double ts = position.TimeScale();
  const double vs = position.ValueScale();
  const std::int32_t left = position.PlotRect().Left;
  const std::int32_t top = position.PlotRect().Top;
  std::vector<AxisLabel> labels;
  if (Vertical) {
    const std::int32_t mid = Nearest((Y1 - Y2) * 0.5) + Y2;
    const double t = position.LeftTime() + X1 / ts;
    const double v = position.TopValue() - mid / vs;
    labels.push_back({left + X1 + 3, top + mid + 3,
                      "(" + FormatFixed(1, 1, t) + "," + FormatFixed(1, 1, v) + ")"});
    // Ten steps either way, level with the tenth pair of ticks: from 190 the rows are 90 and 290,
    // which read 100.0 and -100.0 in the starting window.
    const std::int32_t ya = mid - Nearest(Step * 10.0);
    const std::int32_t yb = mid + Nearest(Step * 10.0);
    labels.push_back(
        {left + X1 + 3, top + ya - 3, FormatFixed(1, 1, position.TopValue() - ya / vs)});
    labels.push_back(
        {left + X1 + 3, top + yb - 3, FormatFixed(1, 1, position.TopValue() - yb / vs)});
  } else {
    const std::int32_t x = Nearest(Step * 10.0) + X1 + 10;
    labels.push_back({left + x - 5, top + Y1 + 3, FormatFixed(1, 1, position.LeftTime() + x / ts)});
  }
  return labels;
}

TAxis MakeValueAxis(const TPixelRect& plot) {
  return TAxis(plot.Left + 20, plot.Bottom - 20, plot.Left + 20, plot.Top + 20, 10, true);
}

TAxis MakeTimeAxis(const TPixelRect& plot) {
  const std::int32_t y = Nearest((plot.Bottom - plot.Top) * 0.5);
  return TAxis(plot.Left + 10, y, plot.Right - 20, y, 20, false);
}

}  // namespace vizor
