#pragma once
// Where the generator's file dialogs start, and the output name proposed for a description:
// the program's own folder only where it may be written (a copy unpacked by hand), else the
// work folder (an installed program, whose folder its users cannot write); after that the folder
// of the file last chosen in any of the dialogs.

#include <string>

namespace zel {

class DialogFolders {
 public:
  DialogFolders(const std::string& programFolder, bool programFolderWritable,
                const std::string& workFolder);

  /// The folder the next file dialog starts in.
  const std::string& Start() const { return start_; }
  /// A file was chosen in a dialog: the next one starts in its folder.
  void Chose(const std::string& path);

 private:
  std::string start_;
};

/// Whether the user may write into `folder` (the program's folder, at start-up).
bool FolderMayBeWritten(const std::string& folder);

/// The output file proposed after the description `descriptionPath` was opened: its bare name
/// with the extension ".dbn" (binary) or ".dxt" (text) in place of its own.
std::string OutputNameFor(const std::string& descriptionPath, bool binary);

}  // namespace zel
