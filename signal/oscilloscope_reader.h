#pragma once
// The oscilloscope's signal-file reader, with its own acceptance rules: ".dbn" anywhere in the
// path means binary (full or short-header layout, told apart by the size), everything else is
// text (upper-cased lines, keys, strict real numbers, skipped lines; the header's StartTime takes
// "," as its decimal separator as well as "."). Samples go straight to a sink, so the caller
// stores them without a second copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "signal/signal_header.h"

namespace signalfile {

/// The header as the oscilloscope takes it. Texts are UTF-8: from a binary file the 20, 40 and
/// 40 bytes whole (trailing blanks kept); from a text file the trimmed, upper-cased values, cut
/// to 128 characters.
struct OscilloscopeHeader {
  std::string Remark;
  std::string FunctionX;
  std::string FunctionY;
  std::uint16_t Freq = 0;
  bool TwoVariable = false;
  float StartTime = 0.0f;
  bool shortHeader = false;  ///< binary file read in the older 105-byte layout
};

/// Receives what LoadSignalFile reads, in file order.
class SignalSink {
 public:
  virtual ~SignalSink() = default;
  /// Once, before any sample (for a text file: when the header has been read).
  virtual void Header(const OscilloscopeHeader& header) = 0;
  /// One accepted sample. For a one-variable signal `x` is the sample's time, StartTime +
  /// index / Freq (index + StartTime when Freq is 0), and `y` its value; for a two-variable
  /// signal the two values read. Return false to stop loading (e.g. the store is full).
  virtual bool Sample(float x, float y) = 0;
  /// `n` accepted samples at once, as n (x, y) pairs one after another in `xy`: the same as
  /// Sample for each in turn. Returns `n` to go on; fewer (those taken before the stop) to stop
  /// loading.
  virtual std::size_t Samples(const float* xy, std::size_t n);
  /// A read error that does not stop loading: "Какая то ошибка при чтении файла " + path.
  virtual void ReadError(const std::string& message) = 0;
  /// Text files only, after every non-empty line: bytes read so far (each line's length plus 2)
  /// and the file size in bytes.
  virtual void Progress(std::int64_t bytesRead, std::int64_t fileSize) = 0;
  /// The bytes read from which the next Progress call may change anything: Progress is then
  /// left out for lines before them (and the samples of such lines may come in batches). 0, as
  /// by default, has it called after every line.
  virtual std::int64_t ProgressFrom() const;
};

/// True when the oscilloscope reads `path` as a binary file (".dbn", lower case, anywhere).
bool IsOscilloscopeBinary(std::string_view path);

/// Loads the file into `sink`. Fails, with a message naming the path, only when the file cannot
/// be opened or read at all (missing, a folder, no permission); everything the file holds is
/// otherwise accepted by the rules above. A binary sample whose bytes are not all there is
/// reported through ReadError and not delivered.
IoResult LoadSignalFile(const std::string& path, SignalSink& sink);

/// The oscilloscope's accepted real number: optional leading spaces, optional sign, digits with an
/// optional "." (a digit before it is not needed), optional exponent "E"/"e" with optional sign
/// and digits, nothing after. The value is the nearest double, rounded to single precision and
/// held within the single range. False, with `value` untouched, for any other text.
bool ParseOscilloscopeReal(std::string_view text, float& value);

/// The time of sample `index` of a one-variable signal, as the reader gives it to the sink:
/// StartTime + index / Freq in double (Freq 0 spaces the samples as at 1 Hz), held within the
/// single range, then rounded to single.
float OscilloscopeSampleTime(std::int64_t index, std::uint16_t freq, float start);

/// The message of a sample that could not be read whole.
std::string ReadErrorMessage(const std::string& path);

}  // namespace signalfile
