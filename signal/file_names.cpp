#include "signal/file_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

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

}  // namespace signalfile
