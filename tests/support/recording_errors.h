#pragma once
// Test fakes for the oscilloscope's interfaces: an error dialog that records every message and a
// progress bar that records every value.

#include <string>
#include <vector>

#include "vizor/store/progress_sink.h"
#include "vizor/viewport/error_dialog.h"

namespace testsupport {

class RecordingErrors : public vizor::ErrorDialog {
 public:
  void ShowError(const std::string& message) override { messages.push_back(message); }
  std::vector<std::string> messages;
};

class RecordingProgress : public vizor::ProgressSink {
 public:
  void SetProgress(int percent) override { values.push_back(percent); }
  std::vector<int> values;
};

}  // namespace testsupport
