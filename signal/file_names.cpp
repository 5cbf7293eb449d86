/*
 * Splits paths at their last separator, compares names without regard to letter case and rewrites
 * dialog filters. BareName decides where a path is cut and FolderPart takes what is left, so the
 * two joined give the path again. Both return views into the text they were given, which has to
 * outlive them.
 */
#include "signal/file_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "signal/number_text.h"
#include "signal/platform_file.h"

namespace signalfile {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// "C:" before a name that is relative to that drive's current folder ("C:lab.skm").
std::size_t DrivePrefix(std::string_view path) {
#ifdef _WIN32
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    return 2;
#endif
  static_cast<void>(path);
  return 0;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // tolower takes only values of unsigned char or EOF; a plain char holding a non-ASCII byte may
  // be negative, hence the casts.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool HasEnding(std::string_view path, std::string_view ending) {
  return path.size() >= ending.size() &&
         EqualIgnoringCase(path.substr(path.size() - ending.size()), ending);
}

std::string_view BareName(std::string_view path) {
  std::size_t pos = path.size();
  while (pos > 0 && !IsSeparator(path[pos - 1])) --pos;
  // Only a path without a separator is looked at for a drive, since in "C:\a.skm" the cut already
  // lies behind the backslash.
  if (pos == 0) pos = DrivePrefix(path);
  return path.substr(pos);
}

std::string_view FolderPart(std::string_view path) {
  return path.substr(0, path.size() - BareName(path).size());
}

bool FileExistsWithName(const std::string& path) {
  const std::string_view bare = BareName(path);
  // An empty path, or one that ends in a separator, has no name to compare, so the disk is not
  // asked.
  if (bare.empty()) return false;
  std::string name;
  if (!platform::NameOnDisk(path, name)) return false;
  return EqualIgnoringCase(name, bare);
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  return platform::Status(path).kind == platform::FileKind::Folder;
}

std::string DialogFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::string result;
  // Parts are taken in pairs; the empty part behind a closing "|" has no partner and falls away.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    std::string_view rest = parts[i + 1];
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(';');
      const std::string_view pattern = Trim(rest.substr(0, semicolon));
      if (!pattern.empty()) patterns += (patterns.empty() ? "" : " ") + std::string(pattern);
      rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
    const std::string_view description = Trim(parts[i]);
    if (description.empty() && patterns.empty()) continue;
    std::string entry;
    const std::size_t open = description.rfind('(');
    // "Plots (all)" with "*.svg;*.png" becomes "Plots (*.svg *.png)": what follows the last "(" is
    // replaced by the patterns.
    if (!description.empty() && description.back() == ')' && open != std::string_view::npos) {
      entry = std::string(description.substr(0, open + 1)) + patterns + ")";
    } else {
      entry = std::string(description) + (description.empty() ? "(" : " (") + patterns + ")";
    }
    result += (result.empty() ? "" : ";;") + entry;
  }
  return result;
}

}  // namespace signalfile
