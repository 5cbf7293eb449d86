#include "signal/signal_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "signal/byte_source.h"
#include "signal/cp1251.h"
#include "signal/file_names.h"
#include "signal/number_text.h"

namespace signalfile {
namespace {

constexpr std::size_t kWriterBuffer = 1 << 16;
constexpr std::size_t kMaxSampleText = 64;  // two number texts, a comma and CR LF fit easily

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

std::string CreateFailed(const std::string& path, int error) {
  std::string reason;
  if (error == ENOENT || error == ENOTDIR) {
    reason = ": папка не найдена.";
  } else if (error == EACCES || error == EPERM || error == EROFS) {
    reason = ": нет прав на запись.";
  } else if (error == EISDIR) {
    reason = ": это папка.";
  } else if (IsDiskFull(error)) {
    reason = ": нет места на диске.";
  } else {
    reason = ".";
  }
  return "Не удалось создать файл " + path + reason;
}

std::string WriteFailed(const std::string& path, int error) {
  if (IsDiskFull(error)) return "Не удалось записать файл " + path + ": нет места на диске.";
  return "Ошибка записи в файл " + path + ".";
}

// Writes `bytes` (whole samples: `sampleSize` bytes each, or text lines when 0) behind `offset`.
// When the disk fills up part-way, the samples that reached the file whole are kept and the cut
// one is removed, so the file stays a valid signal file holding everything written before.
bool WriteSamples(int fd, off_t offset, std::string_view bytes, std::size_t sampleSize,
                  int& error) {
  std::size_t written = 0;
  if (WriteAll(fd, bytes.data(), bytes.size(), error, written)) return true;
  std::size_t keep = 0;
  if (sampleSize > 0) {
    keep = written - written % sampleSize;
  } else {
    const std::size_t lf = bytes.substr(0, written).rfind('\n');
    keep = lf == std::string_view::npos ? 0 : lf + 1;
  }
  if (offset >= 0 && ::ftruncate(fd, offset + static_cast<off_t>(keep)) == 0) {
    ::lseek(fd, offset + static_cast<off_t>(keep), SEEK_SET);
  }
  return false;
}

// Creates `path` holding `header` and returns it open for writing. The header goes into a
// fresh file beside the target that then takes the target's name, so a failure (a full disk)
// leaves an earlier file of that name whole. Where no new file can be made in the folder, the
// existing file itself is truncated and written.
int CreateWithHeader(const std::string& path, std::string_view header, IoResult& result) {
  // An existing file that may not be written (read-only) is refused, not replaced.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    const int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) {
      result = IoResult::Failure(CreateFailed(path, errno));
      return -1;
    }
    ::close(probe);
  }
  static unsigned counter = 0;
  const std::string temp = std::string(FolderPart(path)) + "." + std::string(BareName(path)) + "." +
                           std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
  int error = 0;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
      ::close(fd);
      ::unlink(temp.c_str());
      result = IoResult::Failure(CreateFailed(path, EISDIR));
      return -1;
    }
    if (!WriteAll(fd, header.data(), header.size(), error)) {
      ::close(fd);
      ::unlink(temp.c_str());
      result = IoResult::Failure(CreateFailed(path, error));
      return -1;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      result = IoResult::Failure(CreateFailed(path, error));
      return -1;
    }
    result = IoResult::Success();
    return fd;
  }
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    result = IoResult::Failure(CreateFailed(path, errno));
    return -1;
  }
  if (!WriteAll(fd, header.data(), header.size(), error)) {
    ::close(fd);
    result = IoResult::Failure(CreateFailed(path, error));
    return -1;
  }
  result = IoResult::Success();
  return fd;
}

}  // namespace

std::string BinaryHeaderBytes(const SignalHeader& header) {
  std::string bytes;
  bytes.reserve(kBinaryHeaderSize);
  bytes += ToCp1251(FitText(header.Remark, kRemarkWidth));
  bytes += ToCp1251(FitText(header.FunctionX, kFunctionWidth));
  bytes += ToCp1251(FitText(header.FunctionY, kFunctionWidth));
  const auto freq = static_cast<std::uint16_t>(header.Freq);
  bytes += static_cast<char>(freq & 0xFF);
  bytes += static_cast<char>(freq >> 8);
  bytes += static_cast<char>(static_cast<std::uint8_t>(header.Type));
  char start[4];
  PutFloat(start, header.StartTime);
  bytes.append(start, 4);
  return bytes;
}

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

SignalWriter::~SignalWriter() { Close(); }

SignalWriter::SignalWriter(SignalWriter&& other) noexcept { *this = std::move(other); }

SignalWriter& SignalWriter::operator=(SignalWriter&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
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
  Close();
  path_ = path;
  layout_ = layout;
  buffer_.resize(kWriterBuffer);
  used_ = 0;
  sampleSize_ = layout == Layout::Binary ? 4 : 0;
  fd_ = CreateWithHeader(path, headerBytes, status_);
  return status_;
}

void SignalWriter::Spill() {
  if (used_ == 0 || fd_ < 0) return;
  const off_t before = ::lseek(fd_, 0, SEEK_CUR);
  int error = 0;
  if (!WriteSamples(fd_, before, std::string_view(buffer_.data(), used_), sampleSize_, error)) {
    status_ = IoResult::Failure(WriteFailed(path_, error));
  }
  used_ = 0;
}

// Binary samples of one size are cut back whole after a failed write; a change of size (never
// made by our callers) first writes out what is collected.
void SignalWriter::Retype(std::size_t sampleSize) {
  Spill();
  sampleSize_ = sampleSize;
}

bool SignalWriter::Append(float value) {
  if (fd_ < 0 || !status_.ok) return false;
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
  if (fd_ < 0 || !status_.ok) return false;
  if (buffer_.size() - used_ < kMaxSampleText) {
    Spill();
    if (!status_.ok) return false;
  }
  if (layout_ == Layout::Binary) {
    if (sampleSize_ != 8) Retype(8);
    PutFloat(buffer_.data() + used_, x);
    PutFloat(buffer_.data() + used_ + 4, y);
    used_ += 8;
  } else {
    used_ += PutPairLine(buffer_.data() + used_, x, y);
  }
  return true;
}

IoResult SignalWriter::Flush() {
  if (status_.ok) Spill();
  return status_;
}

IoResult SignalWriter::Close() {
  if (fd_ < 0) return status_;
  Flush();
  if (::close(fd_) != 0 && status_.ok) status_ = IoResult::Failure(WriteFailed(path_, errno));
  fd_ = -1;
  used_ = 0;
  return status_;
}

IoResult WriteSignalHeader(const std::string& path, Layout layout, const SignalHeader& header) {
  const std::string bytes =
      layout == Layout::Binary ? BinaryHeaderBytes(header) : GeneratorTextHeader(header);
  IoResult result;
  int fd = CreateWithHeader(path, bytes, result);
  if (fd >= 0 && ::close(fd) != 0) result = IoResult::Failure(WriteFailed(path, errno));
  return result;
}

IoResult AppendSignalSamples(const std::string& path, Layout layout, std::span<const float> x,
                             std::span<const float> y) {
  const bool pairs = !y.empty();
  if (pairs && y.size() != x.size()) {
    return IoResult::Failure("Ошибка записи в файл " + path + ".");
  }
  // The file must be the one the header step made; a file removed meanwhile is not re-created
  // headless.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return IoResult::Failure("Файл " + path + " не найден.");
    return IoResult::Failure(WriteFailed(path, error));
  }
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
    block.resize(x.size() * kMaxSampleText);
    std::size_t n = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      n +=
          pairs ? PutPairLine(block.data() + n, x[i], y[i]) : PutSampleLine(block.data() + n, x[i]);
    }
    block.resize(n);
  }
  IoResult result;
  const off_t before = ::lseek(fd, 0, SEEK_END);
  const std::size_t sampleSize = layout == Layout::Binary ? (pairs ? 8 : 4) : 0;
  int error = 0;
  if (!WriteSamples(fd, before, block, sampleSize, error)) {
    result = IoResult::Failure(WriteFailed(path, error));
  }
  if (::close(fd) != 0 && result.ok) result = IoResult::Failure(WriteFailed(path, errno));
  return result;
}

}  // namespace signalfile
