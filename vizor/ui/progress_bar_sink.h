#pragma once
// The window's progress bar ProgressBar1 as loading and redraws drive it: each value is shown at
// once, before the work goes on.

#include "vizor/store/progress_sink.h"

class QProgressBar;

namespace vizor {

class ProgressBarSink : public ProgressSink {
 public:
  /// `bar` must outlive the adapter.
  explicit ProgressBarSink(QProgressBar& bar) : bar_(bar) {}

  void SetProgress(int percent) override;

 private:
  QProgressBar& bar_;
};

}  // namespace vizor
