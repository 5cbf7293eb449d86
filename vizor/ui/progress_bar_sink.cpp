/*
 * Paints each new value with repaint() inside the call, not waiting for the event loop.
 */
#include "vizor/ui/progress_bar_sink.h"

#include <QProgressBar>

namespace vizor {

void ProgressBarSink::SetProgress(int percent) {
  bar_.setValue(percent);
  bar_.repaint();
}

}  // namespace vizor
