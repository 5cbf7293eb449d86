/*
 * Keeps undo and redo as moves of one index over a deque of full scheme copies. Record cuts off
 * what lies after the index and appends; Undo and Redo shift the index and hand out a pointer to a
 * stored copy, which RestoreScheme can write back. Unsaved work is judged apart from the steps, by
 * comparing file bytes, so undoing back to the saved scheme compares equal again.
 */
#include "orbalis/editor/edit_history.h"

#include <new>
#include <utility>

#include "orbalis/core/scheme_files.h"
#include "signal/number_text.h"

namespace orbalis {
namespace {

// A field missing from this comparison makes no step: Record would take an edit of it alone for no
// change.
bool SameBlock(const Block& a, const Block& b) {
  for (int slot = 1; slot <= SlotCount; ++slot) {
    if (a.GetInputs(slot) != b.GetInputs(slot) || a.GetK(slot) != b.GetK(slot)) return false;
  }
  return a.GetPosition() == b.GetPosition() && a.GetBlockName() == b.GetBlockName() &&
         a.GetInputFn() == b.GetInputFn() && a.GetFileName() == b.GetFileName() &&
         a.GetBlockType() == b.GetBlockType() && a.GetNU() == b.GetNU() &&
         a.GetWatchNum() == b.GetWatchNum() && a.GetBlockMin() == b.GetBlockMin() &&
         a.GetBlockMax() == b.GetBlockMax() && a.GetFreq() == b.GetFreq() &&
         a.GetStartTime() == b.GetStartTime() && a.GetEndTime() == b.GetEndTime() &&
         a.GetFileNameType() == b.GetFileNameType();
}

bool SameParameters(const RunParameters& a, const RunParameters& b) {
  return a.TStart == b.TStart && a.TEnd == b.TEnd && a.ComputeStep == b.ComputeStep &&
         a.DisplayStep == b.DisplayStep && a.SaveData == b.SaveData &&
         a.OutputFormat == b.OutputFormat;
}

}  // namespace

bool SameScheme(const Scheme& a, const Scheme& b) {
  if (a.BlockCount != b.BlockCount || a.LineCount != b.LineCount || a.WatchCount != b.WatchCount ||
      !SameParameters(a.Parameters, b.Parameters))
    return false;
  for (int n = 1; n <= a.BlockCount && n <= MaxBlocks; ++n) {
    if (!SameBlock(a.BlockAt(n), b.BlockAt(n))) return false;
  }
  return true;
}

void RestoreScheme(Scheme& scheme, const Scheme& from) {
  // The assignment below overwrites the name too, so it is set aside first.
  std::string fileName = std::move(scheme.SchemeFileName);
  scheme = from;
  scheme.SchemeFileName = std::move(fileName);
}

std::string SavedForm(const Scheme& scheme) {
  Scheme stored = scheme;
  RunParameters& p = stored.Parameters;
  // Two spellings of one number, such as "0.10" and "0.1", become the same text here; a number
  // beyond the range keeps its spelling.
  for (std::string* text : {&p.TStart, &p.TEnd, &p.ComputeStep, &p.DisplayStep}) {
    bool beyondRange = false;
    const double value = signalfile::ParseNumber(*text, beyondRange);
    if (!beyondRange) *text = signalfile::SystemNumberText(value, '.');
  }
  return SchemeFileBytes(stored);
}

void EditHistory::MarkSaved(const Scheme& scheme) {
  try {
    saved_ = SavedForm(scheme);
    savedKept_ = true;
  } catch (const std::bad_alloc&) {
    // Without the mark every scheme counts as unsaved: the question is asked rather than not.
    saved_.clear();
    savedKept_ = false;
  }
}

bool EditHistory::DiffersFromSaved(const Scheme& scheme) const {
  if (!savedKept_) return true;
  try {
    return SavedForm(scheme) != saved_;
  } catch (const std::bad_alloc&) {
    return true;
  }
}

void EditHistory::Reset(const Scheme& scheme) {
  states_.clear();
  current_ = 0;
  try {
    states_.push_back(State{scheme, 0});
  } catch (const std::bad_alloc&) {
    // No start either: nothing to undo.
  }
}

bool EditHistory::Record(const Scheme& scheme, int selection) {
  if (!states_.empty() && SameScheme(scheme, states_[current_].scheme)) return false;
  try {
    State step{scheme, selection};
    if (!states_.empty()) {
      // With five states and current_ at 2, states 3 and 4 go and the new one takes index 3.
      states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
    }
    states_.push_back(std::move(step));
  } catch (const std::bad_alloc&) {
    // No step can be kept: an undo must never go back to a state the scheme did not have.
    states_.clear();
    current_ = 0;
    try {
      states_.push_back(State{scheme, 0});
    } catch (const std::bad_alloc&) {
      // Not even the start: nothing to undo until the next Reset or Record.
    }
    return false;
  }
  // The start takes a place besides the steps: 101 states allow 100 undos. A 102nd pushes out the
  // front, the next state becomes the start, and indexes shift, so current_ is set afterwards.
  if (states_.size() > kMaxSteps + 1) states_.pop_front();
  current_ = states_.size() - 1;
  return true;
}

void EditHistory::Amend(const Scheme& scheme) {
  if (states_.empty()) return;
  try {
    states_[current_].scheme = scheme;
  } catch (const std::bad_alloc&) {
    // A failed assignment may leave the snapshot half written, so the whole history restarts.
    Reset(scheme);
  }
}

EditHistory::Target EditHistory::Undo() {
  if (!CanUndo()) return {};
  // Read before moving: the selection is stored with the state its step produced, not the one
  // returned to.
  const int selection = states_[current_].selection;
  --current_;
  return {&states_[current_].scheme, selection};
}

EditHistory::Target EditHistory::Redo() {
  if (!CanRedo()) return {};
  ++current_;
  return {&states_[current_].scheme, states_[current_].selection};
}

}  // namespace orbalis
