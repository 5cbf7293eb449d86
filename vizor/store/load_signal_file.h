#pragma once
// Reading a signal file into a new TFunction by the oscilloscope's rules, with progress.

#include <string>

#include "vizor/store/progress_sink.h"
#include "vizor/store/tfunction.h"
#include "vizor/viewport/error_dialog.h"

namespace vizor {

/// Shown when a file holds more samples than one signal can: the first kMaxSamples are kept.
std::string TooManySamplesMessage(const std::string& path);

/// Fills `function` (new, empty) from the file at `path`. Read errors of single samples and a
/// file longer than kMaxSamples samples are reported through `errors` and loading goes on (or
/// keeps what it has). Text files drive `progress` (may be null), which ends at 0. False, with
/// the reason shown and `function` left empty, when the file cannot be opened or read at all.
bool LoadSignalFile(TFunction& function, const std::string& path, ProgressSink* progress,
                    ErrorDialog& errors);

}  // namespace vizor
