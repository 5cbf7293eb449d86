#include "vizor/viewport/format_fixed.h"

#include <charconv>
#include <cmath>

namespace vizor {
namespace {

// Decimal digits of a non-negative whole number held in a double (exact for every magnitude).
std::string WholeDigits(double whole) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatFixed(int width, int decimals, double value) {
  std::string text;
  if (std::isnan(value)) {
    text = "NaN";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-Inf" : "Inf";
  } else {
    if (decimals < 0) decimals = 0;
    const double whole = std::trunc(value);
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    // value - whole is exact; the product is cut toward zero.
    const double fraction = std::fabs(std::trunc((value - whole) * scale));
    if (value < 0) text = "-";
    text += WholeDigits(std::fabs(whole));
    text += '.';
    std::string digits = WholeDigits(fraction);
    if (static_cast<int>(digits.size()) < decimals) {
      text.append(static_cast<std::size_t>(decimals) - digits.size(), '0');
    }
    text += digits;
  }
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace vizor
