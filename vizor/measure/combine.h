#pragma once
// New signals made of two loaded one-variable signals A and B: A + B and A - B at A's sample times
// over the span both cover, B taken between its samples by straight lines (exact where both have
// the same times), and the phase plane, the pairs (A(t), B(t)) at A's times. The result is an
// ordinary signal: its header says where its samples lie, and saved it reads back the same.

#include <memory>
#include <string>

#include "vizor/store/tfunction.h"

namespace vizor {

enum class Combination { Sum, Difference, PhasePlane };

struct CombineResult {
  std::unique_ptr<TFunction> function;  ///< null when refused
  std::string refusal;                  ///< why, naming the slots
};

/// The name a result gives a signal: its remark when longer than one character, else its X
/// formula when longer than one character, else the bare file name of `legendOrPath` (the
/// legend then shows the path); blanks trimmed; "ячейка N" when nothing is left.
std::string DisplayName(const TFunction& function, const std::string& legendOrPath, int slot);

/// The result's name from the names of A and B: "x + cos t", "x − cos t", "(x, x')".
std::string CombinedName(Combination combination, const std::string& nameA,
                         const std::string& nameB);

/// Combines A (in `slotA`, named `nameA`) and B. The result's Freq is A's and its StartTime the
/// time of A's first sample in the common span; a sum or difference keeps A's sample times
/// (as the header gives them: StartTime + k / Freq), the phase plane is a pair signal. Refused,
/// with the reason: a pair signal among A and B, or no sample of A within B's span (also a
/// signal without samples); out of memory.
CombineResult Combine(Combination combination, const TFunction& a, int slotA,
                      const std::string& nameA, const TFunction& b, int slotB,
                      const std::string& nameB);

}  // namespace vizor
