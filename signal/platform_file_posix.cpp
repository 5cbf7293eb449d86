// The file calls on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "signal/file_names.h"
#include "signal/platform_file.h"

namespace signalfile::platform {
namespace {

// FollowLinks gives up with ELOOP beyond this count, so links that lead in a circle end in an
// error rather than an endless loop.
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
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits: a
  // mode of 0100644 becomes 0644.
  status.permissions = static_cast<unsigned>(mode & 07777);
  return status;
}

FileStatus Failed(int error) {
  FileStatus status;
  status.error = error;
  return status;
}

// A bare file name has no folder part, and opening an empty path fails, so "." stands in for it.
std::string FolderOf(const std::string& path) {
  const std::string folder(FolderPart(path));
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

// Links are followed, so a link reports the kind and size of what it leads to, and a link that
// leads nowhere comes back as an error.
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

FileStamp Stamp(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    stamp.error = errno;
    return stamp;
  }
  stamp.kind = FromStat(info).kind;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  // Nanoseconds in one number: 2 s and 5 ns become 2000000005. The cast comes before the
  // multiplication so that the product is formed in 64 bits.
  stamp.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  // This time also moves when only the permissions or the owner change, and programs cannot set it
  // at will as they can the modification time.
  stamp.changed =
      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  // Device and inode number together name one file, so a file replaced by another of equal size
  // and time still gives a different stamp.
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.identity = static_cast<std::uint64_t>(info.st_ino);
  return stamp;
}

int OpenForReading(const std::string& path, int& error) {
  // Non-blocking, so that a named pipe or a device chosen by mistake cannot hang the program
  // before the caller refuses it; regular files read the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) error = errno;
  return fd;
}

// F_SETFL replaces the whole set of status flags, so the current ones are read first and only
// O_NONBLOCK is taken out; O_APPEND, for one, survives.
void MakeBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

// An existing name, even a link that leads nowhere, fails with EEXIST and is left untouched. The
// process's umask narrows the 0666; SetPermissions is not subject to it.
int CreateNew(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) error = errno;
  return fd;
}

// A missing file is an error here, not created. With O_APPEND each write lands at the current end
// wherever SeekTo has put the position, so after CutTo it lands at the new end.
int OpenForAppending(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) error = errno;
  return fd;
}

bool MayWrite(const std::string& path, int& error) {
  // AT_EACCESS asks for the effective user, the one a later open is judged by; without it the real
  // user would be asked.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  error = errno;
  return false;
}

void SetPermissions(int fd, unsigned permissions) {
  ::fchmod(fd, static_cast<mode_t>(permissions));
}

// May return fewer bytes than asked for, and 0 at the end of the file. On a descriptor still
// non-blocking, an empty pipe with a writer gives -1 with EAGAIN, hence MakeBlocking first.
std::int64_t Read(int fd, char* data, std::size_t size, int& error) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

// May take only part of the data: if 4096 of 10000 bytes are taken, the caller has to come back
// with the remaining 5904.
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
  // Cutting does not move the position. After a cut from 150 to 100 bytes, a plain write would
  // otherwise start at 150 and leave 50 zero bytes before it.
  return ::lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0;
}

bool Sync(int fd, int& error) {
  if (::fsync(fd) == 0) return true;
  error = errno;
  return false;
}

bool Close(int fd, int& error) {
  // Not repeated on EINTR, unlike reads and writes: Linux has already released the number, which
  // another thread may have been given since.
  if (::close(fd) == 0) return true;
  error = errno;
  return false;
}

// An existing target is replaced in one step, so others see either the old file or the new one.
// Both paths must be on one file system, or it fails with EXDEV.
bool Rename(const std::string& from, const std::string& to, int& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
}

// Gives bare names in the order the system lists them, unsorted. A folder that cannot be opened
// gives the same empty list as one without a match.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

bool Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// Syncing a file does not cover its entry in the folder; after a create or Rename the folder
// itself must be synced for the name to survive a crash.
void SyncFolderOf(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool FollowLinks(const std::string& path, std::string& target, int& error) {
  target = path;
  // The extra round only looks at the last target: 40 links in a row still succeed, a 41st ends in
  // ELOOP.
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat info {};
    // A path that cannot be examined counts as the end of the chain, so a link to a file not yet
    // made yields the name to make.
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    // readlink cuts a long text without saying so, so a completely filled buffer counts as too
    // long: 4095 bytes pass, 4096 do not.
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    // A relative link counts from the folder that holds it: "/data/a/x" linking to "../b/y"
    // becomes "/data/a/../b/y". No slash is added here, so FolderPart has to keep its own.
    target = !link.empty() && link.front() == '/' ? link : std::string(FolderPart(target)) + link;
  }
  error = ELOOP;
  return false;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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
  if (error) {
    if (argv0 == nullptr) return {};
    self = std::filesystem::absolute(argv0, error);
  }
  return self.parent_path().string();
}

std::string CurrentFolder() {
  std::string folder(4096, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    // Only a buffer too small is worth another try. Sizes double from 4096 up to 2 MiB, the last
    // one tried.
    if (errno != ERANGE || folder.size() > (1u << 20)) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::char_traits<char>::length(folder.c_str()));
  return folder;
}

bool MayRun(const std::string& path) {
  // Folders carry the execute bit too, for searching them, so the kind is checked as well.
  return Status(path).kind == FileKind::Regular && ::access(path.c_str(), X_OK) == 0;
}

bool StartDetached(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments) {
  // A child that starts the program in a grandchild of a session of its own and ends at once,
  // so that nothing is left to wait for; the grandchild reports a failed start through a pipe
  // that a successful exec closes.
  // The argument vector is made before the fork: the children only exec.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      int failure = 0;
      if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        failure = errno;
      } else {
        ::execv(program.c_str(), argv.data());
        failure = errno;
      }
      [[maybe_unused]] const ssize_t put = ::write(report[1], &failure, sizeof failure);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // End of file on the pipe means that exec closed it, while a failure arrives as an errno. A
  // failed second fork also leaves the pipe empty, so the child's exit status has to be checked as
  // well.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

bool AddressSpaceLeft(std::size_t bytes) {
  // Reserves addresses without access or memory behind them, so even a large request costs little.
  // The answer holds only for this moment, as the room is given back at once.
  void* const room =
      ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, bytes);
  return true;
}

void UseLittleAddressSpacePerThread() {
#ifdef __GLIBC__
  // Each thread's own pool would reserve 64 MB.
  ::mallopt(M_ARENA_MAX, 1);
  // The new default of 1 MiB applies to threads created later without attributes of their own;
  // those already running keep their stacks.
  pthread_attr_t defaults;
  if (::pthread_getattr_default_np(&defaults) != 0) return;
  ::pthread_attr_setstacksize(&defaults, std::size_t{1} << 20);
  ::pthread_setattr_default_np(&defaults);
  ::pthread_attr_destroy(&defaults);
#endif
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessRunning(long process) {
  // kill takes 0 and negative numbers for groups of processes. A number too large for pid_t would
  // turn into another one: 4294967297 would become 1.
  if (process <= 0 || process != static_cast<pid_t>(process)) return false;
  // Signal 0 sends nothing and only checks; EPERM means that the process exists but belongs to
  // someone else.
  return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// Has to run before other files are opened: one of them could otherwise get number 1 or 2 and
// receive the program's output.
void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is `fd` itself: every one below it is open by now.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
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
  // The first signal is kept: SIGINT followed by SIGTERM still reports SIGINT.
  if (stopSignal == 0) stopSignal = number;
  if (stopFlag != nullptr) stopFlag->store(true, std::memory_order_relaxed);
}

}  // namespace

// The handler state is shared by the whole process, so one object at a time may exist, and the
// flag must outlive it.
StopSignals::StopSignals(std::atomic<bool>& flag) {
  stopFlag = &flag;
  stopSignal = 0;
  for (int i = 0; i < 2; ++i) {
    struct sigaction before {};
    stopHandled[i] = false;
    // A signal ignored from the start, as a shell may arrange for background jobs, stays ignored.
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
    // Puts back the system's default, not an earlier handler, and only for signals the constructor
    // took over.
    if (stopHandled[i]) ::signal(kStopSignals[i], SIG_DFL);
    stopHandled[i] = false;
  }
  stopFlag = nullptr;
}

int StopSignals::Received() const { return stopSignal; }

void UseStartingConsole() {}

std::string UserDecimalSeparator() {
  // A locale object of its own reads the user's settings and leaves the program's locale alone, so
  // number formatting elsewhere does not change.
  const locale_t numbers = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numbers == static_cast<locale_t>(0)) return ".";
  // The text belongs to the locale object, so it is copied before that is freed.
  std::string separator = ::nl_langinfo_l(RADIXCHAR, numbers);
  ::freelocale(numbers);
  return separator;
}

}  // namespace signalfile::platform
