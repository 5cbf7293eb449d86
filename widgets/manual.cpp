/*
 * Finds the manual's first page from the program's folder and hands it to the browser. OpenManual
 * builds the path, checks that the file exists and only then asks Qt to open it, so a missing page
 * and a failed hand-over give different messages.
 */
#include "widgets/manual.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "signal/platform_file.h"
#include "widgets/file_system_paths.h"

#ifndef SUITE_MANUAL_FROM_BIN
// Joined to the program's folder; an absolute path defined here by the build would replace that
// folder altogether.
#define SUITE_MANUAL_FROM_BIN "../share/doc/analog-suite/manual"
#endif

namespace widgets {

std::string ManualPage(const std::string& programFolder) {
  // In the suite's form both ways, as the generator finds its installed tables.
  const std::filesystem::path base = programFolder.empty()
                                         ? std::filesystem::path(".")
                                         : signalfile::platform::FileSystemPath(programFolder);
  // Folds the ".." by text alone: /opt/suite/bin leads to
  // /opt/suite/share/doc/analog-suite/manual/index.html.
  const std::u8string page =
      (base / SUITE_MANUAL_FROM_BIN / "index.html").lexically_normal().u8string();
  return std::string(page.begin(), page.end());
}

std::string ManualMissingMessage(const std::string& page) {
  return "Не найден файл руководства " + page +
         ". Руководство ставится вместе с программами: поставьте их заново.";
}

std::string ManualNotOpenedMessage(const std::string& page) {
  return "Не удалось открыть руководство в браузере. Откройте в браузере файл " + page + ".";
}

std::string OpenManual(const std::string& programFolder) {
  const std::string page = ManualPage(programFolder);
  // With an error code a failed lookup gives false instead of throwing, and so ends in the
  // missing-file message.
  std::error_code error;
  if (!std::filesystem::is_regular_file(signalfile::platform::FileSystemPath(page), error))
    return ManualMissingMessage(page);
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(page))))
    return ManualNotOpenedMessage(page);
  return {};
}

}  // namespace widgets
