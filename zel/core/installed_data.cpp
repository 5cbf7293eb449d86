#include "zel/core/installed_data.h"

#include <filesystem>

#include "signal/platform_file.h"

#ifndef SUITE_DATA_FROM_BIN
#define SUITE_DATA_FROM_BIN "../share/analog-suite"
#endif

namespace zel {

std::string InstalledDataFolder(const std::string& programFolder) {
  // Through UTF-8 both ways: a narrow path is in the ANSI code page on Windows.
  const std::filesystem::path base = programFolder.empty()
                                         ? std::filesystem::path(".")
                                         : signalfile::platform::FileSystemPath(programFolder);
  const std::u8string folder = (base / SUITE_DATA_FROM_BIN).lexically_normal().u8string();
  return std::string(folder.begin(), folder.end());
}

}  // namespace zel
