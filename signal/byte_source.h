#pragma once
// Opening a file for reading without ever blocking, buffered chunked reading of an open file, and
// the line splitting every text reader shares. The workbench's own file reads open through here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "signal/signal_header.h"

namespace signalfile {

/// An opened file for reading, or the reason it could not be opened.
struct OpenedFile {
  int fd = -1;
  std::int64_t size = 0;
  IoResult result;
  bool missing = false;  ///< the failure is that there is no such file
};

/// Opens a regular file for reading. Missing files, folders and files without read permission
/// give a failure whose message names the path.
OpenedFile OpenForReading(const std::string& path);

/// Reads at most the first `maxBytes` of a regular file, opened as OpenForReading opens it, into
/// `bytes` (left as it was on a failure, whose message names the path). `missing` tells a file
/// that is not there from the other failures, for readers that word that case themselves.
IoResult ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes,
                       bool* missing = nullptr);

/// Closes `fd` when it is open and sets it to -1.
void CloseFile(int& fd);

/// The longest line the text readers take. No line of a signal file, a formula description or
/// any other text file the suite reads comes near it; a longer one is read to its end in pieces,
/// never held whole, and handed over as over-long (see ByteSource::NextLine).
inline constexpr std::size_t kMaxLineLength = 1 << 16;

/// Bytes of a file read in large chunks. Reaching the end is not final: a later call reads again,
/// so a file that grows meanwhile yields its new bytes.
class ByteSource {
 public:
  explicit ByteSource(int fd = -1, std::size_t chunk = 1 << 20);

  void Reset(int fd);
  /// Makes at least `count` bytes available unless the file ends first; true when they are.
  bool Ensure(std::size_t count);
  const char* data() const { return buffer_.data() + begin_; }
  std::size_t available() const { return end_ - begin_; }
  void Consume(std::size_t count) {
    begin_ += count;
    scanned_ = 0;
  }
  /// True when the next byte starts a line (no LF of a CR LF split by the buffer is pending),
  /// so a caller may take lines from data() itself and Consume them.
  bool AtLineStart() const { return !skipLf_; }
  /// True when the last read failed with an error other than the end of the file.
  bool failed() const { return failed_; }

  /// The next line without its terminator (LF, CR LF or a lone CR); the last line may lack one.
  /// False at the end of the file. The view is valid until the next call. A line longer than
  /// kMaxLineLength comes as an empty view with overlong() true; the buffer then never grows
  /// beyond that length, whatever the file holds.
  bool NextLine(std::string_view& line);
  /// True when the line last given by NextLine was longer than kMaxLineLength.
  bool overlong() const { return overlong_; }
  /// The length of the line last given by NextLine, over-long ones included.
  std::uint64_t lineLength() const { return lineLength_; }

 private:
  /// Reads more bytes behind those available; false when none came.
  bool Fill();
  /// Reads past the rest of a line found too long, `length` bytes of it already seen and
  /// dropped, up to and over its terminator.
  void SkipLongLine(std::uint64_t length);

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  ///< bytes from begin_ already known to hold no line end
  bool skipLf_ = false;      ///< the last line ended in a CR at the end of the data
  bool failed_ = false;
  bool overlong_ = false;
  std::uint64_t lineLength_ = 0;
  std::size_t limit_;  ///< the buffer's largest size: the chunk, or room for the longest line
};

/// Writes all of `data`, retrying partial writes. On failure returns false with `error` = errno
/// and `written` = the bytes that did reach the file.
bool WriteAll(int fd, const char* data, std::size_t size, int& error, std::size_t& written);
bool WriteAll(int fd, const char* data, std::size_t size, int& error);

/// True when `error` means the disk (or the file-size limit) is full.
bool IsDiskFull(int error);

}  // namespace signalfile
