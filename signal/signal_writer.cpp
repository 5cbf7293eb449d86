/*
 * Builds header and sample bytes for both layouts in memory and puts them on disk by two routes.
 * SignalWriter collects samples in a buffer and passes it to an OutputFile, so a run calls Create,
 * then the appends, then Close, which commits or discards the file. The outcome travels in
 * status_: once it holds a failure, later samples are dropped and Close abandons the file.
 * AppendSignalSamples instead writes directly behind the last byte of an existing file and, when a
 * write stops short, cuts it back to whole samples.
 */
#include "signal/signal_writer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "signal/byte_source.h"
#include "signal/cp1251.h"
#include "signal/number_text.h"
#include "signal/output_file.h"
#include "signal/platform_file.h"

namespace signalfile {
namespace {

constexpr std::size_t kWriterBuffer = 1 << 16;
// Both an upper bound for one line and the free space Append and AppendPair demand before writing;
// the Put functions check no bounds, so a longer line format must raise it.
constexpr std::size_t kMaxSampleText = 64;  // two number texts, a comma and CR LF fit easily

// Shifting the bit pattern gives little-endian bytes whatever the host's byte order: 1.0f is
// 0x3F800000 and goes out as 00 00 80 3F. TakeFloat in the reader is the inverse.
void PutFloat(char* out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::size_t PutSampleLine(char* out, float value) {
  std::size_t n = PutNumberText(out, value);
  out[n++] = '\r';
  out[n++] = '\n';
  return n;
}

std::size_t PutPairLine(char* out, float x, float y) {
  std::size_t n = PutNumberText(out, x);
  out[n++] = ',';
  n += PutNumberText(out + n, y);
  out[n++] = '\r';
  out[n++] = '\n';
  return n;
}

// Writes `bytes` (whole samples: `sampleSize` bytes each, or text lines when 0) behind `offset`.
// When the disk fills up part-way, the samples that reached the file whole are kept and the cut
// one is removed, so the file stays a valid signal file holding everything written before.
bool WriteSamples(int fd, std::int64_t offset, std::string_view bytes, std::size_t sampleSize,
                  int& error) {
  std::size_t written = 0;
  if (WriteAll(fd, bytes.data(), bytes.size(), error, written)) return true;
  std::size_t keep = 0;
  if (sampleSize > 0) {
    // With 8-byte pairs and 21 bytes written, 21 % 8 is 5, so 16 bytes, or two pairs, stay.
    keep = written - written % sampleSize;
  } else {
    // A text line counts as whole only when its LF arrived; one cut between CR and LF goes too.
    const std::size_t lf = bytes.substr(0, written).rfind('\n');
    keep = lf == std::string_view::npos ? 0 : lf + 1;
  }
  // A negative offset gives no position to count from, so the file is then left uncut.
  if (offset >= 0) platform::CutTo(fd, offset + static_cast<std::int64_t>(keep));
  return false;
}

}  // namespace

// The field order and widths must match ReadWorkbenchBinaryHeader: 20 + 40 + 40 + 2 + 1 + 4 = 107
// bytes, the offset at which samples start.
std::string BinaryHeaderBytes(const SignalHeader& header) {
  std::string bytes;
  bytes.reserve(kBinaryHeaderSize);
  bytes += ToCp1251(FitText(header.Remark, kRemarkWidth));
  bytes += ToCp1251(FitText(header.FunctionX, kFunctionWidth));
  bytes += ToCp1251(FitText(header.FunctionY, kFunctionWidth));
  // The low byte goes first: 1000 is 0x03E8 and is stored as E8 03.
  const auto freq = static_cast<std::uint16_t>(header.Freq);
  bytes += static_cast<char>(freq & 0xFF);
  bytes += static_cast<char>(freq >> 8);
  bytes += static_cast<char>(static_cast<std::uint8_t>(header.Type));
  char start[4];
  PutFloat(start, header.StartTime);
  bytes.append(start, 4);
  return bytes;
}

// The text is assembled as UTF-8 and converted once at the end. The lower-case "[data]" still ends
// the header for the workbench reader, which compares section names ignoring case.
std::string GeneratorTextHeader(const SignalHeader& header) {
  std::string text = "[Init]\r\n";
  text += "Remark=" + FitText(header.Remark, kRemarkWidth) + " \r\n";
  text += "FunctionX=" + FitText(header.FunctionX, kFunctionWidth) + " \r\n";
  text += "FunctionY=";
  if (header.Type == 1) text += FitText(header.FunctionY, kFunctionWidth) + " ";
  text += "\r\n";
  text += "Type=" + NumberText(static_cast<float>(header.Type)) + "\r\n";
  text += "Freq=" + NumberText(static_cast<float>(header.Freq)) + "\r\n";
  text += "StartTime=" + NumberText(header.StartTime) + "\r\n";
  text += "\r\n[data]\r\n";
  return ToCp1251(text);
}

// The name and both number texts go in as given, without fitting, so the caller must supply them
// free of line breaks.
std::string WorkbenchTextHeaderBytes(std::string_view blockName, std::string_view freqText,
                                     std::string_view startTimeText) {
  std::string text = "[Init]\r\n";
  text += "Remark=";
  text += blockName;
  text += "\r\nType=0\r\nFreq=";
  text += freqText;
  text += "\r\nStartTime=";
  text += startTimeText;
  text += "\r\n\r\n[Data]\r\n";
  return ToCp1251(text);
}

SignalWriter::~SignalWriter() { Abandon(); }

// The default member values are set before the assignment runs, so its Abandon meets a writer with
// no open file.
SignalWriter::SignalWriter(SignalWriter&& other) noexcept { *this = std::move(other); }

SignalWriter& SignalWriter::operator=(SignalWriter&& other) noexcept {
  if (this != &other) {
    // This writer's own unfinished file is discarded first; its target stays as it was.
    Abandon();
    file_ = std::move(other.file_);
    layout_ = other.layout_;
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    used_ = std::exchange(other.used_, 0);
    sampleSize_ = other.sampleSize_;
    status_ = std::exchange(other.status_, IoResult::Success());
  }
  return *this;
}

IoResult SignalWriter::Create(const std::string& path, Layout layout,
                              std::string_view headerBytes) {
  Abandon();
  path_ = path;
  layout_ = layout;
  // The buffer keeps this full size while the file is open; used_ alone tells how much of it is
  // filled.
  buffer_.resize(kWriterBuffer);
  used_ = 0;
  sampleSize_ = layout == Layout::Binary ? 4 : 0;
  status_ = file_.Open(path);
  int error = 0;
  // The header bypasses the sample buffer, so it is in the file before any sample can be spilled.
  if (status_ && !file_.Write(headerBytes, &error)) {
    // Not even the header could be written: the file could not be made.
    file_.Abandon();
    status_ = IoResult::Failure(CreateFailedMessage(path, error));
  }
  return status_;
}

void SignalWriter::Spill() {
  if (used_ == 0 || !file_.is_open()) return;
  if (status_) status_ = file_.Write(std::string_view(buffer_.data(), used_));
  // Reset after a failed write as well: those samples are dropped and the buffer has room again.
  used_ = 0;
}

// Binary samples of one size go out together; a change of size (never made by our callers)
// first writes out what is collected.
void SignalWriter::Retype(std::size_t sampleSize) {
  Spill();
  sampleSize_ = sampleSize;
}

bool SignalWriter::Append(float value) {
  if (!file_.is_open() || !status_.ok) return false;
  // Spilling starts once more than 65536 - 64 = 65472 bytes are used, so the longest line still
  // fits behind them.
  if (buffer_.size() - used_ < kMaxSampleText) {
    Spill();
    if (!status_.ok) return false;
  }
  if (layout_ == Layout::Binary) {
    if (sampleSize_ != 4) Retype(4);
    PutFloat(buffer_.data() + used_, value);
    used_ += 4;
  } else {
    used_ += PutSampleLine(buffer_.data() + used_, value);
  }
  return true;
}

bool SignalWriter::AppendPair(float x, float y) {
  if (!file_.is_open() || !status_.ok) return false;
  if (buffer_.size() - used_ < kMaxSampleText) {
    Spill();
    if (!status_.ok) return false;
  }
  if (layout_ == Layout::Binary) {
    // Create starts binary files at 4, so the first pair after it passes through here with an
    // empty buffer.
    if (sampleSize_ != 8) Retype(8);
    PutFloat(buffer_.data() + used_, x);
    PutFloat(buffer_.data() + used_ + 4, y);
    used_ += 8;
  } else {
    used_ += PutPairLine(buffer_.data() + used_, x, y);
  }
  return true;
}

IoResult SignalWriter::AppendBlock(std::span<const float> x, std::span<const float> y) {
  if (!file_.is_open()) return status_;
  if (!y.empty() && y.size() != x.size()) {
    // A size mismatch fails the whole writer, not just this block: Close will then discard the
    // file.
    status_ = IoResult::Failure(WriteFailedMessage(path_, EINVAL));
    return status_;
  }
  // Samples collected earlier must reach the file before the block, which goes around the buffer.
  Spill();
  if (status_) status_ = file_.Write(SampleBlockBytes(layout_, x, y));
  return status_;
}

IoResult SignalWriter::Flush() {
  if (status_.ok) Spill();
  return status_;
}

IoResult SignalWriter::Close() {
  if (!file_.is_open()) return status_;
  Flush();
  if (status_) {
    status_ = file_.Commit(false);
  } else {
    file_.Abandon();
  }
  used_ = 0;
  return status_;
}

// Leaves status_ and path_ alone, so an earlier failure can still be read afterwards.
void SignalWriter::Abandon() {
  file_.Abandon();
  used_ = 0;
}

// A non-empty y must have at least the size of x, as y[i] is read for each x[i]; AppendBlock and
// AppendSignalSamples check this beforehand.
std::string SampleBlockBytes(Layout layout, std::span<const float> x, std::span<const float> y) {
  const bool pairs = !y.empty();
  std::string block;
  if (layout == Layout::Binary) {
    block.resize(x.size() * (pairs ? 8 : 4));
    char* out = block.data();
    for (std::size_t i = 0; i < x.size(); ++i) {
      PutFloat(out, x[i]);
      out += 4;
      if (pairs) {
        PutFloat(out, y[i]);
        out += 4;
      }
    }
  } else {
    // Reserves the 64-byte bound for each line, then shrinks to the n bytes really used.
    block.resize(x.size() * kMaxSampleText);
    std::size_t n = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      n +=
          pairs ? PutPairLine(block.data() + n, x[i], y[i]) : PutSampleLine(block.data() + n, x[i]);
    }
    block.resize(n);
  }
  return block;
}

IoResult WriteSignalHeader(const std::string& path, Layout layout, const SignalHeader& header) {
  const std::string bytes =
      layout == Layout::Binary ? BinaryHeaderBytes(header) : GeneratorTextHeader(header);
  SignalWriter writer;
  // On failure the early return leaves no file in place of the target; on success Close commits a
  // file with a header and no samples.
  if (IoResult created = writer.Create(path, layout, bytes); !created) return created;
  return writer.Close();
}

IoResult AppendSignalSamples(const std::string& path, Layout layout, std::span<const float> x,
                             std::span<const float> y) {
  const bool pairs = !y.empty();
  if (pairs && y.size() != x.size()) {
    return IoResult::Failure("Ошибка записи в файл " + path + ".");
  }
  // The file must be the one the header step made; a file removed meanwhile is not re-created
  // headless.
  int error = 0;
  int fd = platform::OpenForAppending(path, error);
  if (fd < 0) {
    if (error == ENOENT) return IoResult::Failure("Файл " + path + " не найден.");
    return IoResult::Failure(WriteFailedMessage(path, error));
  }
  const std::string block = SampleBlockBytes(layout, x, y);
  IoResult result;
  // Taken before writing, because WriteSamples counts from here when it cuts a partial sample off.
  const std::int64_t before = platform::SeekToEnd(fd);
  const std::size_t sampleSize = layout == Layout::Binary ? (pairs ? 8 : 4) : 0;
  if (!WriteSamples(fd, before, block, sampleSize, error)) {
    result = IoResult::Failure(WriteFailedMessage(path, error));
  }
  // Close stands first in the condition so that the descriptor is closed after a failed write too;
  // the write's message then takes precedence.
  if (!platform::Close(fd, error) && result.ok)
    result = IoResult::Failure(WriteFailedMessage(path, error));
  return result;
}

}  // namespace signalfile
