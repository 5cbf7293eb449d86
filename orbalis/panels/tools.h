#pragma once
// Starting the companion programs, the generator (tbrCall button 1) and the oscilloscope
// (button 3), by the paths the settings keep. A relative path names a file in the work folder.

#include <string>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/options.h"

namespace orbalis {

/// Which start commands are available: `tbrCall` button 1 with `mnuRunZel`, and button 3 with
/// `mnuRunVizor`.
struct ToolAvailability {
  bool zel = false;
  bool vizor = false;
};

/// `path` made absolute against the work folder when it is relative. A bare name (no folder
/// part) that is not in the work folder names the file of that name in `programFolder`, the
/// workbench's own folder, when there is one there ("" looks nowhere else).
std::string ToolPath(const std::string& path, const std::string& workDir,
                     const std::string& programFolder = {});

/// True when `path` names an existing file whose own name equals `executableName`, ignoring
/// letter case (the file system's report of the name, without the folder).
bool ToolAvailable(const std::string& path, const std::string& executableName,
                   const std::string& workDir, const std::string& programFolder = {});

/// CheckTbrCall: the generator is available when ZelPath names an existing file called
/// kZelExecutable, the oscilloscope when VizorPath names one called kVizorExecutable.
ToolAvailability CheckTbrCall(const Options& options, const std::string& workDir,
                              const std::string& programFolder = {});

/// Starts a program as a process of its own, without waiting for it.
class ToolLauncher {
 public:
  virtual ~ToolLauncher() = default;
  /// Starts `program` with no arguments and `workDir` as its current folder; false when it
  /// could not be started.
  virtual bool StartDetached(const std::string& program, const std::string& workDir) = 0;
  /// The folder where bare program names are also looked for (the workbench's own); "" for none.
  virtual std::string ProgramFolder() const { return {}; }
};

/// The real launcher: a detached QProcess.
class ProcessToolLauncher : public ToolLauncher {
 public:
  bool StartDetached(const std::string& program, const std::string& workDir) override;
  /// The folder of the workbench's executable, so that an installed workbench finds the
  /// installed generator and oscilloscope beside it.
  std::string ProgramFolder() const override;
};

inline constexpr char kStartToolCaption[] = "Ошибка :";
inline constexpr char kZelStartFailure[] =
    "Не удалось вызвать \"Генератор\" ! Проверьте правильность пути.";
inline constexpr char kVizorStartFailure[] =
    "Не удалось вызвать \"Осциллограф\" !  Проверьте правильность пути.";

/// StartTool with k = 1 (generator) or 3 (oscilloscope): checks the availability again, makes
/// the work folder current and starts the program; a start that fails shows its failure text
/// (caption "Ошибка :", error icon). An unavailable program or another k does nothing.
/// Returns the availability found, for the window to enable its start commands by.
ToolAvailability StartTool(int k, const Options& options, const std::string& workDir,
                           Dialogs& dialogs, ToolLauncher& launcher);

}  // namespace orbalis
