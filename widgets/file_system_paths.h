#pragma once
// Paths between the file system and Qt, converted here only. The file system's own names are
// bytes that need not be UTF-8 (a folder named in Windows-1251 on Linux), while Qt holds text and
// turns bytes that are not UTF-8 into replacement characters. So paths the programs find
// themselves (the current folder, their own folder) never pass through Qt, and a path that Qt
// gives back (a file dialog's choice, a dropped file, a settings field) gets the bytes of the
// folders it was shown again: of the current folder, the program's folder, and every folder
// handed to Qt through PathToQt.

#include <QString>
#include <string>

namespace widgets {

/// The current folder as the file system names it.
std::string CurrentFolder();
/// The running program's folder as the file system names it.
std::string ProgramFolder();

/// `path` (the suite's form: UTF-8 on Windows, the file system's bytes elsewhere) as Qt takes it.
QString PathToQt(const std::string& path);
/// The folder a file dialog starts in for `folder` ("" for the current one): the folder itself,
/// or the nearest folder above it whose name Qt can hold (its dialogs cannot show the others,
/// and would start wherever they were last instead).
QString DialogFolder(const std::string& folder);
/// A path that Qt gives back, in the suite's form.
std::string PathFromQt(const QString& path);

}  // namespace widgets
