/*
 * Opens regular files through the platform layer, reads their start or their lines, and writes
 * whole blocks. In ByteSource the unread bytes lie between begin_ and end_ of one buffer: Fill
 * moves them to the front and appends one read, and NextLine looks for a line end among them,
 * calling Fill until it finds one or no more bytes come. A line past the limit goes to
 * SkipLongLine, which reuses the same buffer. Fill may move or reallocate the bytes, so pointers
 * into the buffer have to be taken anew after it.
 */
#include "signal/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "signal/platform_file.h"

namespace signalfile {

OpenedFile OpenForReading(const std::string& path) {
  OpenedFile file;
  int error = 0;
  const int fd = platform::OpenForReading(path, error);
  if (fd < 0) {
    // ENOTDIR means that a folder in the path is in fact a file ("a.txt/b"), so the file asked for
    // cannot exist and counts as missing too.
    if (error == ENOENT || error == ENOTDIR) {
      file.missing = true;
      file.result = IoResult::Failure("Файл " + path + " не найден.");
    } else if (error == EACCES || error == EPERM) {
      file.result = IoResult::Failure("Нет доступа к файлу " + path + ".");
    } else {
      file.result = IoResult::Failure("Не удалось открыть файл " + path + ".");
    }
    return file;
  }
  // The status is asked of the open descriptor, not of the path, so it describes the very file
  // that will be read even if the path is renamed meanwhile.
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

IoResult ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes,
                       bool* missing) {
  if (missing != nullptr) *missing = false;
  OpenedFile file = OpenForReading(path);
  if (!file.result) {
    if (missing != nullptr) *missing = file.missing;
    return file.result;
  }
  // The file as it is when opened, never more than the caller can take.
  const std::size_t wanted =
      std::min(maxBytes, static_cast<std::size_t>(std::max<std::int64_t>(file.size, 0)));
  std::string data(wanted, '\0');
  std::size_t used = 0;
  bool ok = true;
  while (used < wanted) {
    int error = 0;
    const std::int64_t n = platform::Read(file.fd, data.data() + used, wanted - used, error);
    if (n < 0) ok = false;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  CloseFile(file.fd);
  if (!ok) return IoResult::Failure("Какая то ошибка при чтении файла " + path);
  data.resize(used);
  bytes = std::move(data);
  return IoResult::Success();
}

void CloseFile(int& fd) {
  int error = 0;
  if (fd >= 0) platform::Close(fd, error);
  fd = -1;
}

// The limit leaves two bytes beyond the longest line for its CR LF. With a chunk of 40000 the
// buffer grows once, to 65538 rather than 80000.
ByteSource::ByteSource(int fd, std::size_t chunk)
    : fd_(fd), buffer_(chunk), limit_(std::max(chunk, kMaxLineLength + 2)) {}

void ByteSource::Reset(int fd) {
  fd_ = fd;
  begin_ = end_ = scanned_ = 0;
  skipLf_ = failed_ = overlong_ = false;
  lineLength_ = 0;
}

bool ByteSource::Fill() {
  if (fd_ < 0) return false;
  // Room is made at the back first. scanned_ counts from begin_, so it stays right after the move.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size() && buffer_.size() < limit_)
    buffer_.resize(std::min(buffer_.size() * 2, limit_));
  if (end_ == buffer_.size()) return false;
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

void ByteSource::SkipLongLine(std::uint64_t length) {
  overlong_ = true;
  begin_ = end_ = scanned_ = 0;
  while (Fill()) {
    const char* const start = buffer_.data();
    const char* q = static_cast<const char*>(std::memchr(start, '\n', end_));
    // CR is sought only before the LF found, so the earlier of the two ends the line: in
    // "ab\rcd\n" the LF is at 5 and the CR at 2, and 2 is taken.
    if (const void* cr = std::memchr(start, '\r', q ? static_cast<std::size_t>(q - start) : end_))
      q = static_cast<const char*>(cr);
    if (q == nullptr) {
      length += end_;
      begin_ = end_ = 0;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(q - start);
    length += at;
    begin_ = at + 1;
    if (*q == '\r') {
      if (begin_ < end_) {
        if (buffer_[begin_] == '\n') ++begin_;
      } else {
        skipLf_ = true;
      }
    }
    break;
  }
  lineLength_ = length;
}

bool ByteSource::NextLine(std::string_view& line) {
  overlong_ = false;
  for (;;) {
    // The LF of a CR LF split between two reads is dropped here. With no byte at hand the flag
    // waits until Fill below brings one and the loop comes round again.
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
    const std::size_t at = static_cast<std::size_t>(q - start);
    if (at > kMaxLineLength) {
      // Too long to be any line the readers take: the bytes seen so far are dropped and the
      // rest is read past, so a file of any size without line ends costs one buffer.
      begin_ += at;
      scanned_ = 0;
      if (q < last) {
        begin_ += 1;
        if (*q == '\r') {
          if (begin_ < end_) {
            if (buffer_[begin_] == '\n') ++begin_;
          } else {
            skipLf_ = true;
          }
        }
        overlong_ = true;
        lineLength_ = at;
      } else {
        SkipLongLine(at);
      }
      line = std::string_view();
      return true;
    }
    if (q < last && *q == '\r') {
      if (at + 1 < size) {
        line = std::string_view(start, at);
        lineLength_ = at;
        begin_ += at + 1 + (q[1] == '\n' ? 1 : 0);
        scanned_ = 0;
        return true;
      }
      // A CR that ends the data: an LF may still follow it.
      scanned_ = at;
      // The buffer has room for that byte, as `at` is at most 65536 here and the limit is at least
      // 65538, so a false Fill means the end or a read error. It may still have moved the bytes,
      // hence the view built from begin_ anew.
      if (Fill()) continue;
      line = std::string_view(buffer_.data() + begin_, at);
      lineLength_ = at;
      begin_ += at + 1;
      scanned_ = 0;
      skipLf_ = true;
      return true;
    }
    if (q < last) {
      line = std::string_view(start, at);
      lineLength_ = at;
      begin_ += at + 1;
      scanned_ = 0;
      return true;
    }
    scanned_ = size;
    if (Fill()) continue;
    // What is left is a last line without an end. It is consumed, so bytes the file gains later
    // start a new line.
    if (begin_ == end_) return false;
    line = std::string_view(buffer_.data() + begin_, end_ - begin_);
    lineLength_ = line.size();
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
    // A write that takes nothing and gives no error could repeat forever; it is reported as a full
    // disk, which IsDiskFull recognises.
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
