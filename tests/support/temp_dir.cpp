/*
 * Gives each test its own folder and reads or writes whole files as raw bytes. String paths are
 * UTF-8 throughout and become filesystem paths in one place, Utf8Path. The byte builders shift
 * values rather than copy memory order, so their output is the same on any host.
 */
#include "tests/support/temp_dir.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "signal/platform_file.h"

namespace testsupport {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("suite-test-" + std::to_string(rd()));
    // create_directory returns false if the folder already exists, and the loop then draws another
    // number; other errors throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may make files read-only; give write access back before removing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // Errors go into ec and are ignored, since a destructor must not throw.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const {
  // Joined as UTF-8 text, so that Cyrillic names reach the code under test as the programs
  // pass them on every system.
  const std::u8string folder = path_.u8string();
  return std::string(folder.begin(), folder.end()) + "/" + std::string(name);
}

std::filesystem::path Utf8Path(const std::string& path) {
  return signalfile::platform::FileSystemPath(path);
}

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::string ReadFileBytes(const std::string& path) {
  // Binary mode keeps line ends unchanged. If opening fails, the iterators meet at once and the
  // result is empty.
  std::ifstream in(Utf8Path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Le16(int value) {
  // Masking keeps the low 16 bits, so negatives come out in two's complement: -2 becomes FE FF.
  const auto v = static_cast<unsigned>(value) & 0xFFFFu;
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Le32(unsigned value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string LeFloat(float value) {
  unsigned bits = 0;
  // Copies the bit pattern, not the number: 1.0f is 0x3F800000 and comes out as 00 00 80 3F.
  std::memcpy(&bits, &value, 4);
  return Le32(bits);
}

std::string LeDouble(double value) {
  unsigned long long bits = 0;
  std::memcpy(&bits, &value, 8);
  std::string out;
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace testsupport
