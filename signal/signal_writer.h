#pragma once
// The signal-file writers: the header forms of the workbench and of the generator, the
// workbench's writer that stays open for a whole run, and the generator's block appends that open
// and close the file for every block.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "signal/signal_header.h"

namespace signalfile {

/// The 107 bytes of a binary header: Remark, FunctionX and FunctionY fitted to 20, 40 and 40
/// Windows-1251 characters, Freq as signed 16-bit (cut to its low 16 bits), Type as one byte,
/// StartTime as a single.
std::string BinaryHeaderBytes(const SignalHeader& header);

/// The generator's text header, Windows-1251, every line ending in CR LF: "[Init]",
/// "Remark=" + 20-character field + " ", "FunctionX=" + 40-character field + " ",
/// "FunctionY=" (+ 40-character field + " " for Type 1), "Type=", "Freq=", "StartTime=" with number
/// texts, an empty line, "[data]".
std::string GeneratorTextHeader(const SignalHeader& header);

/// The workbench's text header: "[Init]", "Remark=" + the whole name, "Type=0", "Freq=" +
/// `freqText`, "StartTime=" + `startTimeText`, an empty line, "[Data]"; CR LF after each line.
std::string WorkbenchTextHeaderBytes(std::string_view blockName, std::string_view freqText,
                                     std::string_view startTimeText);

/// A signal file being written, kept open between appends (the workbench's run output).
/// Samples collect in memory and reach the disk in large writes; a failed write is remembered,
/// later appends are dropped and `Close` (or `status`) reports it with the path.
class SignalWriter {
 public:
  SignalWriter() = default;
  ~SignalWriter();  ///< closes without reporting; call Close to learn of a failure
  SignalWriter(const SignalWriter&) = delete;
  SignalWriter& operator=(const SignalWriter&) = delete;
  SignalWriter(SignalWriter&& other) noexcept;
  SignalWriter& operator=(SignalWriter&& other) noexcept;

  /// Creates `path` holding `headerBytes` and keeps it open. An existing file of that name is
  /// replaced only once the header is on disk, so a failure leaves the earlier file whole.
  IoResult Create(const std::string& path, Layout layout, std::string_view headerBytes);

  /// Appends one sample (4 bytes, or one number-text line). False once the file has failed.
  bool Append(float value);
  /// Appends one (X, Y) pair (8 bytes, or an "X,Y" line).
  bool AppendPair(float x, float y);

  /// Writes everything collected so far to the file.
  IoResult Flush();
  /// Flushes and closes; reports the first failure since Create. Safe to call twice.
  IoResult Close();

  bool is_open() const { return fd_ >= 0; }
  bool failed() const { return !status_.ok; }
  const IoResult& status() const { return status_; }
  const std::string& path() const { return path_; }

 private:
  void Spill();
  void Retype(std::size_t sampleSize);

  int fd_ = -1;
  Layout layout_ = Layout::Binary;
  std::string path_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::size_t sampleSize_ = 4;  ///< bytes per binary sample; 0 for text lines
  IoResult status_;
};

/// The generator's header step: replaces `path` with a file holding only the header (binary
/// bytes or the generator's text lines). A failure leaves an earlier file of that name whole.
IoResult WriteSignalHeader(const std::string& path, Layout layout, const SignalHeader& header);

/// The generator's block append: opens `path`, writes the samples behind its last byte, closes.
/// One-variable blocks pass an empty `y`; two-variable blocks pass `y` of the same size as `x`
/// and are written as (X, Y) pairs.
IoResult AppendSignalSamples(const std::string& path, Layout layout, std::span<const float> x,
                             std::span<const float> y = {});

}  // namespace signalfile
