#pragma once
// The two vertical cursors of the picture and what they read. A cursor is a time (a horizontal
// coordinate), so it stays on the signal when the view changes; it is moved by pixels of the
// current view or by the samples of one slot, and snapped to that slot's nearest sample. For
// each cursor the readouts give every loaded slot's value at its time (the sample at or before
// it), then the difference of the two times, its inverse in Hz and each slot's difference.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vizor/store/tfield.h"
#include "vizor/viewport/viewport.h"

namespace vizor {

/// The pixel column of time `t` in the view (the forward mapping), held within the int range.
std::int32_t PixelColumn(const TPosition& position, double t);
/// The time at the middle of pixel column `x`.
double PixelMiddleTime(const TPosition& position, std::int32_t x);

class CursorPair {
 public:
  /// Cursor 1 or 2.
  double Position(int cursor) const { return positions_[cursor == 2 ? 1 : 0]; }
  /// The cursor the keyboard moves.
  int Active() const { return active_; }
  void SetActive(int cursor) { active_ = cursor == 2 ? 2 : 1; }
  void SwitchActive() { active_ = 3 - active_; }

  /// Both cursors to the middles of the columns at a third and at two thirds of the view.
  void Place(const TPosition& position);
  void MoveTo(int cursor, double t) { positions_[cursor == 2 ? 1 : 0] = t; }
  /// The active cursor `pixels` columns to the right (left when negative), to that column's
  /// middle.
  void MoveByPixels(const TPosition& position, std::int32_t pixels);
  /// The active cursor `samples` samples of `function` later (earlier when negative), from the
  /// sample it stands on or, between samples, from the one it passes first; held at the first
  /// and the last sample. False (nothing moved) without sample times.
  bool MoveBySamples(const TFunction& function, std::int32_t samples);
  /// The active cursor to the time of the nearest sample of `function`; false without sample
  /// times.
  bool SnapToSample(const TFunction& function);
  /// The cursor whose column lies within `within` pixels of column `x`, the active one first; 0
  /// for none.
  int Near(const TPosition& position, std::int32_t x, std::int32_t within) const;

 private:
  std::array<double, 2> positions_{0.0, 0.0};
  int active_ = 1;
};

/// A slot's value at time `t`: the sample at or before it.
struct CursorValue {
  bool found = false;  ///< false before the first sample, after the last, or without times
  std::int32_t index = -1;
  float value = 0.0f;
};
/// The sample at or before `t`, if `t` lies within the first ... last sample time.
CursorValue ValueAtCursor(const TFunction& function, double t);

/// One loaded slot's row of the readouts.
struct CursorSlotRow {
  int Slot = 0;
  std::string Name;
  std::uint32_t Colour = 0;
  std::string Value1;  ///< at cursor 1; "—" where there is none, "не число" for NaN
  std::string Value2;
  std::string Delta;  ///< value at cursor 2 minus value at cursor 1
};

struct CursorReadouts {
  std::string T1;
  std::string T2;
  std::string DeltaT;                ///< t2 - t1
  std::string Frequency;             ///< 1 / |t2 - t1| in Hz; "—" when the cursors coincide
  std::vector<CursorSlotRow> Slots;  ///< the loaded slots in order
};

/// The readouts of the two cursors over every loaded slot of `field`; `names` are the legend's
/// names of slots 1 ... 8 (index 0 unused), numbers with `decimalSeparator`.
CursorReadouts ReadCursors(const TField& field,
                           const std::array<std::string, kSlotCount + 1>& names,
                           const CursorPair& cursors, char decimalSeparator);

}  // namespace vizor
