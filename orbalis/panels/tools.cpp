/*
 * Finds the two external programs and starts them as detached processes. ToolPath turns a
 * configured path into a full one, ToolAvailable tests the file there, and CheckTbrCall does so
 * for both programs. StartTool repeats that check before launching, so a program removed in the
 * meantime is not started.
 */
#include "orbalis/panels/tools.h"

#include <QString>
#include <filesystem>
#include <system_error>

#include "signal/file_names.h"
#include "signal/platform_file.h"
#include "widgets/file_system_paths.h"
#include "widgets/programs.h"

namespace orbalis {
namespace {

// Paths go through UTF-8 both ways: a narrow path is in the ANSI code page on Windows.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// Compares through QString, since folding single UTF-8 bytes would miss letters outside ASCII.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                      Qt::CaseInsensitive) == 0;
}

}  // namespace

// Empty and absolute paths come back unchanged. With work folder "/w" and program folder "/p",
// "a.exe" gives "/w/a.exe" if that exists, else "/p/a.exe" if that exists, else "/w/a.exe" again.
// A path with a folder part, such as "sub/a.exe", is looked for only under the work folder.
std::string ToolPath(const std::string& path, const std::string& workDir,
                     const std::string& programFolder) {
  const std::filesystem::path given = signalfile::platform::FileSystemPath(path);
  if (path.empty() || given.is_absolute()) return path;
  std::error_code error;
  const std::filesystem::path base = workDir.empty()
                                         ? std::filesystem::current_path(error)
                                         : signalfile::platform::FileSystemPath(workDir);
  const std::filesystem::path inWorkDir = base / given;
  if (programFolder.empty() || !signalfile::FolderPart(path).empty() ||
      std::filesystem::exists(inWorkDir, error))
    return Utf8(inWorkDir);
  const std::filesystem::path beside = signalfile::platform::FileSystemPath(programFolder) / given;
  return Utf8(std::filesystem::exists(beside, error) ? beside : inWorkDir);
}

bool ToolAvailable(const std::string& path, const std::string& executableName,
                   const std::string& workDir, const std::string& programFolder) {
  if (path.empty()) return false;
  const std::string full = ToolPath(path, workDir, programFolder);
  // The file name must match as well, so another existing program does not count as this tool.
  return signalfile::FileExistsWithName(full) &&
         SameNameIgnoringCase(signalfile::BareName(full), executableName);
}

ToolAvailability CheckTbrCall(const Options& options, const std::string& workDir,
                              const std::string& programFolder) {
  return {ToolAvailable(options.ZelPath, kZelExecutable, workDir, programFolder),
          ToolAvailable(options.VizorPath, kVizorExecutable, workDir, programFolder)};
}

std::string ProcessToolLauncher::ProgramFolder() const { return widgets::ProgramFolder(); }

bool ProcessToolLauncher::StartDetached(const std::string& program, const std::string& workDir) {
  return widgets::StartDetached(program, workDir);
}

// `k` selects the program: 1 or 3. Another value, or a program that is not available, starts
// nothing and shows no message; the caller gets the availability found before the launch.
ToolAvailability StartTool(int k, const Options& options, const std::string& workDir,
                           Dialogs& dialogs, ToolLauncher& launcher) {
  const std::string programFolder = launcher.ProgramFolder();
  const ToolAvailability available = CheckTbrCall(options, workDir, programFolder);
  std::string path;
  const char* failure = nullptr;
  if (k == 1 && available.zel) {
    path = options.ZelPath;
    failure = kZelStartFailure;
  } else if (k == 3 && available.vizor) {
    path = options.VizorPath;
    failure = kVizorStartFailure;
  } else {
    return available;
  }
  // Failure to change the folder is ignored, and the launch goes ahead.
  if (!workDir.empty()) {
    std::error_code error;
    std::filesystem::current_path(signalfile::platform::FileSystemPath(workDir), error);
  }
  // Always an absolute path: a bare name would otherwise be looked up along PATH instead of
  // in the work folder.
  if (!launcher.StartDetached(ToolPath(path, workDir, programFolder), workDir)) {
    // `failure` is set here, because both branches that reach the launch assign it.
    dialogs.ShowMessage(kStartToolCaption, failure, MessageIcon::Error, MessageButtons::Ok);
  }
  return available;
}

}  // namespace orbalis
