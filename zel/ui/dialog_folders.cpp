/*
 * Remembers one start folder for the file dialogs, chosen at construction and replaced as files
 * are chosen, and derives an output name from a description's path.
 */
#include "zel/ui/dialog_folders.h"

#include "signal/file_names.h"
#include "signal/platform_file.h"

namespace zel {

DialogFolders::DialogFolders(const std::string& programFolder, bool programFolderWritable,
                             const std::string& workFolder)
    : start_(programFolderWritable ? programFolder : workFolder) {}

void DialogFolders::Chose(const std::string& path) {
  std::string folder(signalfile::FolderPart(path));
  // "/home/u/" less its separator, as the folders are given; the root keeps its own.
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') &&
      folder[folder.size() - 2] != ':')
    folder.pop_back();
  // A path without a folder part leaves the start folder as it was. A drive root such as "C:\"
  // keeps its separator through the ':' test above.
  if (!folder.empty()) start_ = folder;
}

bool FolderMayBeWritten(const std::string& folder) {
  int error = 0;
  return signalfile::FolderExists(folder) && signalfile::platform::MayWrite(folder, error);
}

std::string OutputNameFor(const std::string& descriptionPath, bool binary) {
  std::string name(signalfile::BareName(descriptionPath));
  // Only the last extension goes: "a.b.zel" becomes "a.b.dbn". A leading dot is not taken for an
  // extension, so ".zel" becomes ".zel.dbn".
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name + (binary ? ".dbn" : ".dxt");
}

}  // namespace zel
