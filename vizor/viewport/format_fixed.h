#pragma once
// The oscilloscope's one number-to-text routine for readouts and labels.

#include <string>

namespace vizor {

/// `value` with `decimals` digits after the point, cut (never rounded), left-padded with blanks
/// to `width` characters: FormatFixed(1, 2, 2.345) is "2.34", FormatFixed(1, 0, 0.5) is "0.0",
/// FormatFixed(1, 2, -0.25) is "-0.25". Integer parts beyond 32 bits are written in full; values
/// that are not numbers give "NaN", "Inf" or "-Inf". Never fails.
std::string FormatFixed(int width, int decimals, double value);

}  // namespace vizor
