#pragma once
// Fakes of the generator core's interfaces: they record what a run shows and answer the error
// window from a script.

#include <deque>
#include <string>
#include <vector>

#include "zel/core/generation_run.h"
#include "zel/core/translator.h"

namespace testsupport {

class RecordingSink : public zel::MessageSink {
 public:
  std::vector<std::string> messages;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

class RecordingObserver : public zel::GenerationObserver {
 public:
  /// Answers for the next failed points; when none is left, `unanswered`.
  std::deque<zel::ErrorChoice> answers;
  zel::ErrorChoice unanswered = zel::ErrorChoice::Finish;  ///< "Закончить"

  std::vector<std::string> messages;  ///< message boxes, in order
  std::vector<std::string> failures;  ///< failure messages the error window showed
  std::vector<std::string> events;    ///< progress and notice calls, as short texts
  int progressMinimum = -1;
  int progressMaximum = -1;
  std::vector<int> progressValues;
  bool progressVisible = false;
  bool noticeVisible = false;
  int blocksNoticed = 0;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SetProgressRange(int minimum, int maximum) override {
    progressMinimum = minimum;
    progressMaximum = maximum;
  }
  void SetProgressValue(int value) override { progressValues.push_back(value); }
  void SetProgressVisible(bool visible) override {
    progressVisible = visible;
    events.push_back(visible ? "progress shown" : "progress hidden");
  }
  void SetWritingNotice(bool visible) override {
    noticeVisible = visible;
    if (visible) ++blocksNoticed;
    events.push_back(visible ? "notice on" : "notice off");
  }
  zel::ErrorChoice AskFailedPoint(const std::string& message) override {
    failures.push_back(message);
    if (answers.empty()) return unanswered;
    const zel::ErrorChoice answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace testsupport
