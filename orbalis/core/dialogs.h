#pragma once
// Every modal interaction of the workbench: message boxes, Yes/No questions and file dialogs.
// The window gives the core a Qt implementation; tests give it a scripted fake.

#include <string>

namespace orbalis {

enum class MessageIcon { None, Error, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

/// A standard open or save file dialog. `filter` keeps the workbench's own form,
/// "description|patterns|description|patterns|", which the Qt implementation converts.
struct FileDialogRequest {
  std::string title;
  std::string filter;
  std::string folder;    ///< initial folder
  std::string fileName;  ///< proposed file name
  bool mustExist = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  /// Shows a modal message box and returns the button pressed.
  virtual MessageAnswer ShowMessage(const std::string& caption, const std::string& text,
                                    MessageIcon icon, MessageButtons buttons) = 0;
  /// Returns the chosen path, or an empty text when the user cancels.
  virtual std::string OpenFile(const FileDialogRequest& request) = 0;
  virtual std::string SaveFile(const FileDialogRequest& request) = 0;
};

}  // namespace orbalis
