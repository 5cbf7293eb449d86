#pragma once
// Where loading a signal and redrawing the picture report how far they have come (0 ... 100).
// The window passes an adapter over its progress bar; tests record the values.

namespace vizor {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  /// Shows `percent` at once.
  virtual void SetProgress(int percent) = 0;
};

}  // namespace vizor
