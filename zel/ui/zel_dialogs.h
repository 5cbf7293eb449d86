#pragma once
// Every modal interaction of the generator's windows: its plain OK message boxes, the file
// dialogs, the file-type dialog and the error window of a run; and the hand-over of a finished
// file to the oscilloscope. QtZelDialogs shows the real ones;
// tests script the answers.

#include <optional>
#include <string>

#include "zel/core/generation_run.h"
#include "zel/core/translator.h"

namespace zel {

/// A standard open or save dialog. `filter` keeps the generator's own form,
/// "description|patterns|description|patterns".
struct FileRequest {
  std::string title;
  std::string filter;
  std::string folder;    ///< initial folder
  std::string fileName;  ///< proposed name
  std::string defaultSuffix;
};

class ZelDialogs : public MessageSink {
 public:
  /// The chosen path; nothing when the user cancels.
  virtual std::optional<std::string> SaveFile(const FileRequest& request) = 0;
  virtual std::optional<std::string> OpenFile(const FileRequest& request) = 0;
  /// The file-type dialog frmFileType; true for "Двоичный".
  virtual bool ChooseFileType() = 0;
  /// The error window frmMistHandle for a point that cannot be evaluated.
  virtual ErrorChoice AskFailedPoint(const std::string& message) = 0;
  /// After a finished run with "Вывести на Осцилограф после генерирования" checked: the file in
  /// the oscilloscope, the one already open or a new one (widgets/vizor_link.h).
  virtual void ShowInOscilloscope(const std::string& path) = 0;
};

}  // namespace zel
