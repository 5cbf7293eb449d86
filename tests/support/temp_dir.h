#pragma once
// Temporary folders and whole-file byte helpers for tests.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

/// A fresh, empty folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Full path of `name` inside the folder, as a string.
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

/// A UTF-8 path as a filesystem path (a narrow path is in the ANSI code page on Windows).
std::filesystem::path Utf8Path(const std::string& path);
/// The names in `folder` (files, folders and the rest), sorted.
std::set<std::string> NamesIn(const std::filesystem::path& folder);
/// The whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
/// Writes `bytes` as the whole file.
void WriteFileBytes(const std::string& path, std::string_view bytes);

/// Little-endian byte builders for spelling out expected files.
std::string Le16(int value);
std::string Le32(unsigned value);
std::string LeFloat(float value);
std::string LeDouble(double value);

}  // namespace testsupport
