#include "signal/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "signal/cp1251.h"

namespace signalfile {
namespace {

// Shortest text of `value` in the C general format with `digits` significant digits,
// locale-independent: "0.01", "33.3333333333333", "1e-05".
std::string GeneralText(double value, int digits) {
  std::array<char, 64> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, digits);
  if (ec != std::errc{}) return "0";
  return std::string(buf.data(), end);
}

std::string GeneralText(float value, int digits) {
  std::array<char, 64> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, digits);
  if (ec != std::errc{}) return "0";
  return std::string(buf.data(), end);
}

// "1e-05" -> "1E-05"; the point becomes `separator`.
std::string SystemForm(std::string text, char separator) {
  for (char& c : text) {
    if (c == 'e') c = 'E';
    if (c == '.') c = separator;
  }
  return text;
}

}  // namespace

std::string NumberText(float value) {
  if (value == 0.0f) value = 0.0f;  // no "-0"
  std::string text = SystemForm(GeneralText(value, 7), '.');
  const bool negative = text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (negative ? "-" : " ") + digits;
}

std::string SystemNumberText(double value, char decimalSeparator) {
  if (value == 0.0) value = 0.0;
  return SystemForm(GeneralText(value, 15), decimalSeparator);
}

std::string SystemNumberTextSingle(float value, char decimalSeparator) {
  if (value == 0.0f) value = 0.0f;
  return SystemForm(GeneralText(value, 7), decimalSeparator);
}

double ReadLeadingNumber(std::string_view text) {
  bool beyondRange = false;
  return ReadLeadingNumber(text, beyondRange);
}

double ReadLeadingNumber(std::string_view text, bool& beyondRange) {
  beyondRange = false;
  // Gather the characters that form the number, skipping the ignored white space.
  std::string number;
  bool negative = false;
  bool signSeen = false;
  bool pointSeen = false;
  bool digitsSeen = false;
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
  };
  skipBlanks();
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    signSeen = true;
    ++pos;
  }
  (void)signSeen;
  for (;; ++pos) {
    skipBlanks();
    if (pos >= text.size()) break;
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      number += c;
      digitsSeen = true;
    } else if (c == '.' && !pointSeen) {
      number += c;
      pointSeen = true;
    } else {
      break;
    }
  }
  if (!digitsSeen) return 0.0;
  // Optional exponent: E or D, optional sign, at least one digit; otherwise it is not taken.
  if (pos < text.size() &&
      (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    std::size_t p = pos + 1;
    std::string exponent = "e";
    auto skip = [&] {
      while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
    };
    skip();
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) exponent += text[p++];
    bool expDigits = false;
    for (;; ++p) {
      skip();
      if (p >= text.size() || text[p] < '0' || text[p] > '9') break;
      exponent += text[p];
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is no number the workbench can hold, and is told apart by
    // the power of ten of the first significant digit.
    const std::size_t mantissaEnd = std::min(number.find('e'), number.size());
    const std::size_t point = std::min(number.find('.'), mantissaEnd);
    const std::size_t first = number.find_first_not_of("0.");
    if (first >= mantissaEnd) return 0.0;  // no significant digit
    const long long power = first < point ? static_cast<long long>(point - first)
                                          : -static_cast<long long>(first - point - 1);
    if (const std::size_t e = number.find('e'); e != std::string::npos) {
      long long exponent = 0;
      const bool exponentNegative = number[e + 1] == '-';
      for (std::size_t i = e + 1; i < number.size(); ++i) {
        if (number[i] >= '0' && number[i] <= '9' && exponent < 1000000000)
          exponent = exponent * 10 + (number[i] - '0');
      }
      beyondRange = power + (exponentNegative ? -exponent : exponent) > 0;
    } else {
      beyondRange = power > 0;
    }
    return 0.0;
  }
  if (ec != std::errc{} || !std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}

std::string CommasToPoints(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ',') c = '.';
  }
  return out;
}

double ParseNumber(std::string_view text) { return ReadLeadingNumber(CommasToPoints(text)); }

double ParseNumber(std::string_view text, bool& beyondRange) {
  return ReadLeadingNumber(CommasToPoints(text), beyondRange);
}

double Round6(double value) {
  if (!std::isfinite(value)) return value;
  const double scaled = value * 1e6;
  // Below 2^40 the scaled value is far from the double's integer limit, and when its fraction is
  // clearly away from one half the rounding direction cannot depend on the product's error.
  if (std::fabs(scaled) < 1099511627776.0) {
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    const double margin = std::fabs(scaled) * 4.5e-16 + 1e-300;
    if (std::fabs(fraction - 0.5) > margin) {
      const double n = fraction > 0.5 ? floor + 1.0 : floor;
      const double result = n / 1e6;
      return result == 0.0 ? std::copysign(0.0, value) : result;
    }
  }
  // Near a tie, or huge: write six decimals exactly and read them back.
  std::array<char, 400> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 6);
  if (ec != std::errc{}) return value;
  return ParseNumber(std::string_view(buf.data(), end - buf.data()));
}

std::string FitText(std::string_view text, std::size_t length) {
  const std::size_t count = CharCount(text);
  if (count >= length) return std::string(LeftChars(text, length));
  return std::string(text) + std::string(length - count, ' ');
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace signalfile
