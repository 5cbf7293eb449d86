#pragma once
// The window's progress bar (0 ... 100) as the store and the drawing drive it.

namespace vizor {

class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  /// Sets the bar to `percent` and repaints it at once.
  virtual void SetProgress(int percent) = 0;
};

}  // namespace vizor
