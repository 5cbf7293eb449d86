#pragma once
// Texts of the oscilloscope window's readouts, made from the viewport.

#include <functional>
#include <string>

#include "vizor/viewport/viewport.h"

namespace vizor {

/// Initial texts, shown until the first redraw.
inline constexpr const char* kInitialWidthReadout = "1.0 (секунды)";
inline constexpr const char* kInitialHeightReadout = "1.0 (усл.ед.)";
inline constexpr const char* kInitialCursorReadout = "(0,0)";

/// Window width in signal units: "460.0000 (секунды)" for the starting window.
std::string WidthReadout(const TPosition& position);
/// Window height: "380.0000 (усл.ед)" for the starting window.
std::string HeightReadout(const TPosition& position);
/// Whether a readout text fits its field whole.
using ReadoutFits = std::function<bool(const std::string&)>;
/// The window width readout shortened until it fits: the full form, then with 3, 2 and 1
/// decimals, then the same with the unit "(с)", at last the number with one decimal alone.
std::string WidthReadout(const TPosition& position, const ReadoutFits& fits);
/// The window height readout shortened the same way, the short unit "(у.е.)".
std::string HeightReadout(const TPosition& position, const ReadoutFits& fits);

/// Signal coordinates under the pixel (x, y): "(0.00,0.00)" at (20, 190) of the starting window.
std::string CursorReadout(const TPosition& position, double x, double y);

}  // namespace vizor
