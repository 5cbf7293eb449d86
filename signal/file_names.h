#pragma once
// Path pieces and the existence test that the workbench applies to every file it is given.

#include <string>
#include <string_view>

namespace signalfile {

/// The text after the last path separator: "/" here; "\" or "/" on Windows, where a drive
/// letter's ":" ends the folder part too ("C:lab.skm" gives "lab.skm").
std::string_view BareName(std::string_view path);

/// The path less its bare name, separator included ("/home/u/" for "/home/u/a.dbn").
std::string_view FolderPart(std::string_view path);

/// True when `path` ends in `ending` (".svg"), ignoring the letter case of ASCII letters.
bool HasEnding(std::string_view path, std::string_view ending);

/// True when the file system reports a file (not a folder) for `path` whose name equals the
/// path's bare name, ignoring letter case.
bool FileExistsWithName(const std::string& path);

/// True when `path` names an existing folder.
bool FolderExists(const std::string& path);

/// A file-dialog filter of the suite's own form, "description|patterns|description|patterns|"
/// with patterns separated by ";", in the form Qt's file dialogs take: "description (patterns)"
/// entries joined by ";;". A description that ends in parentheses keeps its text and gets the
/// patterns, blank-separated, inside them; any other gets " (patterns)" appended.
std::string DialogFilter(std::string_view filter);

}  // namespace signalfile
