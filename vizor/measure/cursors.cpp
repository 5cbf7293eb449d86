/*
 * Keeps two cursors as times and turns them into readout texts. Moves by pixels go from time to
 * column and back to the middle of the new column, while moves by samples store a sample's exact
 * time. Both act on the active cursor alone. The readouts take the two times and look up each
 * loaded slot's sample at or before them.
 */
#include "vizor/measure/cursors.h"

#include <cmath>
#include <limits>

#include "vizor/measure/sample_search.h"
#include "vizor/measure/statistics.h"

namespace vizor {

std::int32_t PixelColumn(const TPosition& position, double t) {
  const double x = (t - position.LeftTime()) * position.TimeScale() + position.PlotRect().Left;
  constexpr double kLimit = 1e9;
  // The negated comparisons also catch NaN, which goes to the left limit. Both limits fit 32 bits,
  // so the cast below is never out of range.
  if (!(x > -kLimit)) return static_cast<std::int32_t>(-kLimit);
  if (!(x < kLimit)) return static_cast<std::int32_t>(kLimit);
  return static_cast<std::int32_t>(x);  // toward zero, as the trace's pixels
}

double PixelMiddleTime(const TPosition& position, std::int32_t x) {
  // The half pixel keeps the time away from the column's edges: column 100 gives the time at
  // 100.5, which truncates back to 100.
  return position.PixelToWorld({x + 0.5, 0.0}).X;
}

void CursorPair::Place(const TPosition& position) {
  const std::int32_t width = position.PlotRect().Right - position.PlotRect().Left;
  positions_[0] = PixelMiddleTime(position, position.PlotRect().Left + width / 3);
  // Multiplying before dividing keeps the rounding small: a width of 400 puts the cursors at
  // columns 133 and 266 from the left edge.
  positions_[1] = PixelMiddleTime(position, position.PlotRect().Left + 2 * width / 3);
}

void CursorPair::MoveByPixels(const TPosition& position, std::int32_t pixels) {
  double& t = positions_[active_ - 1];
  t = PixelMiddleTime(position, PixelColumn(position, t) + pixels);
}

bool CursorPair::MoveBySamples(const TFunction& function, std::int32_t samples) {
  if (!HasSampleTimes(function) || samples == 0) return false;
  double& t = positions_[active_ - 1];
  const std::int32_t last = function.Count() - 1;
  std::int32_t from = SampleAtOrBefore(function, t);
  // Exact equality works here because a cursor moved by samples or snapped holds the sample's
  // float time, widened without loss.
  const bool onSample = from >= 0 && function.Sample(from).X == t;
  // Between samples (or before the first) the first step goes to the neighbour on that side.
  if (!onSample && samples > 0) {
    // With samples at 0, 1, 2, 3 and the cursor at 1.4, one step later goes to 2 and one step
    // earlier to 1; the part step counts as a whole one.
    ++from;
    --samples;
  } else if (!onSample && samples < 0 && from >= 0) {
    ++samples;
  }
  // Added in 64 bits, so a huge step is clamped to an end instead of overflowing.
  std::int64_t to = static_cast<std::int64_t>(from) + samples;
  if (to < 0) to = 0;
  if (to > last) to = last;
  t = function.Sample(static_cast<std::int32_t>(to)).X;
  return true;
}

bool CursorPair::SnapToSample(const TFunction& function) {
  const std::int32_t nearest = NearestSample(function, positions_[active_ - 1]);
  if (nearest < 0) return false;
  positions_[active_ - 1] = function.Sample(nearest).X;
  return true;
}

int CursorPair::Near(const TPosition& position, std::int32_t x, std::int32_t within) const {
  const int order[2] = {active_, 3 - active_};
  for (const int cursor : order) {
    // In 64 bits, since a far cursor's column may be a thousand million pixels away and the
    // difference could pass the 32-bit range.
    const std::int64_t off = static_cast<std::int64_t>(PixelColumn(position, Position(cursor))) - x;
    if (off >= -within && off <= within) return cursor;
  }
  return 0;
}

CursorValue ValueAtCursor(const TFunction& function, double t) {
  CursorValue value;
  // Times are checked first, as a signal with no samples has no last one to read. The negated
  // comparison also turns away a NaN time.
  if (!HasSampleTimes(function) || !(t <= function.Sample(function.Count() - 1).X)) return value;
  const std::int32_t index = SampleAtOrBefore(function, t);
  if (index < 0) return value;
  value.found = true;
  value.index = index;
  value.value = function.Sample(index).Y;
  return value;
}

namespace {

std::string ValueText(const CursorValue& value, char separator) {
  if (!value.found) return "—";
  if (std::isnan(value.value)) return "не число";
  return MeasuredText(value.value, separator);
}

}  // namespace

CursorReadouts ReadCursors(const TField& field,
                           const std::array<std::string, kSlotCount + 1>& names,
                           const CursorPair& cursors, char decimalSeparator) {
  CursorReadouts readouts;
  const double t1 = cursors.Position(1);
  const double t2 = cursors.Position(2);
  readouts.T1 = MeasuredText(t1, decimalSeparator);
  readouts.T2 = MeasuredText(t2, decimalSeparator);
  readouts.DeltaT = MeasuredText(t2 - t1, decimalSeparator);
  // Coinciding cursors would divide by zero. Times 0.5 and 0.25 give a difference of -0.25 but a
  // frequency of 4, whichever cursor is first.
  readouts.Frequency = t2 == t1 ? "—" : MeasuredText(1.0 / std::abs(t2 - t1), decimalSeparator);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const TFunction* function = field.Function(slot);
    // Empty slots give no row, so a row's place in the list is not its slot number; `Slot` carries
    // that.
    if (function == nullptr) continue;
    CursorSlotRow row;
    row.Slot = slot;
    row.Name = names[slot];
    row.Colour = function->Color;
    const CursorValue at1 = ValueAtCursor(*function, t1);
    const CursorValue at2 = ValueAtCursor(*function, t2);
    row.Value1 = ValueText(at1, decimalSeparator);
    row.Value2 = ValueText(at2, decimalSeparator);
    row.Delta = at1.found && at2.found
                    ? MeasuredText(static_cast<double>(at2.value) - at1.value, decimalSeparator)
                    : "—";
    readouts.Slots.push_back(row);
  }
  return readouts;
}

}  // namespace vizor
