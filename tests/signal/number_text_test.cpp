/*
 * Checks how numbers become text and how text becomes numbers again, for sample lines, for display
 * with a chosen decimal separator and for typed input. Small tables fix the exact forms. The two
 * fast routines, the sample line text and the rounding to six decimals, are instead compared with
 * slow references built on std::to_chars, over large sets of values gathered where rounding is
 * hardest. The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "signal/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "signal/cp1251.h"

namespace signalfile {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(NumberTextTest, MatchesTheSampleLineForm) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

// The edges of the form are here: 1234567 still fits seven digits, while 12345678 is rounded to
// 1.234568E+07; .0001 is written plainly, while 1E-05 needs an exponent. Values that are not
// negative start with a blank in place of the sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    ::testing::Values(FloatCase{1.0f, " 1"}, FloatCase{-2.0f, "-2"}, FloatCase{0.5f, " .5"},
                      FloatCase{-0.25f, "-.25"}, FloatCase{100.0f, " 100"}, FloatCase{0.0f, " 0"},
                      FloatCase{-0.0f, " 0"}, FloatCase{0.841471f, " .841471"},
                      FloatCase{1e-5f, " 1E-05"}, FloatCase{-1.5e10f, "-1.5E+10"},
                      FloatCase{0.0001f, " .0001"}, FloatCase{1234567.0f, " 1234567"},
                      FloatCase{12345678.0f, " 1.234568E+07"}, FloatCase{3.14159265f, " 3.141593"},
                      FloatCase{0.1f, " .1"}));

struct SystemCase {
  double value;
  char separator;
  const char* text;
};

class SystemNumberTextTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemNumberTextTest, UsesTheSeparatorAndFifteenDigits) {
  EXPECT_EQ(SystemNumberText(GetParam().value, GetParam().separator), GetParam().text);
}

// 123456789012345 has exactly fifteen digits and stays plain, while 1e15 has sixteen and turns to
// an exponent. The sum 0.1 + 0.2 is 0.30000000000000004 as a double, and fifteen digits bring it
// back to 0,3.
INSTANTIATE_TEST_SUITE_P(
    Values, SystemNumberTextTest,
    ::testing::Values(SystemCase{0.01, ',', "0,01"}, SystemCase{0.1, ',', "0,1"},
                      SystemCase{10.0, ',', "10"}, SystemCase{0.0, ',', "0"},
                      SystemCase{-0.0, ',', "0"}, SystemCase{0.01, '.', "0.01"},
                      SystemCase{1.0 / 0.03, ',', "33,3333333333333"},
                      SystemCase{-2.5, ',', "-2,5"}, SystemCase{1e-5, ',', "1E-05"},
                      SystemCase{0.0001, ',', "0,0001"}, SystemCase{1e15, ',', "1E+15"},
                      SystemCase{123456789012345.0, ',', "123456789012345"},
                      SystemCase{0.1 + 0.2, ',', "0,3"}));

// The number text as the general conversion with seven significant digits gives it, step by
// step: "e" to "E", no "0" before the point, a blank before values that are not negative.
std::string ReferenceNumberText(float value) {
  // Looks idle but is needed: negative zero compares equal to zero, so this replaces it with
  // positive zero. Without it to_chars would write "-0" where " 0" is expected.
  if (value == 0.0f) value = 0.0f;
  std::array<char, 64> buf{};
  // With precision 7 the general format drops trailing zeros by itself and picks an exponent for
  // values below 0.0001 or from 1E+07 up, so only small edits to the text remain.
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 7);
  std::string text = ec == std::errc{} ? std::string(buf.data(), end) : "0";
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  const bool negative = text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  // The length test keeps a lone "0" whole; "0.5" loses its zero and becomes ".5". The sign was
  // cut off before, so "-0.25" is handled the same way.
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (negative ? "-" : " ") + digits;
}

float FromBits(std::uint32_t bits) {
  // Copying the bytes is the defined way to view an integer's bits as a float; a pointer cast
  // would break the aliasing rules.
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Every kind of single: random bit patterns (subnormals, infinities and NaNs among them),
// random magnitudes across the whole range, each power of ten with its neighbours a few steps
// away, values whose exact decimal form has eight digits ending in 5 (ties at seven digits, to
// even), and the neighbours of the rounding boundaries 999999.5 and 9999999.5 times powers of
// ten: the quick number text is the reference's, character for character.
TEST(NumberText, EqualsTheGeneralConversionForAllKindsOfSingles) {
  std::mt19937 random(1251);
  std::vector<float> values;
  for (int i = 0; i < 300000; ++i) values.push_back(FromBits(static_cast<std::uint32_t>(random())));
  // The lower end lies under the smallest subnormal, about 1.4E-45, so some of these values round
  // to zero.
  std::uniform_real_distribution<double> exponent(-46, 39);
  for (int i = 0; i < 300000; ++i) {
    values.push_back(static_cast<float>(std::pow(10.0, exponent(random))));
  }
  for (int k = -45; k <= 38; ++k) {
    const float ten = static_cast<float>(std::pow(10.0, k));
    float below = ten;
    float above = ten;
    // The first round stores the power itself twice, the other seven store one neighbour on each
    // side. Near the bottom of the range the downward walk reaches zero and stays there.
    for (int step = 0; step < 8; ++step) {
      values.push_back(below);
      values.push_back(above);
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, INFINITY);
    }
    for (const double edge : {999999.5, 9999999.5}) {
      float near = static_cast<float>(edge * std::pow(10.0, k - 6));
      // Six steps down without storing, then twelve stored steps up: the values run from five
      // steps below the edge to six above it, the edge's nearest single included.
      for (int step = 0; step < 6; ++step) near = std::nextafter(near, 0.0f);
      for (int step = 0; step < 12; ++step) values.push_back(near = std::nextafter(near, INFINITY));
    }
  }
  // r / 2^t with r odd and r x 5^t of eight digits: exactly an eight-digit decimal ending in 5.
  for (int t = 0; t <= 10; ++t) {
    // r / 2^t equals r x 5^t / 10^t, so the digits of r x 5^t are those of the value. With t = 3
    // the factor is 125 and r starts at 80000; r = 80001 gives 10000.125, which seven digits must
    // round to the even 10000.12.
    const double five = std::pow(5.0, t);
    const auto lowest = static_cast<std::uint32_t>(std::ceil(1e7 / five));
    // 16777215 is 2^24 - 1, the largest odd integer up to which each integer fits a single
    // exactly. A larger r would be rounded by the cast and the tie would be lost.
    const auto highest = static_cast<std::uint32_t>(std::min(1e8 / five, 16777215.0));
    // The comparison of the limits also keeps the remainder below from dividing by zero.
    for (int i = 0; i < 3000 && lowest < highest; ++i) {
      const std::uint32_t r =
          (lowest + static_cast<std::uint32_t>(random()) % (highest - lowest)) | 1u;
      // Scaling by a power of two changes only the exponent, so the tie stays exact.
      const float tie = std::ldexp(static_cast<float>(r), -t);
      values.push_back(tie);
      values.push_back(-tie);
      values.push_back(std::nextafter(tie, 0.0f));
      values.push_back(std::nextafter(tie, INFINITY));
    }
  }
  // The bit patterns are the smallest positive subnormal and the negative subnormal of largest
  // magnitude.
  values.insert(values.end(), {0.0f, -0.0f, FLT_MIN, -FLT_MIN, FLT_MAX, -FLT_MAX, FromBits(1),
                               FromBits(0x807FFFFF), INFINITY, -INFINITY, NAN});
  int mismatches = 0;
  for (const float value : values) {
    const std::string expected = ReferenceNumberText(value);
    char text[kMaxNumberText];
    // The text's length is the return value; the buffer is not cleared beforehand, so what lies
    // past n must not be read.
    const std::size_t n = PutNumberText(text, value);
    ASSERT_LE(n, kMaxNumberText);
    // Both entry points are held to the reference, the one that fills a buffer and the one that
    // returns a string.
    if (std::string(text, n) != expected || NumberText(value) != expected) {
      // Only the first ten mismatches are printed, since one mistake could otherwise flood the log
      // with hundreds of thousands of lines. The count goes on and decides the test at the end.
      if (++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << value << ": " << std::string(text, n) << " instead of "
                      << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SystemNumberTextSingle, KeepsSevenDigits) {
  // Widened to double, 0.01f is about 0.00999999977648; fifteen digits would show that error,
  // seven hide it.
  EXPECT_EQ(SystemNumberTextSingle(0.01f, ','), "0,01");
  EXPECT_EQ(SystemNumberTextSingle(1.0f / 3.0f, ','), "0,3333333");
}

TEST(SystemNumberText, MeasuredValuesWithAGivenCountOfDigits) {
  EXPECT_EQ(SystemNumberText(6.283185307179586, ',', 7), "6,283185");
  // Negative zero loses its sign here too, whatever the count of digits.
  EXPECT_EQ(SystemNumberText(-0.0, '.', 7), "0");
  EXPECT_EQ(SystemNumberText(1.5e-7, ',', 7), "1,5E-07");
  EXPECT_EQ(SystemNumberText(123456789.0, '.', 7), "1.234568E+08");
}

TEST(RoundTripNumberText, ReadsBackTheSameNumber) {
  for (const double value : {0.1, -2.5e-300, 1.0 / 3, 6.02214076e23, 0.0, 1e21}) {
    const std::string text = RoundTripNumberText(value);
    // Exact equality is meant: the text must carry enough digits to give back the same double, not
    // a close one.
    EXPECT_EQ(std::stod(text), value) << text;
    EXPECT_EQ(text.find(','), std::string::npos);
  }
  EXPECT_EQ(RoundTripNumberText(0.1), "0.1");
  EXPECT_EQ(RoundTripNumberText(std::nan("")), "nan");
  EXPECT_EQ(RoundTripNumberText(-HUGE_VAL), "-inf");
  EXPECT_EQ(RoundTripNumberText(0.01f, ','), "0,01");
  // Seven digits would make this 0.3, which is a different single, so the eighth has to be
  // written.
  EXPECT_EQ(RoundTripNumberText(0.29999998f, '.'), "0.29999998");
  EXPECT_EQ(RoundTripNumberText(-1.5e-7f, ','), "-1,5E-07");
  // With a single and a separator, a value that is not a number gives empty text, unlike the "nan"
  // of the double form above.
  EXPECT_EQ(RoundTripNumberText(NAN, ','), "");
}

struct ParseCase {
  const char* text;
  double value;
};

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Reading is lenient: blanks inside the number are skipped (" 1 2 " is 12), "d" counts as an
// exponent letter, an unfinished exponent is ignored ("2E+" is 2), and a second separator ends the
// number. Text without a number and values too large both give 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    ::testing::Values(ParseCase{"0,01", 0.01}, ParseCase{"1,5,3", 1.5}, ParseCase{"-,5", -0.5},
                      ParseCase{"", 0.0}, ParseCase{"abc", 0.0}, ParseCase{"12abc", 12.0},
                      ParseCase{" 1 2 ", 12.0}, ParseCase{"\t-3.5\n", -3.5},
                      ParseCase{"1E3", 1000.0}, ParseCase{"1d-2", 0.01}, ParseCase{"2E", 2.0},
                      ParseCase{"2E+", 2.0}, ParseCase{"+7", 7.0}, ParseCase{"- 4", -4.0},
                      ParseCase{".", 0.0}, ParseCase{"-", 0.0}, ParseCase{"1e999", 0.0},
                      ParseCase{"5.", 5.0}, ParseCase{"33,3333333333333", 33.3333333333333}));

// Beyond the double range is told apart from text without a number and from underflow, which
// read as 0 as such.
struct RangeCase {
  const char* text;
  bool beyond;
};

class BeyondRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BeyondRangeTest, IsToldApartFromZero) {
  // Starts as the opposite of the expected answer, so a call that leaves the flag untouched fails
  // the test.
  bool beyond = !GetParam().beyond;
  const double value = ParseNumber(GetParam().text, beyond);
  EXPECT_EQ(beyond, GetParam().beyond) << GetParam().text;
  EXPECT_EQ(value, ParseNumber(GetParam().text)) << GetParam().text;
}

// The value as a whole decides, not its exponent: 0,0001e309 is 1e305 and fits, 0,00001e314 is
// 1e309 and does not, and 0e999 is plain zero. The twenty-digit exponents do not fit a 64-bit
// integer, so reading them must not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Texts, BeyondRangeTest,
    ::testing::Values(RangeCase{"1e400", true}, RangeCase{"-1,8e308", true},
                      RangeCase{"1.7e308", false}, RangeCase{"0,0001e309", false},
                      RangeCase{"0,00001e314", true}, RangeCase{"1e-400", false},
                      RangeCase{"0e999", false}, RangeCase{"", false}, RangeCase{"abc", false},
                      RangeCase{"000,000", false}, RangeCase{"1 0e 40 0", true},
                      RangeCase{"1e99999999999999999999", true},
                      RangeCase{"1e-99999999999999999999", false}));

TEST(ParseNumber, ThreeHundredTenDigitsAreBeyondTheRange) {
  bool beyond = false;
  EXPECT_EQ(ParseNumber("1" + std::string(309, '0'), beyond), 0.0);
  EXPECT_TRUE(beyond);
  // The flag is still true from the call before, so this also shows that a number in range clears
  // it.
  EXPECT_EQ(ParseNumber("1" + std::string(308, '0'), beyond), 1e308);
  EXPECT_FALSE(beyond);
}

// A number typed into a field: the whole text, "," and "." alike, is one number or is refused.
struct TypedCase {
  const char* text;
  TypedNumber read;
  double value;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TypedCase. Failed
// cases are then named by their text rather than by raw bytes.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ReadTypedNumberTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(ReadTypedNumberTest, TakesTheWholeTextOrNothing) {
  double value = -123.0;
  EXPECT_EQ(ReadTypedNumber(GetParam().text, value), GetParam().read) << GetParam().text;
  // The value is compared only when a number was read; the zeros in the table's other rows are
  // fillers and say nothing about the output.
  if (GetParam().read == TypedNumber::Number) EXPECT_EQ(value, GetParam().value) << GetParam().text;
}

constexpr TypedNumber kNumber = TypedNumber::Number;
constexpr TypedNumber kJunk = TypedNumber::NotANumber;
constexpr TypedNumber kBeyond = TypedNumber::BeyondRange;

// Stricter than ParseNumber, which reads "1,5,3" as 1.5, "1 2" as 12 and "1e" style endings as the
// number before them; here such texts are refused. Blanks around the number are accepted but a tab
// is not, and underflow is still a number, zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadTypedNumberTest,
    ::testing::Values(TypedCase{"0,5", kNumber, 0.5}, TypedCase{"0.5", kNumber, 0.5},
                      TypedCase{"1,5", kNumber, 1.5}, TypedCase{",25", kNumber, 0.25},
                      TypedCase{"5,", kNumber, 5.0}, TypedCase{" 2 ", kNumber, 2.0},
                      TypedCase{"-0,5", kNumber, -0.5}, TypedCase{"+3", kNumber, 3.0},
                      TypedCase{"1e3", kNumber, 1000.0}, TypedCase{"1,5E-2", kNumber, 0.015},
                      TypedCase{"2d+1", kNumber, 20.0}, TypedCase{"1e-400", kNumber, 0.0},
                      TypedCase{"", kJunk, 0}, TypedCase{" ", kJunk, 0}, TypedCase{"abc", kJunk, 0},
                      TypedCase{"1,5,3", kJunk, 0}, TypedCase{"1.5,3", kJunk, 0},
                      TypedCase{"1.02abc", kJunk, 0}, TypedCase{"1 2", kJunk, 0},
                      TypedCase{",", kJunk, 0}, TypedCase{"-", kJunk, 0}, TypedCase{"1e", kJunk, 0},
                      TypedCase{"1e+", kJunk, 0}, TypedCase{"e5", kJunk, 0},
                      TypedCase{"--1", kJunk, 0}, TypedCase{"1\t", kJunk, 0},
                      TypedCase{"1e400", kBeyond, 0}, TypedCase{"-1,8e308", kBeyond, 0}));

TEST(ReadTypedNumber, ThreeHundredTenDigitsAreBeyondTheRange) {
  double value = 0.0;
  EXPECT_EQ(ReadTypedNumber("1" + std::string(309, '0'), value), TypedNumber::BeyondRange);
  EXPECT_EQ(ReadTypedNumber("1" + std::string(308, '0'), value), TypedNumber::Number);
  EXPECT_EQ(value, 1e308);
}

TEST(ReadLeadingNumber, StopsAtAComma) {
  // Only a point is a decimal separator for this reader, so the comma ends the number and the
  // fraction is dropped.
  EXPECT_EQ(ReadLeadingNumber("33,3"), 33.0);
  EXPECT_EQ(ReadLeadingNumber(" 100"), 100.0);
}

// The reference: six decimals written exactly, then read back.
double Round6Reference(double value) {
  // The largest double has 309 digits before the point; with sign, point and six decimals that
  // makes 317 characters, so 400 are enough.
  std::array<char, 400> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 6);
  return ParseNumber(std::string_view(buf.data(), end - buf.data()));
}

void ExpectSameDouble(double a, double b, double input) {
  // Zero and negative zero compare equal, hence the separate look at the sign bit. ASSERT_TRUE
  // needs a void function and leaves only this helper, so the calling loop goes on after a
  // failure.
  ASSERT_TRUE(a == b && std::signbit(a) == std::signbit(b))
      << "input " << input << " got " << a << " want " << b;
}

TEST(Round6, EqualsWritingSixDecimalsAndReadingBack) {
  // Multiples of the steps a run uses, accumulated the way a run accumulates them.
  for (double step : {0.01, 0.001, 0.1, 0.000001, 0.3, 0.015, 1.0 / 3.0}) {
    double t = 0.0;
    for (int i = 0; i < 20000; ++i) {
      // Repeated adding lets t drift away from the exact multiple, and such slightly wrong values
      // are the ones to be rounded.
      t += step;
      ExpectSameDouble(Round6(t), Round6Reference(t), t);
      ExpectSameDouble(Round6(-t), Round6Reference(-t), -t);
    }
  }
  // Exact halves of the sixth decimal and their neighbours.
  for (long long n = -200000; n <= 200000; n += 7) {
    // With n = 4 this is 0.0000045. Most such decimals have no exact double, so the stored value
    // lies a little above or below the half and must round by that side; multiplying by 1e6 alone
    // could hide the difference.
    const double half = (static_cast<double>(n) + 0.5) / 1e6;
    for (double v : {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300)}) {
      ExpectSameDouble(Round6(v), Round6Reference(v), v);
    }
  }
  // Dyadic values whose sixth decimal is an exact tie (0.0078125 and its multiples).
  for (int k = -4000; k <= 4000; ++k) {
    // For odd k the seventh decimal is a final 5, a true tie; for even k six decimals hold the
    // value exactly and it must come back unchanged.
    const double v = k * 0.0078125;
    ExpectSameDouble(Round6(v), Round6Reference(v), v);
  }
  // Random magnitudes over the whole range the workbench meets, and beyond.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> exponent(-12.0, 15.0);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int i = 0; i < 300000; ++i) {
    // Near 1e15 neighbouring doubles are 0.125 apart, so there is nothing to round and the value
    // must pass through as it is.
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    ExpectSameDouble(Round6(v), Round6Reference(v), v);
  }
  ExpectSameDouble(Round6(0.0), 0.0, 0.0);
  // Rounds to zero from below, where the sign of the result must also agree with the reference.
  ExpectSameDouble(Round6(-0.0000001), Round6Reference(-0.0000001), -0.0000001);
}

TEST(FitText, CountsCharactersNotBytes) {
  EXPECT_EQ(FitText("ab", 4), "ab  ");
  EXPECT_EQ(FitText("abcdef", 3), "abc");
  EXPECT_EQ(FitText("abc", 3), "abc");
  // Cyrillic letters are two UTF-8 bytes but one Windows-1251 byte each.
  EXPECT_EQ(FitText("№ 1", 5), "№ 1  ");
  // As UTF-8 this text is 25 bytes, five letters of two bytes and fifteen blanks; in Windows-1251
  // it fills a 20-byte field exactly.
  EXPECT_EQ(ToCp1251(FitText("синус", 20)).size(), 20u);
  EXPECT_EQ(FitText("синус", 3), "син");
}

TEST(Trim, RemovesOnlySpaces) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
}

}  // namespace
}  // namespace signalfile
