#pragma once
// Little-endian byte building and bounds-checked reading for the workbench's own binary files
// (scheme and settings files), and the whole-file read they share. They are written through
// signalfile::ReplaceFile (signal/output_file.h), the suite's one rule for replacing a file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbalis {

/// Builds a binary file in memory, field by field, in file order.
class ByteWriter {
 public:
  void U8(std::uint8_t value);
  void I16(int value);  ///< the low 16 bits, little-endian
  void F64(double value);
  void Raw(std::string_view bytes);
  /// A counted text: signed 16-bit character count, then the Windows-1251 bytes of `utf8`.
  /// A text beyond 32767 characters is cut there, the most the count can announce.
  void CountedText(std::string_view utf8);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

/// Reads a binary file held in memory. Every read reports whether the bytes were there; a failed
/// read leaves its output untouched and the position where it was.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& value);
  bool I16(std::int16_t& value);
  bool F64(double& value);
  bool Raw(std::size_t count, std::string& bytes);
  /// A counted text, converted to UTF-8. Fails on a negative count or one beyond the end.
  bool CountedText(std::string& utf8);

  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

/// Reads the file into `bytes`, at most its first `maxBytes` (a layout's largest valid size, so
/// that a wrong choice of a huge file costs nothing). False when it cannot be opened or read.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace orbalis
