// The translator through the tables the build wrote: acceptance and messages, the internal form,
// values against single-precision arithmetic done here, and the table-file faults.

#include "zel/core/translator.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/recording_sink.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::RecordingSink;

struct SyntaxCase {
  const char* formula;
  bool accepted;
  const char* message;  ///< the one message of a rejection
};

class SyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxTest, AcceptsOrRejectsWithOneMessage) {
  const SyntaxCase& c = GetParam();
  zel::Translator translator(ZEL_TABLE_DIR);
  RecordingSink sink;
  EXPECT_EQ(translator.CheckSyntax(c.formula, sink), c.accepted);
  if (c.accepted) {
    EXPECT_TRUE(sink.messages.empty());
  } else {
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], c.message);
  }
}

// An operator where a term should begin, as in *t or (/t), is a bad character; a pair of tokens
// that cannot stand together, as in 2t or t+*t, is a bad name; unknown words and a formula that
// ends too early give the general message.
constexpr const char* kBadChar = "Недопустимый символ в формуле";
constexpr const char* kBrackets = "Несоответствие откр. и закр. скобок";
constexpr const char* kBadName = "Недопустимое имя функции или сочетание символов";
constexpr const char* kFormula = "Ошибка в формуле";

// Letter case is ignored, 1.2.3 passes as one number, and a line end closes the formula. A minus
// is allowed at the start or right after an opening bracket, so (-t) passes while 2*-t and t+-1
// are refused. The pair () is balanced but still gets the bracket message.
INSTANTIATE_TEST_SUITE_P(
    Formulas, SyntaxTest,
    ::testing::Values(SyntaxCase{"Cos(t)+Sin(2*t)", true, ""}, SyntaxCase{"2/t", true, ""},
                      SyntaxCase{"-t", true, ""}, SyntaxCase{"(-t)", true, ""},
                      SyntaxCase{"2-t", true, ""}, SyntaxCase{"-(-t)*Cos(-t)", true, ""},
                      SyntaxCase{"cOs(T)", true, ""},
                      SyntaxCase{"Tg(t)+Ctg(t)-Ln(t)/Log(t)", true, ""},
                      SyntaxCase{"Sin(Cos(Ln(t)))", true, ""}, SyntaxCase{"PI*t+E", true, ""},
                      SyntaxCase{"1.2.3*t", true, ""}, SyntaxCase{".5", true, ""},
                      SyntaxCase{"t\r\n", true, ""},
                      // A space is refused as its token class.
                      SyntaxCase{"t + 1", false, "Mistake code  9"},
                      SyntaxCase{"Sin (t)", false, "Mistake code  9"},
                      // Letters outside the ten, other characters, unknown words, "#".
                      SyntaxCase{"x", false, kFormula}, SyntaxCase{"a*t", false, kFormula},
                      SyntaxCase{"t,5", false, kFormula}, SyntaxCase{"Cost", false, kFormula},
                      SyntaxCase{"Exp(t)", false, kFormula}, SyntaxCase{"t#", false, kFormula},
                      SyntaxCase{"t^2", false, kFormula},
                      // Brackets are checked before the table is read.
                      SyntaxCase{"(t", false, kBrackets}, SyntaxCase{")t(", false, kBrackets},
                      SyntaxCase{"()", false, kBrackets},
                      // The automaton's refusals.
                      SyntaxCase{"", false, kFormula}, SyntaxCase{"t+", false, kFormula},
                      SyntaxCase{"Cos", false, kFormula}, SyntaxCase{"*t", false, kBadChar},
                      SyntaxCase{"(/t)", false, kBadChar}, SyntaxCase{"2*-t", false, kBadName},
                      SyntaxCase{"--t", false, kBadName}, SyntaxCase{"t+-1", false, kBadName},
                      SyntaxCase{"t+*t", false, kBadName}, SyntaxCase{"2t", false, kBadName},
                      SyntaxCase{"t(t)", false, kBadName}, SyntaxCase{"Cos2", false, kBadName},
                      SyntaxCase{"Sin+t", false, kBadName}, SyntaxCase{"(t+)", false, kBadName},
                      SyntaxCase{"Sin(t)Cos(t)", false, kBadName}));

// A literal beyond the double range would read as 0; it is refused with the range message
// wherever it stands. One beyond the single range only (40 digits) fails at each point instead.
TEST(Translator, ALiteralBeyondTheDoubleRangeIsRefusedAtTheSyntaxCheck) {
  zel::Translator translator(ZEL_TABLE_DIR);
  const std::string huge = "1" + std::string(309, '0');
  // The literal has 310 digits and is worth 1e309, against a double's limit of about 1.8e308.
  // Leading zeros, a fraction or a place inside a function must not hide it.
  for (const std::string& formula :
       {huge, "t+" + huge, "Sin(" + huge + "*t)", "000" + huge, huge + ".5"}) {
    RecordingSink sink;
    EXPECT_FALSE(translator.CheckSyntax(formula, sink)) << formula;
    EXPECT_EQ(sink.messages, std::vector<std::string>{zel::kOutOfRange}) << formula;
  }
  RecordingSink sink;
  // 1e308 is still a double, and a 1 behind 400 zeros after the point merely rounds to 0, so
  // neither is refused. Magnitude counts, not the number of characters.
  EXPECT_TRUE(translator.CheckSyntax("t+1" + std::string(308, '0'), sink));
  EXPECT_TRUE(translator.CheckSyntax("0." + std::string(400, '0') + "1", sink));
  EXPECT_TRUE(sink.messages.empty());
}

TEST(Translator, CompilesToTheInternalForm) {
  // Functions and constants become single capital letters, numbers stay as typed, and # marks both
  // ends, which the evaluation uses as its stack bottom and end sign. Compile does not need the
  // tables, so none is loaded.
  const zel::Translator translator(ZEL_TABLE_DIR);
  EXPECT_EQ(translator.Compile("Cos(t)+Sin(2*t)"), "#C(T)+S(2*T)#");
  EXPECT_EQ(translator.Compile("2/t"), "#2/T#");
  EXPECT_EQ(translator.Compile("cos(T)"), translator.Compile("COS(t)"));
  EXPECT_EQ(translator.Compile("Tg(t)*Ctg(t)-Log(t)/Ln(t)"), "#A(T)*G(T)-L(T)/N(T)#");
  EXPECT_EQ(translator.Compile("pi*e+1.2.3"), "#P*E+1.2.3#");
  // Compile drops the spaces that CheckSyntax would refuse, so a compiled form is no proof that
  // the formula is valid; the check has to come first.
  EXPECT_EQ(translator.Compile(" - ( t ) "), "#-(T)#");
  // The syntax check accepts at a line end and never reads on; neither does the compilation.
  EXPECT_EQ(translator.Compile("t\n+x"), "#T#");
}

TEST(Translator, ReadsTokensAsTheSyntaxCheckSeesThem) {
  int position = 1;
  float value = 0.0f;
  bool stop = false;
  EXPECT_EQ(zel::NextToken("1.2.3+t", position, value, &stop), "value");
  // Positions count from 1 and end on the last character of the token, so the caller adds one
  // before the next call: 1.2.3 fills 1 to 5. The whole of it is one token, but its value stops at
  // the second point, at 1.2.
  EXPECT_EQ(position, 5);
  EXPECT_EQ(value, 1.2f);
  position = 7;
  EXPECT_EQ(zel::NextToken("1.2.3+Cos", position, value, &stop), "Cos");
  EXPECT_EQ(position, 9);
  position = 10;
  EXPECT_EQ(zel::NextToken("1.2.3+Cos", position, value, &stop), "enter");
  EXPECT_EQ(position, 10);
  position = 2;
  // A space is a token with a class of its own, so it does not set stop; an unknown letter returns
  // an empty name and does.
  EXPECT_EQ(zel::NextToken("t ", position, value, &stop), "sb");
  EXPECT_FALSE(stop);
  position = 1;
  EXPECT_EQ(zel::NextToken("x", position, value, &stop), "");
  EXPECT_TRUE(stop);
  EXPECT_EQ(zel::TokenClass("pi"), zel::kTokenNumber);
  EXPECT_EQ(zel::TokenClass("ctg"), zel::kTokenFunction);
  EXPECT_EQ(zel::FormulaErrorMessage(9), "Mistake code  9");
  EXPECT_EQ(zel::FormulaErrorMessage(123), "Mistake code  123");
}

// Expected outcome of one evaluation, computed here in single precision.
struct Expected {
  // A null failure means success. On failure value is 0, as the translator returns it.
  float value;
  const char* failure = nullptr;
};
using Reference = std::function<Expected(float)>;

// The functions as the translator applies them: in double on the single argument, rounded back.
float Cos(float x) { return static_cast<float>(std::cos(double{x})); }
float Sin(float x) { return static_cast<float>(std::sin(double{x})); }
float Tan(float x) { return static_cast<float>(std::tan(double{x})); }
float Ln(float x) { return static_cast<float>(std::log(double{x})); }
// Log is base 2. It is formed as ln x / ln 2 in double, because std::log2 might round to a
// different last bit and the comparison is exact.
float Log2(float x) { return static_cast<float>(std::log(double{x}) / std::log(2.0)); }

struct ValueCase {
  const char* formula;
  Reference reference;
  std::vector<float> times;
};

// GoogleTest finds this overload by its argument's namespace and prints the formula for a failing
// case; the reference function has no readable form.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.formula; }

class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, EvaluatesAsSinglePrecisionArithmetic) {
  const ValueCase& c = GetParam();
  zel::Translator translator(ZEL_TABLE_DIR);
  RecordingSink sink;
  ASSERT_TRUE(translator.CheckSyntax(c.formula, sink)) << c.formula;
  ASSERT_EQ(translator.LoadSemanticTable(), "");
  const std::string form = translator.Compile(c.formula);
  for (float t : c.times) {
    const Expected expected = c.reference(t);
    const zel::Evaluation got = translator.Evaluate(form, t);
    SCOPED_TRACE(::testing::Message() << c.formula << " at t = " << t);
    EXPECT_EQ(got.ok, expected.failure == nullptr);
    if (expected.failure) {
      EXPECT_EQ(got.message, expected.failure);
      EXPECT_EQ(got.value, 0.0f);
    } else {
      // No tolerance: the reference has to round at the same steps and in the same order as the
      // translator, or the last bit may differ.
      EXPECT_EQ(got.value, expected.value);
      EXPECT_EQ(got.message, "");
    }
  }
}

const std::vector<float> kTimes = {0.0f, 0.01f, 0.5f, 1.0f, 2.75f, 10.0f, 123.456f};
// Leaves out 0 for the formulas that divide by t or take its logarithm and whose references have
// no failure branch.
const std::vector<float> kPositive = {0.01f, 0.5f, 1.0f, 2.75f, 10.0f, 123.456f};

// The references spell out the grouping under test. Operators of equal rank go from left to right,
// so t-1-2-t is ((t-1)-2)-t and 100/t/3 is (100/t)/3; a leading minus applies to its term before
// the product, so -t*3-2 is ((-t)*3)-2. Regrouping a reference could change its rounding and fail
// the exact comparison.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ValueTest,
    ::testing::Values(
        ValueCase{"Cos(t)+Sin(2*t)", [](float t) { return Expected{Cos(t) + Sin(2.0f * t)}; },
                  kTimes},
        ValueCase{"1+2*t-t/4", [](float t) { return Expected{(1.0f + 2.0f * t) - t / 4.0f}; },
                  kTimes},
        ValueCase{"(1+2)*(t-3)", [](float t) { return Expected{3.0f * (t - 3.0f)}; }, kTimes},
        ValueCase{"t-1-2-t", [](float t) { return Expected{((t - 1.0f) - 2.0f) - t}; }, kTimes},
        ValueCase{"100/t/3", [](float t) { return Expected{(100.0f / t) / 3.0f}; }, kPositive},
        ValueCase{"t*t*t/7*3", [](float t) { return Expected{((t * t) * t / 7.0f) * 3.0f}; },
                  kTimes},
        ValueCase{"-t+1", [](float t) { return Expected{-t + 1.0f}; }, kTimes},
        ValueCase{"-t*3-2", [](float t) { return Expected{(-t * 3.0f) - 2.0f}; }, kTimes},
        ValueCase{"2*(-t+5)", [](float t) { return Expected{2.0f * (-t + 5.0f)}; }, kTimes},
        ValueCase{"Sin(-t)-(-t)", [](float t) { return Expected{Sin(-t) + t}; }, kTimes},
        ValueCase{"Sin(Cos(Sin(t*3)))", [](float t) { return Expected{Sin(Cos(Sin(t * 3.0f)))}; },
                  kTimes},
        ValueCase{"Ln(t)+Log(t)", [](float t) { return Expected{Ln(t) + Log2(t)}; }, kPositive},
        ValueCase{"Tg(t)", [](float t) { return Expected{Tan(t)}; }, kTimes},
        ValueCase{"Ctg(t+1)", [](float t) { return Expected{1.0f / Tan(t + 1.0f)}; }, kTimes},
        ValueCase{"PI*t+E",
                  [](float t) {
                    return Expected{std::numbers::pi_v<float> * t + std::numbers::e_v<float>};
                  },
                  kTimes},
        ValueCase{"1.2.3*t", [](float t) { return Expected{1.2f * t}; }, kTimes},
        // Failures at t = 0 and what comes out elsewhere.
        ValueCase{"2/t",
                  [](float t) {
                    return t == 0.0f ? Expected{0, "Произошло деление на 0"} : Expected{2.0f / t};
                  },
                  kTimes},
        ValueCase{"Ctg(t)",
                  [](float t) {
                    // Ctg names its own zero argument instead of giving the division message,
                    // although the result is 1/tan.
                    return t == 0.0f ? Expected{0, "Ctg(0)"} : Expected{1.0f / Tan(t)};
                  },
                  kTimes},
        ValueCase{"Ln(t)",
                  [](float t) {
                    return t == 0.0f ? Expected{0, "Ln(0)"} : Expected{Ln(t)};
                  },
                  kTimes},
        ValueCase{"Log(t)",
                  [](float t) {
                    return t == 0.0f ? Expected{0, "Log(0)"} : Expected{Log2(t)};
                  },
                  kTimes},
        ValueCase{"Ln(t-1)",
                  [](float t) {
                    // For the listed times the argument is negative at 0, 0.01 and 0.5, exactly
                    // zero at 1 and positive from 2.75, so this case meets both failures and the
                    // normal result.
                    const float a = t - 1.0f;
                    if (a == 0.0f) return Expected{0, "Ln(0)"};
                    if (a < 0.0f) return Expected{0, "Ln от отрицательного числа"};
                    return Expected{Ln(a)};
                  },
                  kTimes},
        ValueCase{
            "Log(-t)",
            [](float t) {
              // None of the times gives a positive argument. At t = 0 the argument is a zero,
              // whatever its sign, and must give the zero message, not the one for negatives.
              return t == 0.0f ? Expected{0, "Log(0)"} : Expected{0, "Log от отрицательного числа"};
            },
            kTimes},
        // The division fails before the logarithm is reached.
        ValueCase{"1/t+Ln(t-1)",
                  [](float t) {
                    // Both parts would fail at t = 0, the second with Ln(-1). The plus completes
                    // the division before the logarithm is worked out, so the division's message
                    // is the one reported.
                    if (t == 0.0f) return Expected{0, "Произошло деление на 0"};
                    const float a = t - 1.0f;
                    if (a == 0.0f) return Expected{0, "Ln(0)"};
                    if (a < 0.0f) return Expected{0, "Ln от отрицательного числа"};
                    return Expected{1.0f / t + Ln(a)};
                  },
                  kTimes},
        ValueCase{"t*t*t*t*t*t*t*t*t*t",
                  [](float t) {
                    float v = t;
                    for (int i = 1; i < 10; ++i) {
                      v *= t;
                      if (std::isinf(v))
                        return Expected{0, "Результат вне диапазона чисел одинарной точности"};
                    }
                    return Expected{v};
                  },
                  kTimes},
        ValueCase{"t+1000000000000000000000000000000000000000",
                  [](float) {
                    // The literal is 1e39: a double holds it, so the syntax check passes, but as a
                    // float it is infinite and t cannot change the outcome. One time is enough.
                    return Expected{0, "Результат вне диапазона чисел одинарной точности"};
                  },
                  {1.0f}}));

TEST(Translator, MoreThan128PendingOperatorsFail) {
  zel::Translator translator(ZEL_TABLE_DIR);
  RecordingSink sink;
  ASSERT_EQ(translator.LoadSemanticTable(), "");
  const std::string deep = std::string(127, '(') + "t" + std::string(127, ')');
  const std::string deeper = std::string(128, '(') + "t" + std::string(128, ')');
  // The syntax check does not apply the stack's limit, so this formula passes it and fails at
  // evaluation: its 128 brackets and the # need 129 places.
  ASSERT_TRUE(translator.CheckSyntax(deeper, sink));
  // "#" and 127 brackets fill the stack exactly.
  EXPECT_EQ(translator.Evaluate(translator.Compile(deep), 2.0f).value, 2.0f);
  const zel::Evaluation overflow = translator.Evaluate(translator.Compile(deeper), 2.0f);
  EXPECT_FALSE(overflow.ok);
  EXPECT_EQ(overflow.message,
            "Формула слишком сложна: больше 128 незавершённых операций или значений");
  EXPECT_EQ(overflow.value, 0.0f);
}

TEST(Translator, MalformedInternalFormsFailInsteadOfLooping) {
  zel::Translator translator(ZEL_TABLE_DIR);
  ASSERT_EQ(translator.LoadSemanticTable(), "");
  // These are handed to Evaluate without Compile: no closing #, a bracket that was not opened, an
  // operator without operands, nothing between the marks, a missing right operand, and no text.
  // Each must end in a failure, because a loop that waits for the final # could otherwise run on.
  for (const char* form : {"#T", "#)#", "#+#", "##", "#T*#", ""}) {
    const zel::Evaluation e = translator.Evaluate(form, 1.0f);
    EXPECT_FALSE(e.ok) << form;
    EXPECT_EQ(e.message, "Ошибка в формуле") << form;
  }
}

TEST(TranslatorTables, AreReadFromAFolderWithACyrillicName) {
  testsupport::TempDir dir;
  const std::string folder = dir.File("Генератор");
  // The name is UTF-8. Utf8Path matters on Windows, where a path built from a plain string is read
  // in the system code page, which may not be UTF-8.
  ASSERT_TRUE(std::filesystem::create_directory(testsupport::Utf8Path(folder)));
  for (const std::string name : {"syntax.dat", "semantic.dat"}) {
    testsupport::WriteFileBytes(folder + "/" + name,
                                testsupport::ReadFileBytes(ZEL_TABLE_DIR "/" + name));
  }
  zel::Translator translator(folder);
  RecordingSink sink;
  EXPECT_TRUE(translator.CheckSyntax("Sin(t)", sink));
  EXPECT_EQ(sink.messages, std::vector<std::string>{});
  EXPECT_EQ(translator.LoadSemanticTable(), "");
}

TEST(TranslatorTables, MissingOrShortFilesAreNamed) {
  testsupport::TempDir dir;
  zel::Translator translator(dir.path().string());
  RecordingSink sink;
  EXPECT_FALSE(translator.CheckSyntax("t", sink));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0],
            "Не удаётся открыть файл таблицы транслятора " + dir.File("syntax.dat"));
  EXPECT_EQ(translator.LoadSemanticTable(),
            "Не удаётся открыть файл таблицы транслятора " + dir.File("semantic.dat"));

  // One byte short of the required 81 and 169. The same translator is used again, so the earlier
  // failure to open must not be remembered: the next call has to try the files anew.
  testsupport::WriteFileBytes(dir.File("syntax.dat"), std::string(80, '\x02'));
  testsupport::WriteFileBytes(dir.File("semantic.dat"), std::string(168, '\x01'));
  sink.messages.clear();
  EXPECT_FALSE(translator.CheckSyntax("t", sink));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0], "Файл таблицы транслятора " + dir.File("syntax.dat") +
                                  " повреждён: он короче 81 байта");
  EXPECT_EQ(translator.LoadSemanticTable(), "Файл таблицы транслятора " + dir.File("semantic.dat") +
                                                " повреждён: он короче 169 байт");
}

#ifndef _WIN32  // named pipes of this kind are POSIX
TEST(TranslatorTables, ANamedPipeOrAFolderIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  // Opening a pipe for reading normally blocks until a writer comes, and there is none here, so a
  // plain open would hang the test.
  ASSERT_EQ(::mkfifo(dir.File("syntax.dat").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("semantic.dat"));
  zel::Translator translator(dir.path().string());
  EXPECT_EQ(translator.LoadSyntaxTable(),
            "Не удалось открыть файл " + dir.File("syntax.dat") + ".");
  EXPECT_EQ(translator.LoadSemanticTable(),
            "Не удалось открыть файл " + dir.File("semantic.dat") + ": это папка.");
}
#endif

TEST(TranslatorTables, BracketsAreCheckedBeforeTheSyntaxTableIsRead) {
  testsupport::TempDir dir;  // no tables at all
  zel::Translator translator(dir.path().string());
  for (const char* formula : {"(t", ")t(", "Cos(t))"}) {
    // With no tables in the folder, an attempt to read one would give its own message; the single
    // bracket message shows the order.
    RecordingSink sink;
    EXPECT_FALSE(translator.CheckSyntax(formula, sink)) << formula;
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Несоответствие откр. и закр. скобок"})
        << formula;
  }
}

TEST(TranslatorTables, TheBuiltFilesKeepTheTranslatorsRules) {
  const std::string syntax = testsupport::ReadFileBytes(std::string(ZEL_TABLE_DIR) + "/syntax.dat");
  const std::string semantic =
      testsupport::ReadFileBytes(std::string(ZEL_TABLE_DIR) + "/semantic.dat");
  ASSERT_EQ(syntax.size(), 81u);
  ASSERT_EQ(semantic.size(), 169u);
  // The table is 9 by 9, one row per state, with states and classes counted from 1: state 2 with
  // class 3 is byte (2-1)*9+3-1 = 11.
  auto next = [&](int state, int tokenClass) {
    return static_cast<unsigned char>(
        syntax[static_cast<std::size_t>((state - 1) * 9 + tokenClass - 1)]);
  };
  // The same layout with 13 operators to a side: rows are the operator on the stack, columns the
  // one that arrives. Row 2, column 1 is byte 13.
  auto relation = [&](int top, int incoming) {
    return static_cast<unsigned char>(
        semantic[static_cast<std::size_t>((top - 1) * 13 + incoming - 1)]);
  };
  // Every entry is a state, an acceptance on the end token, or one of the four error codes.
  for (int state = 1; state <= 9; ++state) {
    for (int c = 1; c <= 9; ++c) {
      const int entry = next(state, c);
      EXPECT_TRUE(entry <= 9 || entry == 60 || entry == 61 || entry == 62 || entry == 99);
      // 0 means acceptance and is legal in the end token's column alone; elsewhere a formula would
      // be accepted before its end.
      if (entry == 0) {
        EXPECT_EQ(c, zel::kTokenEnd);
      }
    }
  }
  // These two pairs are removed together: a bracket with its partner, and the closing # with the
  // one at the bottom, which ends the evaluation.
  EXPECT_EQ(relation(zel::kOpOpen, zel::kOpClose), zel::kMatch);
  EXPECT_EQ(relation(zel::kOpHash, zel::kOpHash), zel::kMatch);
  for (int top = 1; top <= 13; ++top) {
    if (top == zel::kOpClose) continue;  // never on the stack
    // An opening bracket or a function starts a new operand, so nothing on the stack can be worked
    // out before it and it is pushed over whatever operator lies there.
    EXPECT_EQ(relation(top, zel::kOpOpen), zel::kShift);
    // Relies on the function codes from kOpCos to kOpLn being consecutive.
    for (int function = zel::kOpCos; function <= zel::kOpLn; ++function)
      EXPECT_EQ(relation(top, function), zel::kShift);
  }
}

}  // namespace
