#pragma once
// The logical header that both signal-file layouts carry, the layouts themselves, and the result
// type of every signal-file operation that can fail.

#include <cstdint>
#include <string>
#include <utility>

namespace signalfile {

enum class Layout {
  Binary,  ///< ".dbn": 107-byte header, then little-endian singles
  Text,    ///< ".dxt": "[Init]", key lines, "[Data]", one number text per line (CR LF)
};

/// Size of the binary header; samples start at this offset.
inline constexpr std::int64_t kBinaryHeaderSize = 107;
/// Size of the older binary header whose start time is a 16-bit whole number.
inline constexpr std::int64_t kShortHeaderSize = 105;
/// Widths of the binary header's text fields, in Windows-1251 bytes.
inline constexpr std::size_t kRemarkWidth = 20;
inline constexpr std::size_t kFunctionWidth = 40;

/// Header of a signal file. Texts are UTF-8; writers fit them to the field widths themselves.
struct SignalHeader {
  std::string Remark;
  std::string FunctionX;
  std::string FunctionY;  ///< empty for one-variable signals
  int Freq = 0;           ///< samples per second; the binary field is signed 16-bit
  int Type = 0;           ///< 0: one value per sample; 1: (X, Y) pairs
  float StartTime = 0.0f;
};

/// Outcome of a file operation: success, or a message for the user that names the file.
struct IoResult {
  bool ok = true;
  std::string message;  ///< empty on success

  explicit operator bool() const { return ok; }
  static IoResult Success() { return {}; }
  static IoResult Failure(std::string text) { return {false, std::move(text)}; }
};

}  // namespace signalfile
