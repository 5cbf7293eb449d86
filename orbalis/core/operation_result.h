#pragma once
// What a model operation returns: success, or a refusal with its message for the window to show
// (caption "Ошибка", error icon), and the form in which those messages quote file paths.

#include <string>
#include <string_view>

#include "orbalis/core/dialogs.h"

namespace orbalis {

struct OperationResult {
  bool ok = true;
  /// The refusal's text, two lines joined by "\r\n"; empty on success, and empty for a call
  /// whose preconditions did not hold (nothing done, nothing to report).
  std::string message;
  /// OK for most refusals; AddLine into an external input asks with OK and Cancel.
  MessageButtons buttons = MessageButtons::Ok;

  static OperationResult Success() { return {}; }
  static OperationResult Refusal(std::string text, MessageButtons buttons = MessageButtons::Ok) {
    return {false, std::move(text), buttons};
  }
  explicit operator bool() const { return ok; }
};

inline constexpr const char* kErrorCaption = "Ошибка";

/// Shows a refusal's message (caption "Ошибка", error icon); does nothing on success or for
/// an empty message.
void ShowRefusal(Dialogs& dialogs, const OperationResult& result);

/// The UTF-8 text in upper case: Latin a..z and the Cyrillic letters of Windows-1251
/// ("файл.dbn" gives "ФАЙЛ.DBN"); every other character unchanged.
std::string UpperText(std::string_view utf8);

/// A file's path or name as a message quotes it: as it is where file names are case-sensitive,
/// so that it names the file; upper-cased (UpperText) on Windows, as its messages always were.
std::string FileNameInMessage(std::string_view path);

}  // namespace orbalis
