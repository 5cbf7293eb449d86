#pragma once
// The undo history of the workbench editor: whole snapshots of the scheme, one per step, with the
// block whose panel was open while the step was made. The scheme file's name is no part of a
// snapshot (saving changes no step), nor are the run's current values. A snapshot is small (at
// most 15 blocks), so 100 steps take little memory unless the blocks carry texts of thousands of
// characters. It also keeps what the scheme file last loaded, saved or made new holds, so that
// the window can tell unsaved work.

#include <cstddef>
#include <deque>
#include <string>

#include "orbalis/core/scheme.h"

namespace orbalis {

/// True when the two schemes hold the same blocks, counters and run parameters: everything a
/// scheme file stores and the panels show, less the file's name and the run's current values.
bool SameScheme(const Scheme& a, const Scheme& b);

class EditHistory {
 public:
  /// Steps kept; the oldest go first beyond it.
  static constexpr std::size_t kMaxSteps = 100;

  /// Where an undo or a redo goes: the scheme to restore and the block whose panel is open
  /// there (the one open while the step was made); 0 for none. A null scheme: nowhere.
  struct Target {
    const Scheme* scheme = nullptr;
    int selection = 0;
  };

  /// `scheme` is the start; no step to undo or redo.
  void Reset(const Scheme& scheme);
  /// Records `scheme` as a new step, made with block `selection`'s panel open, when it differs
  /// from the current state; the steps that could be redone are dropped. True when recorded.
  /// Without the memory for the step the history starts again from `scheme`.
  bool Record(const Scheme& scheme, int selection);
  /// Replaces the current state's snapshot without making a step (what showing a panel wrote).
  void Amend(const Scheme& scheme);

  /// `scheme` is what its file holds now (loaded, saved or made new).
  void MarkSaved(const Scheme& scheme);
  /// True when `scheme`'s file would differ from the one marked saved: anything a scheme file
  /// stores, the four times by their values. Also true when the mark could not be kept.
  bool DiffersFromSaved(const Scheme& scheme) const;

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < states_.size(); }
  /// One step back: the state before the step.
  Target Undo();
  /// One step forward: the state after the step.
  Target Redo();

 private:
  struct State {
    Scheme scheme;
    int selection = 0;  ///< the panel open while the step was made
  };
  /// states_[0] is the start; states_[i] for i ≥ 1 is the scheme after step i.
  std::deque<State> states_{State{}};
  std::size_t current_ = 0;
  std::string saved_;       ///< SavedForm of the scheme marked saved
  bool savedKept_ = false;  ///< saved_ holds it
};

/// The bytes of `scheme`'s file with the four times written as their values, so that two
/// schemes compare equal exactly when saving them would store the same scheme.
std::string SavedForm(const Scheme& scheme);

/// Copies `from` into `scheme` as a snapshot holds it: every block, counter and run parameter,
/// keeping `scheme`'s file name.
void RestoreScheme(Scheme& scheme, const Scheme& from);

}  // namespace orbalis
