/*
 * Builds the path of the shared data from the program's folder: "/opt/zel/bin" gives
 * "/opt/zel/share/analog-suite", and an empty folder counts as the current one.
 */
#include "zel/installed_data.h"

#include <filesystem>

#ifndef SUITE_DATA_FROM_BIN
#define SUITE_DATA_FROM_BIN "../share/analog-suite"
#endif

namespace zel {

std::string InstalledDataFolder(const std::string& programFolder) {
  // The text is only normalised; the disk is not asked whether the folder exists.
  const std::filesystem::path base = programFolder.empty() ? "." : programFolder;
  return (base / SUITE_DATA_FROM_BIN).lexically_normal().string();
}

}  // namespace zel
