#include "signal/file_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "signal/number_text.h"

namespace signalfile {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == ':' || c == '/';
#else
  return c == '/';
#endif
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view BareName(std::string_view path) {
  std::size_t pos = path.size();
  while (pos > 0 && !IsSeparator(path[pos - 1])) --pos;
  return path.substr(pos);
}

std::string_view FolderPart(std::string_view path) {
  return path.substr(0, path.size() - BareName(path).size());
}

bool FileExistsWithName(const std::string& path) {
  const std::string_view bare = BareName(path);
  if (bare.empty()) return false;
  std::error_code ec;
  const std::filesystem::path fsPath(path);
  if (!std::filesystem::is_regular_file(fsPath, ec) || ec) return false;
  // The name as the file system reports it.
  return EqualIgnoringCase(fsPath.filename().string(), bare);
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(path), ec) && !ec;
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
