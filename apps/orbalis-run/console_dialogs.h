#pragma once
// The Dialogs of a program without a window: every box and question goes to standard error as
// "caption: text" (UTF-8), questions get the answer fixed on the command line, and file dialogs
// are cancelled.

#include <cstdio>
#include <string>

#include "orbalis/core/dialogs.h"

namespace orbalis {

class ConsoleDialogs : public Dialogs {
 public:
  /// `answerYes`: Yes/No boxes get Yes (OK/Cancel boxes OK) instead of No (Cancel).
  ConsoleDialogs(std::FILE* out, bool answerYes) : out_(out), answerYes_(answerYes) {}

  MessageAnswer ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                            MessageButtons buttons) override;
  std::string OpenFile(const FileDialogRequest& request) override;
  std::string SaveFile(const FileDialogRequest& request) override;

  /// Number of boxes shown with the error icon so far.
  int errorCount() const { return errors_; }

 private:
  std::FILE* out_;
  bool answerYes_;
  int errors_ = 0;
};

}  // namespace orbalis
