/*
 * Checks the text of numbers written with a least width and a count of decimals. Surplus digits
 * are cut, shorter texts are padded on the left, and asking for 0 decimals still writes ".0". Each
 * table row runs as a test of its own.
 */
#include "vizor/viewport/format_fixed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
  int width;
  int decimals;
  double value;
  const char* text;
};

class FormatFixedCase : public ::testing::TestWithParam<Case> {};

TEST_P(FormatFixedCase, CutsNeverRounds) {
  const Case c = GetParam();
  EXPECT_EQ(vizor::FormatFixed(c.width, c.decimals, c.value), c.text);
}

// The sign survives the cut, so -0.05 gives "-0.0", yet negative zero itself gives "0.0".
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatFixedCase,
    ::testing::Values(Case{1, 2, 2.345, "2.34"}, Case{1, 1, -100, "-100.0"},
                      Case{1, 4, 460, "460.0000"}, Case{1, 2, -0.25, "-0.25"},
                      Case{1, 0, 0.5, "0.0"}, Case{1, 0, 1000, "1000.0"}, Case{1, 2, 0.999, "0.99"},
                      Case{1, 1, -0.05, "-0.0"}, Case{1, 1, -0.0, "0.0"}, Case{1, 3, 0.05, "0.050"},
                      Case{1, 5, 101.0 / 100.0, "1.01000"}, Case{8, 1, 1.5, "     1.5"},
                      Case{2, 1, -12.75, "-12.7"},
                      // integer parts beyond 32 bits are written in full
                      Case{1, 1, 5e9, "5000000000.0"}, Case{1, 2, -2147483648.5, "-2147483648.50"},
                      Case{1, 1, -3e20, "-300000000000000000000.0"}, Case{1, 1, NAN, "NaN"},
                      Case{1, 1, -INFINITY, "-Inf"}, Case{5, 1, INFINITY, "  Inf"}));

TEST(FormatFixed, HugeMagnitudesNeverFail) {
  const std::string text = vizor::FormatFixed(1, 1, 1.7e308);
  EXPECT_EQ(text.size(), 311u);  // 309 digits, the point and one decimal
  // The double nearest to 1.7e308 lies just below it, so its digits written in full start with 16.
  EXPECT_EQ(text.substr(0, 2), "16");
  EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

}  // namespace
