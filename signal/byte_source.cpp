#include "signal/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace signalfile {

OpenedFile OpenForReading(const std::string& path) {
  OpenedFile file;
  // Non-blocking, so that a named pipe or a device chosen by mistake cannot hang the program
  // before it is refused below; regular files read the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      file.result = IoResult::Failure("Файл " + path + " не найден.");
    } else if (error == EACCES || error == EPERM) {
      file.result = IoResult::Failure("Нет доступа к файлу " + path + ".");
    } else {
      file.result = IoResult::Failure("Не удалось открыть файл " + path + ".");
    }
    return file;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    file.result = S_ISDIR(info.st_mode)
                      ? IoResult::Failure("Не удалось открыть файл " + path + ": это папка.")
                      : IoResult::Failure("Не удалось открыть файл " + path + ".");
    return file;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  file.size = static_cast<std::int64_t>(info.st_size);
  return file;
}

void CloseFile(int& fd) {
  if (fd >= 0) ::close(fd);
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
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed_ = true;
    return false;
  }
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
    const ssize_t put = ::write(fd, data + written, size - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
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

bool IsDiskFull(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

}  // namespace signalfile
