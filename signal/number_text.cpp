#include "signal/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "1e-05" -> "1E-05"; the point becomes `separator`.
std::string SystemForm(std::string text, char separator) {
  for (char& c : text) {
    if (c == 'e') c = 'E';
    if (c == '.') c = separator;
  }
  return text;
}

}  // namespace

namespace {

// The number text through the general conversion with seven significant digits: exact for
// every value, and what the quick path below must give. Kept out of line, so that the quick
// path needs no stack frame.
[[gnu::noinline]] std::size_t PutNumberTextExactly(char* out, float value) {
  if (value == 0.0f) {  // also -0: no "-0"
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  std::size_t n = 0;
  if (ec != std::errc{}) {
    buf[0] = '0';
    end = buf + 1;
  }
  const char* p = buf;
  out[n++] = *p == '-' ? '-' : ' ';
  if (*p == '-') ++p;
  if (end - p > 1 && p[0] == '0' && p[1] == '.') ++p;  // no digit before the point below 1
  for (; p < end; ++p) out[n++] = *p == 'e' ? 'E' : *p;
  return n;
}

// Powers of ten from 1e-16 to 1e22, the nearest doubles (exact from 1e0 on).
constexpr int kLowestPower = -16;
constexpr double kPowers[] = {1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7,
                              1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,  1e2,  1e3,
                              1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11, 1e12, 1e13,
                              1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21, 1e22};
constexpr double Power(int exponent) { return kPowers[exponent - kLowestPower]; }

// The smallest double above `value`, `steps` places up (for positive finite values).
constexpr double StepUp(double value, int steps) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + static_cast<unsigned>(steps));
}

// What the quick path needs for the singles of one binary exponent: `exponent`, the power of
// ten of the smallest of them, or one below it (floor of the binary exponent times log10 2);
// `next`, the magnitude from which seven digits round up to the next power of ten
// (9999999.5 x 10^(exponent - 6), a few places above, never below); and the two scales that
// bring a magnitude on either side of it into [999999.5, 9999999.5).
struct DecimalScale {
  double next;
  double scale;      // 10^(6 - exponent)
  double nextScale;  // 10^(5 - exponent)
  int exponent;
};

// Binary exponents with a quick path: outside them, the scales would leave the table above.
constexpr int kLowestBinary = -53;
constexpr int kHighestBinary = 72;

constexpr auto kDecimalScales = [] {
  std::array<DecimalScale, kHighestBinary - kLowestBinary + 1> table{};
  for (int binary = kLowestBinary; binary <= kHighestBinary; ++binary) {
    const int exponent = (binary * 78913) >> 18;
    table[binary - kLowestBinary] = {StepUp(9999999.5 * Power(exponent + 1) / 1e7, 3),
                                     Power(6 - exponent), Power(5 - exponent), exponent};
  }
  return table;
}();

// How the seven digit characters (a word, the first in the lowest byte) become a number text
// without exponent, for each power of ten from -4 to 6: the bytes `keep` stay in place, the
// others move up one byte to make room for `point`; the word is stored `offset` bytes after
// ".000"; and the text ends after the last digit that is not a trailing zero (plus the point)
// or after the `whole` digits before the point, whichever is later, and `extra` bytes on.
struct PlainForm {
  std::uint64_t keep;
  std::uint64_t point;
  int whole;
  int offset;
  int extra;
};

constexpr int kLowestPlain = -4;
constexpr int kHighestPlain = 6;

constexpr auto kPlainForms = [] {
  std::array<PlainForm, kHighestPlain - kLowestPlain + 1> table{};
  for (int exponent = kLowestPlain; exponent <= kHighestPlain; ++exponent) {
    const int whole = exponent + 1;
    table[exponent - kLowestPlain] =
        exponent < 0 ? PlainForm{~std::uint64_t{0}, 0, 0, -exponent, -exponent - 1}
                     : PlainForm{(std::uint64_t{1} << (8 * whole)) - 1,
                                 std::uint64_t{'.'} << (8 * whole), whole, 0, 0};
  }
  return table;
}();

// Two decimal digits of 0 ... 99.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The seven decimal digits of 10^6 <= v < 10^7 as characters in the low seven bytes, the first
// digit in the lowest, and a zero byte above: the first digit and three pairs are split off at
// once, the pairs' characters come from kPairs.
std::uint64_t DigitChars(std::uint32_t v) {
  const std::uint32_t millions = v / 1000000u;
  const std::uint32_t tenThousands = v / 10000u;
  const std::uint32_t hundreds = v / 100u;
  auto pair = [](std::uint32_t n) {
    std::uint16_t chars = 0;
    std::memcpy(&chars, kPairs + 2 * n, 2);
    return std::uint64_t{chars};
  };
  return (millions + '0') | pair(tenThousands - millions * 100u) << 8 |
         pair(hundreds - tenThousands * 100u) << 24 | pair(v - hundreds * 100u) << 40;
}

void Store8(char* at, std::uint64_t bytes) { std::memcpy(at, &bytes, 8); }

}  // namespace

std::size_t PutNumberText(char* out, float value) {
  // Seven significant digits: the magnitude scaled by a power of ten into [999999.5, 9999999.5),
  // then rounded to a whole number; the power comes from one table for the binary exponent, and
  // one comparison. The product of two roundings (the scale is exact from 1e0 on, the nearest
  // double below) lies within 2^-28 of the exact one, so unless its fraction is close to one half
  // the rounding is that of the exact value. Near a half (a magnitude next to the table's `next`
  // among them), and for magnitudes outside [2^-53, 2^73) (zero among them), the general
  // conversion decides.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto index = static_cast<int>((bits >> 23) & 0xFF) - 127 - kLowestBinary;
  if (static_cast<unsigned>(index) >= kDecimalScales.size())
    return PutNumberTextExactly(out, value);
  const DecimalScale& decimal = kDecimalScales[static_cast<std::size_t>(index)];
  const double magnitude = std::fabs(static_cast<double>(value));
  const bool up = magnitude >= decimal.next;
  const double scaled = magnitude * (up ? decimal.nextScale : decimal.scale);
  const int exponent = decimal.exponent + (up ? 1 : 0);
  // Rounded to a whole number by adding 1.5 x 2^52, whose last place is 1: the sum's low bits
  // hold it.
  constexpr double kRound = 6755399441055744.0;
  const double shifted = scaled + kRound;
  if (std::fabs(scaled - (shifted - kRound)) > 0.5 - 1e-7) return PutNumberTextExactly(out, value);
  std::uint64_t roundedBits = 0;
  std::memcpy(&roundedBits, &shifted, sizeof roundedBits);
  const auto digits = static_cast<std::uint32_t>(roundedBits);
  // The seven digits as bytes, the first in the lowest, and how many are left without the
  // trailing zeros. Whole words are stored, the later ones over the earlier; up to
  // kMaxNumberText characters at `out` may be written beyond the text's length.
  const std::uint64_t ascii = DigitChars(digits);
  const std::uint64_t raw =
      ascii - 0x0030303030303030ull;  // the digits' values; the first is not 0
  const int used = (63 - std::countl_zero(raw | 1u)) / 8 + 1;
  out[0] = static_cast<char>(' ' + ('-' - ' ') * static_cast<int>(bits >> 31));
  char* p = out + 1;
  if (exponent < kLowestPlain || exponent > kHighestPlain) {
    p[0] = static_cast<char>(ascii & 0xFF);
    if (used > 1) {
      p[1] = '.';
      Store8(p + 2, ascii >> 8);
      p += used + 1;
    } else {
      p += 1;
    }
    p[0] = 'E';
    p[1] = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    p[2] = kPairs[2 * e];
    p[3] = kPairs[2 * e + 1];
    p += 4;
    return static_cast<std::size_t>(p - out);
  }
  // Below 1: the point, up to three zeros, the digits. From 1 on: the whole digits, the point
  // (past the text's end when no digit follows it), the rest. No branch on the power of ten,
  // since that of neighbouring samples goes either way.
  const PlainForm& form = kPlainForms[static_cast<std::size_t>(exponent - kLowestPlain)];
  std::memcpy(p, ".000", 4);
  Store8(p + form.offset, (ascii & form.keep) | form.point | (ascii & ~form.keep) << 8);
  return static_cast<std::size_t>(1 + (used > form.whole ? used + 1 : form.whole) + form.extra);
}

std::string NumberText(float value) {
  char text[kMaxNumberText];
  return std::string(text, PutNumberText(text, value));
}

std::string SystemNumberText(double value, char decimalSeparator) {
  if (value == 0.0) value = 0.0;
  return SystemForm(GeneralText(value, 15), decimalSeparator);
}

std::string SystemNumberTextSingle(float value, char decimalSeparator) {
  if (value == 0.0f) value = 0.0f;
  return SystemForm(GeneralText(value, 7), decimalSeparator);
}

std::string SystemNumberText(double value, char decimalSeparator, int significantDigits) {
  if (value == 0.0) value = 0.0;
  return SystemForm(GeneralText(value, significantDigits), decimalSeparator);
}

std::string RoundTripNumberText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::array<char, 64> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  if (ec != std::errc{}) return "nan";
  return std::string(buf.data(), end);
}

std::string RoundTripNumberText(float value, char decimalSeparator) {
  if (!std::isfinite(value)) return std::string();
  std::array<char, 64> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  if (ec != std::errc{}) return std::string();
  return SystemForm(std::string(buf.data(), end), decimalSeparator);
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

TypedNumber ReadTypedNumber(std::string_view text, double& value) {
  const std::string_view number = Trim(text);
  // The form is checked here; the conversion is ReadLeadingNumber's, on the very same characters.
  auto digit = [&](std::size_t i) {
    return i < number.size() && number[i] >= '0' && number[i] <= '9';
  };
  std::size_t pos = 0;
  if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) ++pos;
  bool digits = false;
  while (digit(pos)) ++pos, digits = true;
  if (pos < number.size() && (number[pos] == '.' || number[pos] == ',')) ++pos;
  while (digit(pos)) ++pos, digits = true;
  if (!digits) return TypedNumber::NotANumber;
  if (pos < number.size() &&
      (number[pos] == 'E' || number[pos] == 'e' || number[pos] == 'D' || number[pos] == 'd')) {
    ++pos;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) ++pos;
    if (!digit(pos)) return TypedNumber::NotANumber;
    while (digit(pos)) ++pos;
  }
  if (pos != number.size()) return TypedNumber::NotANumber;
  bool beyondRange = false;
  const double read = ParseNumber(number, beyondRange);
  if (beyondRange) return TypedNumber::BeyondRange;
  value = read;
  return TypedNumber::Number;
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
