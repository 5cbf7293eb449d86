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
// every value, and what the quick path below must give.
std::size_t PutNumberTextExactly(char* out, float value) {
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

constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Powers of ten from 1e-17 on, the nearest doubles: where the quick path looks for the power of
// ten of a magnitude (an error there only costs a second try).
constexpr int kLowestPower = -17;
constexpr double kPowers[] = {
    1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4,
    1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
    1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19, 1e20, 1e21, 1e22, 1e23};

// Two decimal digits of 0 ... 99.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight decimal digits of v < 10^8 as the values of eight bytes, the first digit in the
// lowest byte: halves, quarters and eighths of the digits split in parallel lanes.
std::uint64_t DigitBytes(std::uint32_t v) {
  std::uint64_t x = (v / 10000u) | (static_cast<std::uint64_t>(v % 10000u) << 32);
  const std::uint64_t hundreds = ((x * 10486u) >> 20) & 0x0000007F0000007Full;
  x = hundreds | ((x - hundreds * 100u) << 16);
  const std::uint64_t tens = ((x * 103u) >> 10) & 0x000F000F000F000Full;
  return tens | ((x - tens * 10u) << 8);
}

void Store8(char* at, std::uint64_t bytes) { std::memcpy(at, &bytes, 8); }

}  // namespace

std::size_t PutNumberText(char* out, float value) {
  if (value == 0.0f) {  // also -0: no "-0"
    out[0] = ' ';
    out[1] = '0';
    return 2;
  }
  // Seven significant digits: the magnitude scaled by a power of ten (exact as a double for
  // powers up to 22) into [999999.5, 9999999.5), then rounded to a whole number. One rounded
  // multiplication or division leaves the scaled value within 2^-29 of the exact one, so unless
  // its fraction lies close to one half the rounding is that of the exact value; near a half,
  // and for magnitudes outside [2^-53, 2^73), the general conversion decides.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int binaryExponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
  if (binaryExponent < -53 || binaryExponent > 72) return PutNumberTextExactly(out, value);
  const double magnitude = std::fabs(static_cast<double>(value));
  // floor(binaryExponent x log10 2) is the power of ten of the magnitude or one below it.
  int exponent = (binaryExponent * 78913) >> 18;
  exponent += magnitude >= kPowers[exponent + 1 - kLowestPower] ? 1 : 0;
  // Within the exponent range above, 6 - exponent lies in [-16, 22]. A magnitude whose power of
  // ten the comparison misses (one within rounding of a power, or one rounding up to the next
  // power) falls outside the range, and the general conversion takes it.
  const int shift = 6 - exponent;
  const double scaled = shift >= 0 ? magnitude * kTens[shift] : magnitude / kTens[-shift];
  if (!(scaled >= 999999.5 && scaled < 9999999.5)) return PutNumberTextExactly(out, value);
  // Rounded to a whole number by adding 1.5 x 2^52, whose last place is 1: the sum's low bits
  // hold it.
  constexpr double kRound = 6755399441055744.0;
  const double shifted = scaled + kRound;
  if (std::fabs(scaled - (shifted - kRound)) > 0.5 - 1e-7) return PutNumberTextExactly(out, value);
  std::uint64_t roundedBits = 0;
  std::memcpy(&roundedBits, &shifted, sizeof roundedBits);
  auto digits = static_cast<std::uint32_t>(roundedBits);
  if (digits == 10000000u) {
    digits = 1000000u;
    ++exponent;
  }
  // The seven digits as bytes, the first in the lowest, and how many are left without the
  // trailing zeros. Whole words are stored, the later ones over the earlier; up to
  // kMaxNumberText characters at `out` may be written beyond the text's length.
  const std::uint64_t raw = DigitBytes(digits) >> 8;
  const int used = 7 - (std::countl_zero(raw) / 8 - 1);
  const std::uint64_t ascii = raw + 0x3030303030303030ull;
  out[0] = value < 0.0f ? '-' : ' ';
  char* p = out + 1;
  if (exponent < -4 || exponent >= 7) {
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
  } else if (exponent >= 0) {
    Store8(p, ascii);
    if (used > exponent + 1) {
      p[exponent + 1] = '.';
      Store8(p + exponent + 2, ascii >> (8 * (exponent + 1)));
      p += used + 1;
    } else {
      p += exponent + 1;
    }
  } else {
    std::memcpy(p, ".000", 4);
    p += -exponent;
    Store8(p, ascii);
    p += used;
  }
  return static_cast<std::size_t>(p - out);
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
