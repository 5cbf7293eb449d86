#pragma once
// A drawn axis of the fixed graticule: its pixels and the places and texts of its tick marks and
// labels. The arithmetic lives here; vizor/ui/picture.h puts it on an image.

#include <cstdint>
#include <string>
#include <vector>

#include "vizor/viewport/viewport.h"

namespace vizor {

/// Nearest integer, a half going to the even neighbour.
std::int32_t Nearest(double x);

/// One line of the axis picture, from (X1, Y1) to (X2, Y2), the end point itself excluded.
struct AxisSegment {
  std::int32_t X1, Y1, X2, Y2;
};

/// A label: its text and the top-left corner where it is placed.
struct AxisLabel {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::string Text;
};

class TAxis {
 public:
  TAxis(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t step,
        bool vertical)
      : X1(x1), Y1(y1), X2(x2), Y2(y2), Step(step), Vertical(vertical) {}

  /// The lines in drawing order: the axis, the two strokes of the arrow head, then the ticks.
  std::vector<AxisSegment> Segments() const;
  /// The labels for the viewport `position`: for the vertical axis the crossing label and the
  /// two value labels, for the horizontal axis the time label.
  std::vector<AxisLabel> Labels(const TPosition& position) const;

  std::int32_t X1;
  std::int32_t Y1;
  std::int32_t X2;  ///< the arrow head's end
  std::int32_t Y2;
  std::int32_t Step;  ///< pixels between tick marks
  bool Vertical;
};

/// The vertical (value) axis of a plot rectangle: (20, 360) up to (20, 20) for the fixed one.
TAxis MakeValueAxis(const TPixelRect& plot);
/// The horizontal (time) axis: (10, 190) right to (440, 190) for the fixed one.
TAxis MakeTimeAxis(const TPixelRect& plot);

}  // namespace vizor
