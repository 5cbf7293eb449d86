#pragma once
// Where an installed suite keeps its data: the folder share/analog-suite of the install prefix,
// found from the folder of the program itself (bin/), so that a moved prefix still works.

#include <string>

namespace zel {

/// The suite's installed data folder for a program lying in `programFolder`.
std::string InstalledDataFolder(const std::string& programFolder);

}  // namespace zel
