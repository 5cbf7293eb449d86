#include "signal/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "signal/byte_source.h"
#include "signal/file_names.h"

// Every system call of the replace rule lives in this file.

namespace signalfile {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the system itself follows in one path

std::string FolderOf(const std::string& path) {
  const std::string folder(FolderPart(path));
  return folder.empty() ? std::string(".") : folder;
}

// Follows `path` through symbolic links to the name that a write really replaces. A dangling
// link gives its missing final name, so the write creates the file the link points to.
bool FollowLinks(const std::string& path, std::string& target, int& error) {
  target = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    target = !link.empty() && link.front() == '/' ? link : std::string(FolderPart(target)) + link;
  }
  error = ELOOP;
  return false;
}

// Why an existing target that is neither a regular file nor a folder is refused.
std::string NotAFileReason(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return ": это устройство, а не обычный файл.";
  if (S_ISFIFO(mode)) return ": это именованный канал, а не обычный файл.";
  if (S_ISSOCK(mode)) return ": это сокет, а не обычный файл.";
  return ": это не обычный файл.";
}

void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string PartialFileName(const std::string& target) {
  return std::string(FolderPart(target)) + "." + std::string(BareName(target)) + ".partial";
}

std::string CreateFailedMessage(const std::string& path, int error) {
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

std::string WriteFailedMessage(const std::string& path, int error) {
  if (IsDiskFull(error)) return "Не удалось записать файл " + path + ": нет места на диске.";
  return "Ошибка записи в файл " + path + ".";
}

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
  }
  return *this;
}

IoResult OutputFile::Open(const std::string& path) {
  Abandon();
  path_ = path;
  int error = 0;
  // A name that ends in a separator names a folder.
  if (path.empty() || BareName(path).empty())
    return IoResult::Failure(CreateFailedMessage(path, path.empty() ? ENOENT : EISDIR));
  if (!FollowLinks(path, target_, error))
    return IoResult::Failure(CreateFailedMessage(path, error));

  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return IoResult::Failure(CreateFailedMessage(path, errno));
  if (exists && S_ISDIR(existing.st_mode))
    return IoResult::Failure(CreateFailedMessage(path, EISDIR));
  if (exists && !S_ISREG(existing.st_mode)) {
    return IoResult::Failure("Не удалось создать файл " + path + NotAFileReason(existing.st_mode));
  }
  // An existing file that may not be written (read-only) is refused, not replaced behind its back;
  // so is a folder that may not be written, even when the name is a link to a file elsewhere.
  if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
    return IoResult::Failure(CreateFailedMessage(path, errno));
  if (target_ != path && ::faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK, AT_EACCESS) != 0)
    return IoResult::Failure(CreateFailedMessage(path, errno));

  temp_ = PartialFileName(target_);
  ::unlink(temp_.c_str());  // what a killed earlier write left behind
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error = errno;
    temp_.clear();
    return IoResult::Failure(CreateFailedMessage(path, error));
  }
  // The new file keeps the permissions of the one it replaces.
  if (exists) ::fchmod(fd_, existing.st_mode & 07777);
  return IoResult::Success();
}

IoResult OutputFile::Write(std::string_view bytes, int* error) {
  int code = 0;
  if (fd_ < 0) {
    code = EBADF;
  } else if (WriteAll(fd_, bytes.data(), bytes.size(), code)) {
    return IoResult::Success();
  }
  if (error) *error = code;
  return IoResult::Failure(WriteFailedMessage(path_, code));
}

IoResult OutputFile::Commit(bool sync) {
  if (fd_ < 0) return IoResult::Failure(WriteFailedMessage(path_, EBADF));
  int error = 0;
  if (sync && ::fsync(fd_) != 0) error = errno;
  if (::close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    Abandon();
    return IoResult::Failure(error == EISDIR ? CreateFailedMessage(path_, error)
                                             : WriteFailedMessage(path_, error));
  }
  temp_.clear();
  if (sync) SyncFolder(target_);
  return IoResult::Success();
}

void OutputFile::Abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

IoResult ReplaceFile(const std::string& path, std::string_view bytes) {
  OutputFile file;
  if (IoResult opened = file.Open(path); !opened) return opened;
  if (IoResult written = file.Write(bytes); !written) return written;
  return file.Commit(true);
}

}  // namespace signalfile
