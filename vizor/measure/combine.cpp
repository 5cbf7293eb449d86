/*
 * Builds a third signal from two loaded ones, or a refusal text saying why it cannot. The checks
 * run first, then the range of A's samples inside B's time span is found, and one loop over that
 * range appends either pairs or sums and differences. B is read through an interpolator at each
 * time taken from A, so the result has A's sampling and the order of A and B matters.
 */
#include "vizor/measure/combine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "signal/cp1251.h"
#include "signal/file_names.h"
#include "signal/number_text.h"
#include "signal/oscilloscope_reader.h"
#include "signal/out_of_memory.h"
#include "vizor/measure/sample_search.h"

namespace vizor {
namespace {

std::string SlotText(int slot) { return std::to_string(slot); }

std::string PairRefusal(Combination combination, int slot) {
  if (combination == Combination::PhasePlane)
    return "Фазовая плоскость строится по двум функциям вида x(t), а в ячейке " + SlotText(slot) +
           " функция вида f(x,y)";
  return "Складывать и вычитать можно только функции вида x(t), а в ячейке " + SlotText(slot) +
         " функция вида f(x,y)";
}

std::string NoOverlap(int slotA, int slotB) {
  return "Функции в ячейках " + SlotText(slotA) + " и " + SlotText(slotB) +
         " не перекрываются по времени: общих отсчётов нет";
}

// Of two formulas, the result's: both joined as the names are, or none when either is blank.
std::string CombinedFormula(Combination combination, const TFunction& a, const TFunction& b) {
  const std::string x = std::string(signalfile::Trim(a.FunctionX));
  const std::string y = std::string(signalfile::Trim(b.FunctionX));
  // With one formula blank the joined text would describe only half the result, so none is given.
  // The parentheses below keep each formula whole: "x + 1" and "t" subtract as "(x + 1) − (t)".
  if (x.empty() || y.empty()) return std::string();
  return CombinedName(combination, "(" + x + ")", "(" + y + ")");
}

}  // namespace

std::string DisplayName(const TFunction& function, const std::string& legendOrPath, int slot) {
  std::string name;
  if (signalfile::CharCount(function.Remark) > 1)
    name = signalfile::Trim(function.Remark);
  else if (signalfile::CharCount(function.FunctionX) > 1)
    name = signalfile::Trim(function.FunctionX);
  else
    name = signalfile::Trim(signalfile::BareName(legendOrPath));
  if (name.empty()) name = "ячейка " + SlotText(slot);
  return name;
}

std::string CombinedName(Combination combination, const std::string& nameA,
                         const std::string& nameB) {
  switch (combination) {
    case Combination::Sum:
      return nameA + " + " + nameB;
    case Combination::Difference:
      return nameA + " − " + nameB;
    case Combination::PhasePlane:
      break;
  }
  return "(" + nameA + ", " + nameB + ")";
}

CombineResult Combine(Combination combination, const TFunction& a, int slotA,
                      const std::string& nameA, const TFunction& b, int slotB,
                      const std::string& nameB) {
  CombineResult result;
  if (a.TwoVariable || b.TwoVariable) {
    // A is tested first, so when both are pair signals the refusal names A's slot.
    result.refusal = PairRefusal(combination, a.TwoVariable ? slotA : slotB);
    return result;
  }
  if (!HasSampleTimes(a) || !HasSampleTimes(b)) {
    result.refusal = NoOverlap(slotA, slotB);
    return result;
  }
  // A's samples within B's span: first ... last.
  const float from = b.Sample(0).X;
  const float to = b.Sample(b.Count() - 1).X;
  std::int32_t first = SampleAtOrBefore(a, from);
  // Steps up to the first sample not before B's start, also turning -1 into 0. With A at 0, 1, 2,
  // 3 and B from 0.5 to 2.5, `first` goes from 0 to 1 and `last` is 2, so two samples are kept.
  if (first < 0 || a.Sample(first).X < from) ++first;
  const std::int32_t last = SampleAtOrBefore(a, to);
  // Spans may overlap and still hold no sample of A: with A at 0 and 1 and B from 0.2 to 0.8,
  // `first` is 1 and `last` is 0.
  if (first >= a.Count() || last < first) {
    result.refusal = NoOverlap(slotA, slotB);
    return result;
  }

  try {
    auto function = std::make_unique<TFunction>();
    function->Remark = CombinedName(combination, nameA, nameB);
    function->Freq = a.Freq;
    function->StartTime = a.Sample(first).X;
    if (combination == Combination::PhasePlane) {
      function->TwoVariable = true;
      function->FunctionX = std::string(signalfile::Trim(a.FunctionX));
      function->FunctionY = std::string(signalfile::Trim(b.FunctionX));
    } else {
      function->FunctionX = CombinedFormula(combination, a, b);
    }
    ValueBetweenSamples valueOfB(b);
    for (std::int32_t i = first; i <= last; ++i) {
      const float valueA = a.Sample(i).Y;
      if (combination == Combination::PhasePlane) {
        // A pair carries no time: A's value takes the X place and B's the Y place. A's own time
        // needs no clamping, as `first` and `last` already keep it within B's span.
        function->Append(valueA, static_cast<float>(valueOfB.At(a.Sample(i).X)));
        continue;
      }
      // The time the result's header gives this sample, where B is taken (held within B's span,
      // which A's own time lies in, should the two differ in the last place).
      const float t =
          signalfile::OscilloscopeSampleTime(i - first, function->Freq, function->StartTime);
      const double valueB = valueOfB.At(std::clamp(t, from, to));
      // Computed in double, since `valueB` is one, and rounded to float once, on appending.
      const double value = combination == Combination::Sum ? valueA + valueB : valueA - valueB;
      function->Append(t, static_cast<float>(value));
    }
    // Handed over only when complete. If memory runs out earlier, the partial signal is freed and
    // `function` stays null beside the refusal.
    result.function = std::move(function);
  } catch (const std::bad_alloc&) {
    result.refusal = signalfile::kOutOfMemory;
  }
  return result;
}

}  // namespace vizor
