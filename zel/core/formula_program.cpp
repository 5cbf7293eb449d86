/*
 * Turns a formula's internal form into a flat list of stack steps and runs that list for a given
 * t. The constructor fills code_ once through Record and no later method changes it; Run keeps its
 * values in a local array, so one program serves many values of t. Run checks no stack bounds: it
 * relies on Record having counted the depth before emitting each push or reduction. A failure met
 * while recording becomes the last step, where Run reports it and FailureAtEveryPoint finds it
 * without running anything.
 */
#include "zel/core/formula_program.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace zel {

// Walks the internal form exactly as Translator::Evaluate does, with the value stack reduced to
// its depth. Every push and reduction becomes one step; a failure that the walk itself meets
// (a stack overflow, a malformed form) becomes a Fail step and ends the recording.
FormulaProgram::FormulaProgram(const Translator& translator, std::string_view internalForm) {
  Record(translator, internalForm);
}

void FormulaProgram::Record(const Translator& translator, std::string_view form) {
  struct Entry {
    int code;
    bool binary;
  };
  std::array<Entry, kStackSize> operators;
  int operatorCount = 0;
  int valueCount = 0;

  auto emit = [&](Step step, float constant = 0.0f, const char* message = nullptr) {
    code_.push_back({step, constant, message});
  };
  auto failWith = [&](const char* message) { emit(Step::Fail, 0.0f, message); };
  // Refuses the push when kStackSize values are already held, which is what keeps the unchecked
  // values[n++] in Run inside its array.
  auto pushValue = [&](Step step, float constant) {
    if (valueCount == kStackSize) return false;
    ++valueCount;
    emit(step, constant);
    return true;
  };

  // The bottom entry takes one of the kStackSize places, and the walk ends when a match pops it.
  operators[0] = {kOpHash, false};
  operatorCount = 1;
  const int size = static_cast<int>(form.size());
  // Positions count from 1, so the walk starts at the second character, form[1], and passes over
  // the first.
  int p = 2;
  while (operatorCount > 0) {
    const int q = p;
    float number = 0.0f;
    std::string token;
    if (p >= 1 && p <= size && form[static_cast<std::size_t>(p - 1)] == 'A')
      token = "A";
    else
      token = NextToken(form, p, number);
    p = p + 1;
    if (q > size) return failWith(kMalformedForm);
    // A closing bracket is never shifted: p stays on it while the operators above the opening one
    // are reduced, and the match below steps past it.
    if (token == ")") p = q;
    const int code = OperatorCode(token);
    if (code != kOpNone) {
      const Entry top = operators[static_cast<std::size_t>(operatorCount - 1)];
      const int a = translator.Relation(top.code, code);
      const bool topIsFrame = top.code == kOpOpen || top.code == kOpClose || top.code == kOpHash;
      if (a == kShift && code != kOpClose) {
        if (operatorCount == kStackSize) return failWith(kStackOverflow);
        bool binary = true;
        if (code == kOpMinus) {
          // q counts from 1, so form[q - 2] is the character before the minus. In "#(-T)#" the
          // minus has q = 3 and form[1] is '(', giving Negate; in "#T-P#" form[1] is 'T', giving
          // Subtract.
          const char before = q >= 2 ? form[static_cast<std::size_t>(q - 2)] : '#';
          binary = !(before == '(' || before == '#');
        }
        operators[static_cast<std::size_t>(operatorCount++)] = {code, binary};
      } else if (a == kReduce && !topIsFrame) {
        const bool binary = top.code == kOpPlus || top.code == kOpTimes || top.code == kOpDivide ||
                            (top.code == kOpMinus && top.binary);
        // Guarantees the operands that Run reads without checking: values[n - 2] exists for each
        // binary step.
        if (valueCount < (binary ? 2 : 1)) return failWith(kMalformedForm);
        Step step = Step::Fail;
        switch (top.code) {
          case kOpPlus:
            step = Step::Add;
            break;
          case kOpMinus:
            step = top.binary ? Step::Subtract : Step::Negate;
            break;
          case kOpTimes:
            step = Step::Multiply;
            break;
          case kOpDivide:
            step = Step::Divide;
            break;
          case kOpCos:
            step = Step::Cos;
            break;
          case kOpSin:
            step = Step::Sin;
            break;
          case kOpTan:
            step = Step::Tan;
            break;
          case kOpCtg:
            step = Step::Ctg;
            break;
          case kOpLog:
            step = Step::Log;
            break;
          case kOpLn:
            step = Step::Ln;
            break;
          default:
            return failWith(kMalformedForm);
        }
        emit(step);
        // Two operands become one result, while a unary step replaces its operand and leaves the
        // depth alone.
        if (binary) --valueCount;
        --operatorCount;
        // Reads the same token again, now against the operator uncovered by the reduction, so one
        // token can cause several reductions.
        p = q;
      } else if (a == kMatch) {
        --operatorCount;
        p = p + 1;
      } else if (code == kOpClose) {
        return failWith(kMalformedForm);
      }
      continue;
    }
    bool pushed = true;
    if (token == "T") {
      pushed = pushValue(Step::PushT, 0.0f);
    } else if (token == "value") {
      // Run does not test pushed constants for being finite, so such a number has to be stopped
      // here.
      if (!std::isfinite(number)) return failWith(kOutOfRange);
      pushed = pushValue(Step::PushConstant, number);
    } else if (token == "P") {
      pushed = pushValue(Step::PushConstant, std::numbers::pi_v<float>);
    } else if (token == "E") {
      pushed = pushValue(Step::PushConstant, std::numbers::e_v<float>);
    }
    if (!pushed) return failWith(kStackOverflow);
  }
  // Without this Fail step Run would return values[0] with nothing written to it.
  if (valueCount == 0) failWith(kMalformedForm);
}

float FormulaProgram::Run(float t, const char** failure) const {
  std::array<float, kStackSize> values;
  int n = 0;  // values on the stack; the top is values[n - 1]
  auto fail = [&](const char* message) {
    *failure = message;
    return 0.0f;
  };
  for (const Instruction& in : code_) {
    float result = 0.0f;
    switch (in.step) {
      case Step::PushT:
        values[n++] = t;
        continue;
      case Step::PushConstant:
        values[n++] = in.constant;
        continue;
      case Step::Add:
        // The result replaces the left operand: with n = 2 it is computed from values[0] and
        // values[1], n drops to 1, and the store after the switch writes values[0].
        result = values[n - 2] + values[n - 1];
        --n;
        break;
      case Step::Subtract:
        result = values[n - 2] - values[n - 1];
        --n;
        break;
      case Step::Multiply:
        result = values[n - 2] * values[n - 1];
        --n;
        break;
      case Step::Divide:
        if (values[n - 1] == 0.0f) return fail(kDivisionByZero);
        result = values[n - 2] / values[n - 1];
        --n;
        break;
      case Step::Negate:
        result = -values[n - 1];
        break;
      case Step::Cos:
        result = static_cast<float>(std::cos(static_cast<double>(values[n - 1])));
        break;
      case Step::Sin:
        result = static_cast<float>(std::sin(static_cast<double>(values[n - 1])));
        break;
      case Step::Tan:
        result = static_cast<float>(std::tan(static_cast<double>(values[n - 1])));
        break;
      case Step::Ctg: {
        const float tangent = static_cast<float>(std::tan(static_cast<double>(values[n - 1])));
        // The test is on the tangent already narrowed to float. A tiny nonzero one passes but may
        // overflow the division: 1 / 1e-39 exceeds the float range and ends as kOutOfRange.
        if (tangent == 0.0f) return fail(kCtgOfZero);
        result = 1.0f / tangent;
        break;
      }
      case Step::Log:
        if (values[n - 1] == 0.0f) return fail(kLogOfZero);
        if (values[n - 1] < 0.0f) return fail(kLogOfNegative);
        // Logarithm to base 2: an operand of 8 gives 3.
        result =
            static_cast<float>(std::log(static_cast<double>(values[n - 1])) / std::numbers::ln2);
        break;
      case Step::Ln:
        if (values[n - 1] == 0.0f) return fail(kLnOfZero);
        if (values[n - 1] < 0.0f) return fail(kLnOfNegative);
        result = static_cast<float>(std::log(static_cast<double>(values[n - 1])));
        break;
      case Step::Fail:
        return fail(in.message);
    }
    // Checked after each computed step, so an infinity cannot be hidden by a later one, as in
    // dividing 1 by an overflowed product to get 0.
    if (!std::isfinite(result)) return fail(kOutOfRange);
    values[n - 1] = result;
  }
  return values[0];
}

const char* FormulaProgram::FailureAtEveryPoint() const {
  // Recording ends at the first such failure, so it can only be the last step.
  if (!code_.empty() && code_.back().step == Step::Fail) return code_.back().message;
  return nullptr;
}

Evaluation FormulaProgram::Evaluate(float t) const {
  // Must start as null, because Run writes it only on failure.
  const char* failure = nullptr;
  const float value = Run(t, &failure);
  if (failure) return Evaluation{0.0f, false, failure};
  return Evaluation{value, true, {}};
}

}  // namespace zel
