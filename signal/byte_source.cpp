#include "signal/byte_source.h"

#include <cerrno>
#include <cstring>

#include "signal/platform_file.h"

namespace signalfile {

OpenedFile OpenForReading(const std::string& path) {
  OpenedFile file;
  int error = 0;
  const int fd = platform::OpenForReading(path, error);
  if (fd < 0) {
    if (error == ENOENT || error == ENOTDIR) {
      file.result = IoResult::Failure("Файл " + path + " не найден.");
    } else if (error == EACCES || error == EPERM) {
      file.result = IoResult::Failure("Нет доступа к файлу " + path + ".");
    } else {
      file.result = IoResult::Failure("Не удалось открыть файл " + path + ".");
    }
    return file;
  }
  const platform::FileStatus info = platform::Status(fd);
  if (info.error != 0 || info.kind != platform::FileKind::Regular) {
    platform::Close(fd, error);
    file.result = info.kind == platform::FileKind::Folder
                      ? IoResult::Failure("Не удалось открыть файл " + path + ": это папка.")
                      : IoResult::Failure("Не удалось открыть файл " + path + ".");
    return file;
  }
  platform::MakeBlocking(fd);
  file.fd = fd;
  file.size = info.size;
  return file;
}

void CloseFile(int& fd) {
  int error = 0;
  if (fd >= 0) platform::Close(fd, error);
  fd = -1;
}

ByteSource::ByteSource(int fd, std::size_t chunk) : fd_(fd), buffer_(chunk) {}

void ByteSource::Reset(int fd) {
  fd_ = fd;
  begin_ = end_ = scanned_ = 0;
  skipLf_ = failed_ = false;
}

bool ByteSource::Fill() {
  if (fd_ < 0) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  int error = 0;
  const std::int64_t got = platform::Read(fd_, buffer_.data() + end_, buffer_.size() - end_, error);
  if (got > 0) {
    end_ += static_cast<std::size_t>(got);
    return true;
  }
  if (got < 0) failed_ = true;
  return false;
}

bool ByteSource::Ensure(std::size_t count) {
  while (available() < count) {
    if (!Fill()) return false;
  }
  return true;
}

bool ByteSource::NextLine(std::string_view& line) {
  for (;;) {
    if (skipLf_ && begin_ < end_) {
      if (buffer_[begin_] == '\n') ++begin_;
      skipLf_ = false;
      scanned_ = 0;
    }
    const char* start = buffer_.data() + begin_;
    const std::size_t size = end_ - begin_;
    // Lines are short as a rule: one pass over the bytes finds LF and CR alike.
    const char* q = start + scanned_;
    const char* const last = start + size;
    while (q < last && *q != '\n' && *q != '\r') ++q;
    if (q < last && *q == '\r') {
      const std::size_t at = static_cast<std::size_t>(q - start);
      if (at + 1 < size) {
        line = std::string_view(start, at);
        begin_ += at + 1 + (q[1] == '\n' ? 1 : 0);
        scanned_ = 0;
        return true;
      }
      // A CR that ends the data: an LF may still follow it.
      scanned_ = at;
      if (Fill()) continue;
      line = std::string_view(buffer_.data() + begin_, at);
      begin_ += at + 1;
      scanned_ = 0;
      skipLf_ = true;
      return true;
    }
    if (q < last) {
      const std::size_t at = static_cast<std::size_t>(q - start);
      line = std::string_view(start, at);
      begin_ += at + 1;
      scanned_ = 0;
      return true;
    }
    scanned_ = size;
    if (Fill()) continue;
    if (begin_ == end_) return false;
    line = std::string_view(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    scanned_ = 0;
    return true;
  }
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error, std::size_t& written) {
  written = 0;
  while (written < size) {
    const std::int64_t put = platform::Write(fd, data + written, size - written, error);
    if (put < 0) return false;
    if (put == 0) {
      error = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(put);
  }
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
  std::size_t written = 0;
  return WriteAll(fd, data, size, error, written);
}

bool IsDiskFull(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC || error == EFBIG;
}

}  // namespace signalfile
