#pragma once
// The workbench's settings and their file "Orbalis.dat" in the work folder: version 2, seven flag
// bytes, then the generator's and the oscilloscope's paths as counted texts.

#include <string>

namespace orbalis {

/// File name of the settings file, always in the work folder.
inline constexpr char kOptionsFileName[] = "Orbalis.dat";
inline constexpr int kOptionsVersion = 2;

/// Executable names of the companion programs; the default paths name them in the work folder.
#ifdef _WIN32
inline constexpr char kZelExecutable[] = "zel.exe";
inline constexpr char kVizorExecutable[] = "vizor.exe";
#else
inline constexpr char kZelExecutable[] = "zel";
inline constexpr char kVizorExecutable[] = "vizor";
#endif

struct Options {
  bool CfmDeleteBlock = false;
  bool CfmDeleteLine = false;
  bool CfmDeleteWatch = false;
  bool MakeBlocksFill = true;
  bool MakeSortLines = true;
  bool KShowAlways = false;
  bool MsgOpenSave = false;
  std::string ZelPath = kZelExecutable;
  std::string VizorPath = kVizorExecutable;
};

/// Every setting to its default.
void SetDefaultOptions(Options& options);

/// Reads "Orbalis.dat" from `workDir` (the current folder when empty). False, with `options`
/// untouched, when the file is missing or unreadable, its version is not 2, a length is negative
/// or the file is shorter than its lengths announce.
bool LoadOptions(const std::string& workDir, Options& options);

/// Writes "Orbalis.dat" into `workDir`, replacing the old file only once the new one is complete.
/// Returns the message for the user, empty on success.
std::string SaveOptions(const std::string& workDir, const Options& options);

/// Full path of the settings file in `workDir`.
std::string OptionsFilePath(const std::string& workDir);

}  // namespace orbalis
