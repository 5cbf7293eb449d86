/*
 * Turns numbers and texts into little-endian bytes and back: what ByteWriter appends field by
 * field, ByteReader takes in the same order. Text is UTF-8 in memory and Windows-1251 in the
 * bytes, behind a 16-bit count. The reader checks the remaining bytes before it moves on, so
 * another read can be tried at the same position after a failure.
 */
#include "orbalis/core/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "signal/byte_source.h"
#include "signal/cp1251.h"
#include "signal/platform_file.h"

namespace orbalis {
namespace {

constexpr std::size_t kMaxCountedText = 32767;

}  // namespace

void ByteWriter::U8(std::uint8_t value) { bytes_ += static_cast<char>(value); }

void ByteWriter::I16(int value) {
  // Conversion to unsigned keeps the low 16 bits of a negative value too: -2 is written as FE FF.
  const auto v = static_cast<std::uint16_t>(value);
  bytes_ += static_cast<char>(v & 0xFF);
  bytes_ += static_cast<char>(v >> 8);
}

void ByteWriter::F64(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void ByteWriter::Raw(std::string_view bytes) { bytes_.append(bytes); }

void ByteWriter::CountedText(std::string_view utf8) {
  std::string text = signalfile::ToCp1251(utf8);
  // Cut after the conversion, since the count is of Windows-1251 bytes, not of UTF-8 ones.
  if (text.size() > kMaxCountedText) text.resize(kMaxCountedText);
  I16(static_cast<int>(text.size()));
  bytes_ += text;
}

bool ByteReader::U8(std::uint8_t& value) {
  if (remaining() < 1) return false;
  value = static_cast<std::uint8_t>(bytes_[pos_++]);
  return true;
}

bool ByteReader::I16(std::int16_t& value) {
  if (remaining() < 2) return false;
  const auto lo = static_cast<std::uint8_t>(bytes_[pos_]);
  const auto hi = static_cast<std::uint8_t>(bytes_[pos_ + 1]);
  // Passing through 16 unsigned bits brings the sign back: FE FF gives 0xFFFE, which is -2.
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  pos_ += 2;
  return true;
}

bool ByteReader::F64(double& value) {
  if (remaining() < 8) return false;
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
  std::memcpy(&value, &bits, sizeof value);
  pos_ += 8;
  return true;
}

bool ByteReader::Raw(std::size_t count, std::string& bytes) {
  // Compared with what is left rather than by adding to pos_, which a huge count could overflow.
  if (remaining() < count) return false;
  bytes.assign(bytes_.substr(pos_, count));
  pos_ += count;
  return true;
}

bool ByteReader::CountedText(std::string& utf8) {
  const std::size_t start = pos_;
  std::int16_t count = 0;
  if (!I16(count)) return false;
  std::string bytes;
  if (count < 0 || !Raw(static_cast<std::size_t>(count), bytes)) {
    // I16 has already moved past the count, so the position is put back by hand.
    pos_ = start;
    return false;
  }
  utf8 = signalfile::FromCp1251(bytes);
  return true;
}

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  // Only regular files are read, and opening never blocks (a named pipe chosen by mistake).
  return static_cast<bool>(signalfile::ReadFileStart(path, maxBytes, bytes));
}

}  // namespace orbalis
