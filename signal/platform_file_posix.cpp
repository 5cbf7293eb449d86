// The file calls on POSIX systems.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "signal/file_names.h"
#include "signal/platform_file.h"

namespace signalfile::platform {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the system itself follows in one path

FileStatus FromStat(const struct stat& info) {
  FileStatus status;
  const mode_t mode = info.st_mode;
  status.kind = S_ISREG(mode)                    ? FileKind::Regular
                : S_ISDIR(mode)                  ? FileKind::Folder
                : S_ISCHR(mode) || S_ISBLK(mode) ? FileKind::Device
                : S_ISFIFO(mode)                 ? FileKind::Pipe
                : S_ISSOCK(mode)                 ? FileKind::Socket
                                                 : FileKind::Other;
  status.size = static_cast<std::int64_t>(info.st_size);
  status.permissions = static_cast<unsigned>(mode & 07777);
  return status;
}

FileStatus Failed(int error) {
  FileStatus status;
  status.error = error;
  return status;
}

std::string FolderOf(const std::string& path) {
  const std::string folder(FolderPart(path));
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

FileStatus Status(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Failed(errno);
  return FromStat(info);
}

FileStatus Status(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failed(errno);
  return FromStat(info);
}

int OpenForReading(const std::string& path, int& error) {
  // Non-blocking, so that a named pipe or a device chosen by mistake cannot hang the program
  // before the caller refuses it; regular files read the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) error = errno;
  return fd;
}

void MakeBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

int CreateNew(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) error = errno;
  return fd;
}

int OpenForAppending(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) error = errno;
  return fd;
}

bool MayWrite(const std::string& path, int& error) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  error = errno;
  return false;
}

void SetPermissions(int fd, unsigned permissions) {
  ::fchmod(fd, static_cast<mode_t>(permissions));
}

std::int64_t Read(int fd, char* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

std::int64_t Write(int fd, const char* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t put = ::write(fd, data, size);
    if (put >= 0) return put;
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

bool SeekTo(int fd, std::int64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::int64_t SeekToEnd(int fd) { return ::lseek(fd, 0, SEEK_END); }

bool CutTo(int fd, std::int64_t size) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
  return ::lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0;
}

bool Sync(int fd, int& error) {
  if (::fsync(fd) == 0) return true;
  error = errno;
  return false;
}

bool Close(int fd, int& error) {
  if (::close(fd) == 0) return true;
  error = errno;
  return false;
}

bool Rename(const std::string& from, const std::string& to, int& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
}

bool Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void SyncFolderOf(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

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

bool NameOnDisk(const std::string& path, std::string& name) {
  if (Status(path).kind != FileKind::Regular) return false;
  // Names here are exact: the file system knows the file by the name it was found with.
  name = std::string(BareName(path));
  return true;
}

std::string ProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path().string();
}

ConsoleProgram::ConsoleProgram(int&, char**&) {}

ConsoleProgram::~ConsoleProgram() = default;

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
std::atomic<bool>* stopFlag = nullptr;
volatile std::sig_atomic_t stopSignal = 0;
bool stopHandled[2] = {};

void OnStopSignal(int number) {
  if (stopSignal == 0) stopSignal = number;
  if (stopFlag != nullptr) stopFlag->store(true, std::memory_order_relaxed);
}

}  // namespace

StopSignals::StopSignals(std::atomic<bool>& flag) {
  stopFlag = &flag;
  stopSignal = 0;
  for (int i = 0; i < 2; ++i) {
    struct sigaction before {};
    stopHandled[i] = false;
    if (::sigaction(kStopSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
      continue;
    struct sigaction caught {};
    caught.sa_handler = OnStopSignal;
    ::sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;  // reads and writes under way are not cut short
    stopHandled[i] = ::sigaction(kStopSignals[i], &caught, nullptr) == 0;
  }
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 2; ++i) {
    if (stopHandled[i]) ::signal(kStopSignals[i], SIG_DFL);
    stopHandled[i] = false;
  }
  stopFlag = nullptr;
}

int StopSignals::Received() const { return stopSignal; }

std::string UserDecimalSeparator() {
  const locale_t numbers = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numbers == static_cast<locale_t>(0)) return ".";
  std::string separator = ::nl_langinfo_l(RADIXCHAR, numbers);
  ::freelocale(numbers);
  return separator;
}

}  // namespace signalfile::platform
