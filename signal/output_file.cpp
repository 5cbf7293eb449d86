#include "signal/output_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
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

constexpr std::string_view kPartialEnd = ".partial";
// The longest name of one file that the file systems take, in bytes (UTF-16 units on Windows,
// of which a UTF-8 name has no more than bytes).
constexpr std::size_t kLongestName = 255;
// What a temporary name adds to the bare name at most: two dots, a process id and a serial of up
// to ten digits each with the "-" between them, and ".partial".
constexpr std::size_t kTemporaryNameRoom = 2 + 10 + 1 + 10 + kPartialEnd.size();

// The target's bare name as its temporary names begin with it: cut, before a character, so that
// the longest temporary name still fits.
std::string_view NameStem(std::string_view bare) {
  if (bare.size() + kTemporaryNameRoom <= kLongestName) return bare;
  std::size_t length = kLongestName - kTemporaryNameRoom;
  while (length > 0 && (static_cast<unsigned char>(bare[length]) & 0xC0) == 0x80) --length;
  return bare.substr(0, length);
}

// The writes of this process so far.
std::atomic<unsigned> writesStarted{0};

// Removes the temporary files of `target` that writers no longer running left behind (killed,
// or cut off by a power failure), and the one name earlier versions of the suite gave them all.
void RemoveLeftovers(const std::string& target) {
  const std::string folder(FolderPart(target));
  const std::string_view bare = BareName(target);
  if (bare.size() + 1 + kPartialEnd.size() <= kLongestName)
    platform::Remove(folder + "." + std::string(bare) + std::string(kPartialEnd));
  const std::string prefix = "." + std::string(NameStem(bare)) + ".";
  const long self = platform::CurrentProcessId();
  for (const std::string& name : platform::NamesStartingWith(FolderOf(target), prefix)) {
    const long writer = WriterOfTemporaryFile(target, name);
    if (writer != 0 && writer != self && !platform::ProcessRunning(writer))
      platform::Remove(folder + name);
  }
}

// What is in the way of the temporary file `temp`.
std::string InTheWayMessage(const std::string& path, const std::string& temp) {
  const platform::FileKind kind = platform::Status(temp).kind;
  return "Не удалось создать файл " + path + ": на месте временного файла " + temp +
         (kind == platform::FileKind::Folder    ? " уже есть папка."
          : kind == platform::FileKind::Regular ? " уже есть файл."
                                                : " уже есть ссылка или особый файл.");
}

// The first folder of `path` that is not a folder, or "" when every one is (or is missing).
std::string FileInPlaceOfFolder(const std::string& path) {
  const std::string_view folders = FolderPart(path);
  for (std::size_t end = 1; end < folders.size(); ++end) {
    const char c = folders[end];
    if (c != '/' && c != '\\') continue;
    const std::string prefix(folders.substr(0, end));
    const platform::FileStatus status = platform::Status(prefix);
    if (status.error == 0 && status.kind != platform::FileKind::Folder) return prefix;
  }
  return {};
}

}  // namespace

std::string TemporaryFileName(const std::string& target, long writer, unsigned serial) {
  return std::string(FolderPart(target)) + "." + std::string(NameStem(BareName(target))) + "." +
         std::to_string(writer) + "-" + std::to_string(serial) + std::string(kPartialEnd);
}

long WriterOfTemporaryFile(const std::string& target, std::string_view name) {
  const std::string prefix = "." + std::string(NameStem(BareName(target))) + ".";
  if (!name.starts_with(prefix) || !name.ends_with(kPartialEnd)) return 0;
  const std::string_view middle =
      name.substr(prefix.size(), name.size() - prefix.size() - kPartialEnd.size());
  long writer = 0;
  unsigned serial = 0;
  const char* const end = middle.data() + middle.size();
  const auto [dash, error] = std::from_chars(middle.data(), end, writer);
  if (error != std::errc() || writer <= 0 || dash == end || *dash != '-') return 0;
  const auto [last, serialError] = std::from_chars(dash + 1, end, serial);
  return serialError == std::errc() && last == end && dash + 1 != end ? writer : 0;
}

std::vector<std::string> TemporaryFilesOf(const std::string& target) {
  const std::string folder(FolderPart(target));
  const std::string prefix = "." + std::string(NameStem(BareName(target))) + ".";
  std::vector<std::string> files;
  for (const std::string& name : platform::NamesStartingWith(FolderOf(target), prefix)) {
    if (WriterOfTemporaryFile(target, name) != 0) files.push_back(folder + name);
  }
  return files;
}

std::string CreateFailedMessage(const std::string& path, int error) {
  std::string reason;
  if (const std::string file = error == ENOTDIR ? FileInPlaceOfFolder(path) : std::string();
      !file.empty()) {
    reason = ": " + file + " — это файл, а не папка.";
  } else if (error == ENOENT || error == ENOTDIR) {
    reason = ": папка не найдена.";
  } else if (error == EACCES || error == EPERM || error == EROFS) {
    reason = ": нет прав на запись.";
  } else if (error == EISDIR) {
    reason = ": это папка.";
  } else if (IsDiskFull(error)) {
    reason = ": нет места на диске.";
  } else if (error == EBUSY) {
    reason = ": файл открыт другой программой.";
  } else if (error == ENAMETOOLONG) {
    reason = ": имя слишком длинное для файловой системы.";
  } else if (error == EILSEQ || error == EINVAL) {
    reason = ": файловая система не принимает такое имя.";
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

  RemoveLeftovers(target_);
  // A name of its own for every write, which no other write removes or reuses; another name is
  // tried while something is in the way.
  const long self = platform::CurrentProcessId();
  for (int attempt = 0; attempt < kTemporaryNameTries && fd_ < 0; ++attempt) {
    temp_ = TemporaryFileName(target_, self, ++writesStarted);
    fd_ = platform::CreateNew(temp_, error);
    if (fd_ < 0 && error != EEXIST) break;
  }
  if (fd_ < 0) {
    const std::string message =
        error == EEXIST ? InTheWayMessage(path, temp_) : CreateFailedMessage(path, error);
    temp_.clear();
    return IoResult::Failure(message);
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
