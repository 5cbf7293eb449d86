#pragma once
// The user manual of the suite, opened from each program's help menu ("Руководство", F1): its
// first page is found from the program's own folder, as the installed documentation folder lies
// beside bin/ (share/doc/analog-suite/manual/); the build tree keeps the same layout. The page is
// handed to the user's browser through QDesktopServices::openUrl, whose handler for "file"
// addresses the tests replace.

#include <string>

namespace widgets {

/// The manual's first page for a program lying in `programFolder` (both in the suite's form of
/// paths: UTF-8 on Windows, the file system's bytes elsewhere).
std::string ManualPage(const std::string& programFolder);

/// Opens the manual's first page in the user's browser. Empty when it was handed over; else
/// the message to show, which names the page looked for.
std::string OpenManual(const std::string& programFolder);

/// The message for a manual not found at `page`, and for one no browser took.
std::string ManualMissingMessage(const std::string& page);
std::string ManualNotOpenedMessage(const std::string& page);

}  // namespace widgets
