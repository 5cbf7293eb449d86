/*
 * Answers each dialog at once, without waiting for anyone. Message text goes to out_, the reply
 * follows from answerYes_ and the kind of buttons, and errors_ counts error boxes so that a caller
 * can compare the count before and after its work.
 */
#include "apps/orbalis-run/console_dialogs.h"

namespace orbalis {

MessageAnswer ConsoleDialogs::ShowMessage(const std::string& caption, const std::string& text,
                                          MessageIcon icon, MessageButtons buttons) {
  // Two-line messages are joined by CR LF; a terminal and a script want plain line feeds.
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", and a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  std::fprintf(out_, "%s: %s\n", caption.c_str(), lines.c_str());
  std::fflush(out_);
  if (icon == MessageIcon::Error) ++errors_;
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return answerYes_ ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::OkCancel:
      return answerYes_ ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return MessageAnswer::Ok;
}

std::string ConsoleDialogs::OpenFile(const FileDialogRequest&) { return {}; }

std::string ConsoleDialogs::SaveFile(const FileDialogRequest&) { return {}; }

}  // namespace orbalis
