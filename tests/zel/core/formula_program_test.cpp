// The run's evaluation with its decisions taken once must give exactly what Evaluate gives:
// the same bits, the same messages, at the same points.

#include "zel/core/formula_program.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/recording_sink.h"

namespace {

class FormulaProgramTest : public ::testing::TestWithParam<const char*> {};

// The listed values are the edges: both zeros for the divisions and logarithms, and magnitudes up
// to 3e38 that push sums and products past the single range. The sweep adds about 2,900 points
// between -20 and 20.
std::vector<float> ManyTimes() {
  std::vector<float> times = {
      0.0f,   -0.0f, 1.0f,   -1.0f, 2.0f, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>,
      1e-30f, 1e30f, -1e30f, 3e38f};
  for (float t = -20.0f; t <= 20.0f; t += 0.0137f) times.push_back(t);
  return times;
}

TEST_P(FormulaProgramTest, GivesEvaluatesValuesAndMessages) {
  const std::string formula = GetParam();
  zel::Translator translator(ZEL_TABLE_DIR);
  testsupport::RecordingSink sink;
  ASSERT_TRUE(translator.CheckSyntax(formula, sink)) << formula;
  // The table is loaded before the program is built from the translator and before either
  // evaluation runs.
  ASSERT_EQ(translator.LoadSemanticTable(), "");
  const std::string form = translator.Compile(formula);
  const zel::FormulaProgram program(translator, form);
  int failures = 0;
  for (float t : ManyTimes()) {
    const zel::Evaluation expected = translator.Evaluate(form, t);
    const zel::Evaluation got = program.Evaluate(t);
    ASSERT_EQ(got.ok, expected.ok) << formula << " at " << t;
    ASSERT_EQ(got.message, expected.message) << formula << " at " << t;
    // The bits are compared because == would let 0.0 pass for -0.0 and would reject two identical
    // NaNs.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(expected.value))
        << formula << " at " << t;
    failures += got.ok ? 0 : 1;
  }
  // Kept in the test report for information; no expectation rests on it.
  RecordProperty("failures", failures);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaProgramTest,
    ::testing::Values("Cos(t)+Sin(2*t)", "2/t", "t", "-t", "(-t)", "2-t", "1-2-3*t/4/5", "-t*3-2",
                      "2*(-t+5)-(-(t))", "Sin(Cos(Sin(t*3)))", "Tg(t)", "Ctg(t)", "Ln(t)", "Log(t)",
                      "Ln(t-1)+Log(1-t)", "1/t+Ln(t)", "PI*t+E", "1.2.3*t", "t*t*t*t*t*t*t*t*t*t",
                      "Ctg(Tg(t))/Ln(Cos(t))", "((((t+1)*(t-1))/(t*t+1))-Sin(t)/(Cos(t)-1))",
                      "t+1000000000000000000000000000000000000000"));

TEST(FormulaProgram, FailsWhereEvaluateMeetsTheStackLimit) {
  zel::Translator translator(ZEL_TABLE_DIR);
  ASSERT_EQ(translator.LoadSemanticTable(), "");
  // The division fails first at t = 0; elsewhere the stack overflows.
  const std::string deep = "1/t+" + std::string(130, '(') + "t" + std::string(130, ')');
  const std::string form = translator.Compile(deep);
  const zel::FormulaProgram program(translator, form);
  // At t = 0 the plus that follows 1/t forces the division before a bracket is stacked, so the
  // zero is met first. At t = 1 the division passes, and the 130 open brackets then exceed the 128
  // places of the stack.
  for (float t : {0.0f, 1.0f}) {
    const zel::Evaluation expected = translator.Evaluate(form, t);
    const zel::Evaluation got = program.Evaluate(t);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.message, expected.message);
  }
  EXPECT_EQ(program.Evaluate(0.0f).message, "Произошло деление на 0");
  // These skip Compile and go to both evaluators as they stand: unclosed, unmatched or lacking
  // operands. The constructor has to accept them, and the failure shows at evaluation.
  for (const char* malformed : {"#T", "#)#", "#+#", "##", "#T*#", ""}) {
    const zel::FormulaProgram bad(translator, malformed);
    EXPECT_EQ(bad.Evaluate(1.0f).message, translator.Evaluate(malformed, 1.0f).message);
  }
}

}  // namespace
