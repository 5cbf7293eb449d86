#pragma once
// The oscilloscope's one way to report a refusal or an error. The window shows the modal error
// dialog, tests record the messages, vizor-render prints them.

#include <string>

namespace vizor {

class ErrorDialog {
 public:
  virtual ~ErrorDialog() = default;
  /// Shows `message` (UTF-8) and returns when the user has closed the dialog.
  virtual void ShowError(const std::string& message) = 0;
};

}  // namespace vizor
