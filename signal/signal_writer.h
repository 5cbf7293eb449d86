#pragma once
// The signal-file writers: the header forms of the workbench and of the generator, and the
// writer that both programs' runs keep open while they write. The file is written under its
// temporary name (output_file.h) and takes the target's name only when the run closes it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "signal/output_file.h"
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

/// A signal file being written, kept open between appends (a run's output). Samples collect in
/// memory and reach the temporary file in large writes; a failed write is remembered, later
/// appends are dropped and `Close` (or `status`) reports it with the path. Only a `Close` after
/// which nothing failed puts the file in place of the target.
class SignalWriter {
 public:
  SignalWriter() = default;
  ~SignalWriter();  ///< abandons a file that was not closed: the target stays as it was
  SignalWriter(const SignalWriter&) = delete;
  SignalWriter& operator=(const SignalWriter&) = delete;
  SignalWriter(SignalWriter&& other) noexcept;
  SignalWriter& operator=(SignalWriter&& other) noexcept;

  /// Starts a new file for `path` holding `headerBytes` and keeps it open. The target itself is
  /// not touched before Close.
  IoResult Create(const std::string& path, Layout layout, std::string_view headerBytes);

  /// Appends one sample (4 bytes, or one number-text line). False once the file has failed.
  bool Append(float value);
  /// Appends one (X, Y) pair (8 bytes, or an "X,Y" line).
  bool AppendPair(float x, float y);

  /// Writes a whole block at once: `x` alone, or (X, Y) pairs when `y` has the size of `x`.
  IoResult AppendBlock(std::span<const float> x, std::span<const float> y = {});

  /// Writes everything collected so far to the temporary file.
  IoResult Flush();
  /// Flushes and closes. When nothing has failed since Create the file replaces the target;
  /// otherwise it is removed and the earlier file stays. Reports the first failure. Safe to call
  /// twice.
  IoResult Close();
  /// Closes and removes the file without replacing the target.
  void Abandon();

  bool is_open() const { return file_.is_open(); }
  bool failed() const { return !status_.ok; }
  const IoResult& status() const { return status_; }
  const std::string& path() const { return path_; }

 private:
  void Spill();
  void Retype(std::size_t sampleSize);

  OutputFile file_;
  Layout layout_ = Layout::Binary;
  std::string path_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::size_t sampleSize_ = 4;  ///< bytes per binary sample; 0 for text lines
  IoResult status_;
};

/// The bytes of a block of samples: 4-byte singles or number-text lines; (X, Y) pairs when `y`
/// is not empty.
std::string SampleBlockBytes(Layout layout, std::span<const float> x, std::span<const float> y);

/// Replaces `path` with a file holding only the generator's header (binary bytes or text lines).
/// A failure leaves an earlier file of that name whole.
IoResult WriteSignalHeader(const std::string& path, Layout layout, const SignalHeader& header);

/// Opens `path`, writes the samples behind its last byte, closes: for building files in place
/// (tests, seeds, benchmarks). A full disk keeps the whole samples that fit. The programs' runs
/// write through SignalWriter instead. One-variable blocks pass an empty `y`; two-variable blocks
/// pass `y` of the same size as `x` and are written as (X, Y) pairs.
IoResult AppendSignalSamples(const std::string& path, Layout layout, std::span<const float> x,
                             std::span<const float> y = {});

}  // namespace signalfile
