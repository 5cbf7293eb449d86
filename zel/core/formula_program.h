#pragma once
// An internal form with its shift/reduce decisions taken once: the pushes and reductions that
// Translator::Evaluate performs, recorded in order. The decisions never depend on the values, so
// running the program gives exactly Evaluate's values, messages and failing points, only faster.

#include <string_view>
#include <vector>

#include "zel/core/translator.h"

namespace zel {

class FormulaProgram {
 public:
  /// Records the steps Evaluate takes over `internalForm` with the translator's semantic table.
  FormulaProgram(const Translator& translator, std::string_view internalForm);

  /// The value at t. On failure returns 0 and sets `*failure` to the message (a static text);
  /// on success `*failure` is left untouched.
  float Run(float t, const char** failure) const;

  /// The same as an Evaluation, as Translator::Evaluate gives it.
  Evaluation Evaluate(float t) const;

  /// The message of a failure that every point meets whatever t is (more pending operations or
  /// values than the 128-entry stacks hold, a malformed form), found while recording; nullptr
  /// when some point can be evaluated. A run refuses such a formula before it writes anything.
  const char* FailureAtEveryPoint() const;

 private:
  enum class Step : unsigned char {
    PushT,
    PushConstant,
    Add,
    Subtract,
    Negate,
    Multiply,
    Divide,
    Cos,
    Sin,
    Tan,
    Ctg,
    Log,
    Ln,
    Fail,  ///< a failure that does not depend on the values (stack overflow, malformed form)
  };
  struct Instruction {
    Step step;
    float constant;       ///< PushConstant
    const char* message;  ///< Fail
  };

  void Record(const Translator& translator, std::string_view form);

  std::vector<Instruction> code_;
};

}  // namespace zel
