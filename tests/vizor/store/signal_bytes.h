#pragma once
// Signal-file bytes spelled out for the store's tests.

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

/// A 107-byte binary header: fields padded with blanks, Freq as 16 bits, Type, StartTime single.
inline std::string BinaryHeader(const std::string& remark, const std::string& functionX, int freq,
                                int type, float start) {
  std::string bytes = remark;
  bytes.resize(20, ' ');
  std::string x = functionX;
  x.resize(40, ' ');
  bytes += x + std::string(40, ' ') + Le16(freq) + std::string(1, static_cast<char>(type)) +
           LeFloat(start);
  return bytes;
}

inline std::string Singles(const std::vector<float>& values) {
  std::string bytes;
  for (float v : values) bytes += LeFloat(v);
  return bytes;
}

}  // namespace testsupport
