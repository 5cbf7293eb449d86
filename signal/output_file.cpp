#include "signal/output_file.h"

#include <cerrno>
#include <utility>

#include "signal/byte_source.h"
#include "signal/file_names.h"
#include "signal/platform_file.h"

// The replace rule; it reaches the disk through the platform layer only.

namespace signalfile {
namespace {

std::string FolderOf(const std::string& path) {
  const std::string folder(FolderPart(path));
  return folder.empty() ? std::string(".") : folder;
}

// Why an existing target that is neither a regular file nor a folder is refused.
std::string NotAFileReason(platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::Device:
      return ": это устройство, а не обычный файл.";
    case platform::FileKind::Pipe:
      return ": это именованный канал, а не обычный файл.";
    case platform::FileKind::Socket:
      return ": это сокет, а не обычный файл.";
    default:
      return ": это не обычный файл.";
  }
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
  } else if (error == EBUSY) {
    reason = ": файл открыт другой программой.";
  } else {
    reason = ".";
  }
  return "Не удалось создать файл " + path + reason;
}

std::string WriteFailedMessage(const std::string& path, int error) {
  if (IsDiskFull(error)) return "Не удалось записать файл " + path + ": нет места на диске.";
  if (error == EBUSY)
    return "Не удалось записать файл " + path + ": файл открыт другой программой.";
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
  if (!platform::FollowLinks(path, target_, error))
    return IoResult::Failure(CreateFailedMessage(path, error));

  const platform::FileStatus existing = platform::Status(target_);
  const bool exists = existing.error == 0;
  if (!exists && existing.error != ENOENT)
    return IoResult::Failure(CreateFailedMessage(path, existing.error));
  if (exists && existing.kind == platform::FileKind::Folder)
    return IoResult::Failure(CreateFailedMessage(path, EISDIR));
  if (exists && existing.kind != platform::FileKind::Regular) {
    return IoResult::Failure("Не удалось создать файл " + path + NotAFileReason(existing.kind));
  }
  // An existing file that may not be written (read-only) is refused, not replaced behind its back;
  // so is a folder that may not be written, even when the name is a link to a file elsewhere.
  if (exists && !platform::MayWrite(target_, error))
    return IoResult::Failure(CreateFailedMessage(path, error));
  if (target_ != path && !platform::MayWrite(FolderOf(path), error))
    return IoResult::Failure(CreateFailedMessage(path, error));

  temp_ = PartialFileName(target_);
  platform::Remove(temp_);  // what a killed earlier write left behind
  fd_ = platform::CreateNew(temp_, error);
  if (fd_ < 0) {
    temp_.clear();
    return IoResult::Failure(CreateFailedMessage(path, error));
  }
  // The new file keeps the permissions of the one it replaces.
  if (exists) platform::SetPermissions(fd_, existing.permissions);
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
  int closeError = 0;
  if (sync) platform::Sync(fd_, error);
  if (!platform::Close(std::exchange(fd_, -1), closeError) && error == 0) error = closeError;
  if (error == 0) platform::Rename(temp_, target_, error);
  if (error != 0) {
    Abandon();
    return IoResult::Failure(error == EISDIR ? CreateFailedMessage(path_, error)
                                             : WriteFailedMessage(path_, error));
  }
  temp_.clear();
  if (sync) platform::SyncFolderOf(target_);
  return IoResult::Success();
}

void OutputFile::Abandon() {
  int ignored = 0;
  if (fd_ >= 0) platform::Close(std::exchange(fd_, -1), ignored);
  if (!temp_.empty()) platform::Remove(temp_);
  temp_.clear();
}

IoResult ReplaceFile(const std::string& path, std::string_view bytes) {
  OutputFile file;
  if (IoResult opened = file.Open(path); !opened) return opened;
  if (IoResult written = file.Write(bytes); !written) return written;
  return file.Commit(true);
}

}  // namespace signalfile
