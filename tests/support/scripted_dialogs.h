#pragma once
// A Dialogs fake: records every box and file dialog and returns the answers scripted in advance.

#include <deque>
#include <string>
#include <vector>

#include "orbalis/core/dialogs.h"

namespace testsupport {

struct RecordedMessage {
  std::string caption;
  std::string text;
  orbalis::MessageIcon icon;
  orbalis::MessageButtons buttons;
};

class ScriptedDialogs : public orbalis::Dialogs {
 public:
  /// Answers for the next boxes, in order; when none is left, Yes/No and Yes/No/Cancel boxes
  /// get No, OK/Cancel boxes Cancel and OK boxes OK.
  std::deque<orbalis::MessageAnswer> answers;
  /// Paths for the next file dialogs, in order; "" stands for cancel. Empty queue: cancel.
  std::deque<std::string> paths;

  std::vector<RecordedMessage> messages;
  std::vector<orbalis::FileDialogRequest> openRequests;
  std::vector<orbalis::FileDialogRequest> saveRequests;

  orbalis::MessageAnswer ShowMessage(const std::string& caption, const std::string& text,
                                     orbalis::MessageIcon icon,
                                     orbalis::MessageButtons buttons) override {
    messages.push_back({caption, text, icon, buttons});
    if (!answers.empty()) {
      const auto answer = answers.front();
      answers.pop_front();
      return answer;
    }
    switch (buttons) {
      case orbalis::MessageButtons::YesNo:
      case orbalis::MessageButtons::YesNoCancel:
        return orbalis::MessageAnswer::No;
      case orbalis::MessageButtons::OkCancel:
        return orbalis::MessageAnswer::Cancel;
      case orbalis::MessageButtons::Ok:
        break;
    }
    return orbalis::MessageAnswer::Ok;
  }

  std::string OpenFile(const orbalis::FileDialogRequest& request) override {
    openRequests.push_back(request);
    return NextPath();
  }

  std::string SaveFile(const orbalis::FileDialogRequest& request) override {
    saveRequests.push_back(request);
    return NextPath();
  }

 private:
  std::string NextPath() {
    if (paths.empty()) return {};
    std::string path = paths.front();
    paths.pop_front();
    return path;
  }
};

}  // namespace testsupport
