#pragma once
// The file calls of the operating system, in one form for POSIX and for Windows: every reader
// and writer of the suite reaches the disk through here. Paths are UTF-8 (converted to UTF-16 at
// the Windows calls, so Cyrillic names work on both); an open file is a descriptor (a C runtime
// descriptor over the file's handle on Windows); files are binary, so no CR LF is added or
// removed on the way; failures are errno values on both systems.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace signalfile::platform {

#ifdef _WIN32
/// `utf8` in UTF-16, the form the Windows calls take.
std::wstring Utf16(const std::string& utf8);
/// The UTF-16 command line that starts `program` with `arguments`, each quoted so that the C
/// runtime of the program started splits it back into the same arguments.
std::wstring CommandLineOf(const std::string& program, const std::vector<std::string>& arguments);
#endif

/// A UTF-8 path for the standard library's streams and filesystem calls (a path made from a
/// narrow string would be read in the ANSI code page on Windows).
inline std::filesystem::path FileSystemPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

/// What a path names.
enum class FileKind { Missing, Regular, Folder, Device, Pipe, Socket, Other };

struct FileStatus {
  FileKind kind = FileKind::Missing;
  std::int64_t size = 0;
  unsigned permissions = 0;  ///< POSIX permission bits (0 on Windows)
  int error = 0;             ///< errno when the path could not be examined (ENOENT: missing)
};

/// The status of `path`, following links.
FileStatus Status(const std::string& path);
/// The status of an open file.
FileStatus Status(int fd);

/// What tells one version of a file from another without opening it: its kind and size, its
/// last change and its identity. On POSIX the modification and status-change times (ns) and the
/// device and inode numbers; on Windows the last-write and creation times (100 ns), since a
/// handle held open, even briefly, would make another program's rename over the file fail. A
/// file replaced by rename has a new identity (POSIX) or a new last-write time (both).
struct FileStamp {
  FileKind kind = FileKind::Missing;
  std::int64_t size = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  std::uint64_t device = 0;
  std::uint64_t identity = 0;
  int error = 0;  ///< errno when the path could not be examined (ENOENT: missing)
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of `path`, following links.
FileStamp Stamp(const std::string& path);

/// Opens an existing file for reading. The open does not wait for a writer of a named pipe or a
/// device (non-blocking where the system has it), and a folder opens too: the caller checks the
/// kind with Status(fd). Returns -1 with `error` set.
int OpenForReading(const std::string& path, int& error);
/// Makes reads of `fd` wait for data again after OpenForReading (nothing to do on Windows).
void MakeBlocking(int fd);

/// Creates `path`, which must not exist yet, for writing; links are not followed. The file may
/// be read, renamed and removed by others while it is open. -1 with `error` on failure.
int CreateNew(const std::string& path, int& error);
/// Opens an existing file for writing, positioned behind its last byte. -1 with `error` on
/// failure.
int OpenForAppending(const std::string& path, int& error);
/// True when the user may write `path` (an existing file or folder; on Windows a file without its
/// read-only mark, and a folder in which a file can be made, as a short-lived hidden file made
/// and removed there tells); `error` says why not.
bool MayWrite(const std::string& path, int& error);
/// Gives `fd` the permission bits `permissions` (those of the file it replaces); no-op on Windows.
void SetPermissions(int fd, unsigned permissions);

/// Reads up to `size` bytes: the count, 0 at the end, -1 with `error` on failure.
std::int64_t Read(int fd, char* data, std::size_t size, int& error);
/// Writes up to `size` bytes: the count written, -1 with `error` on failure.
std::int64_t Write(int fd, const char* data, std::size_t size, int& error);
/// Puts the position of the next read or write at `offset` from the start.
bool SeekTo(int fd, std::int64_t offset);
/// Puts the position at the end of the file and returns it; -1 on failure.
std::int64_t SeekToEnd(int fd);
/// Cuts the file to `size` bytes and puts the position there.
bool CutTo(int fd, std::int64_t size);
/// Forces what was written to the disk.
bool Sync(int fd, int& error);
/// Closes `fd`; false with `error` when the system reports a failure of the last writes.
bool Close(int fd, int& error);

/// Puts `from` in place of `to` by one rename, replacing a file of that name. On Windows the
/// rename is written through, and a target that another program holds open fails with EBUSY.
bool Rename(const std::string& from, const std::string& to, int& error);
/// The names in the folder `folder` that begin with `prefix` (on Windows also some whose short
/// 8.3 names do: the caller checks each name).
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix);
/// Removes the file `path`; false when there was none or it could not be removed.
bool Remove(const std::string& path);
/// Forces the folder holding `path` to record a rename done in it (nothing to do on Windows).
void SyncFolderOf(const std::string& path);
/// The final name that writing `path` replaces: symbolic links followed to the name they point
/// to (which need not exist yet). False with `error` for a loop or an unreadable link.
bool FollowLinks(const std::string& path, std::string& target, int& error);

/// True when `a` and `b` name one existing file (the same file reached by other names or links).
bool SameFile(const std::string& a, const std::string& b);

/// The file's own name as the file system reports it (its letter case on Windows), when `path`
/// names an existing regular file.
bool NameOnDisk(const std::string& path, std::string& name);

/// Opens each of the standard descriptors 0, 1 and 2 that the program was started without onto
/// the null device, so that no file the program opens later takes that number (and with it the
/// messages meant for standard error). The first call in every program's `main`.
void OpenStandardDescriptors();

/// The current folder as the file system names it (its own bytes on POSIX, which need not be
/// UTF-8; UTF-8 on Windows); "" when it cannot be told.
std::string CurrentFolder();
/// True when `path` names a regular file that may be started as a program.
bool MayRun(const std::string& path);
/// Starts the program `program` with `arguments` in the folder `folder` (none: the caller's), as a
/// process of its own that nobody waits for. False when it could not be started.
bool StartDetached(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments = {});

/// True when `bytes` more of address space can be had now (reserved and given back at once): what
/// a window program needs to start, under a limit such as `ulimit -v`.
bool AddressSpaceLeft(std::size_t bytes);
/// Makes the threads started from now on (the toolkit's) take little address space, small stacks
/// and no memory pools of their own, so that a low limit of it refuses memory before it refuses a
/// thread: the toolkit waits for ever for a painting thread that could not start.
void UseLittleAddressSpacePerThread();

/// The running program's process id.
long CurrentProcessId();
/// True when a process with the id `process` runs on this computer (also one of another user).
bool ProcessRunning(long process);

/// The folder of the running program, separator not included; found from `argv0` where the
/// system cannot tell.
std::string ProgramFolder(const char* argv0);
/// Set up at the start of every program's `main`: while it lives, `argc` and `argv` hold the
/// arguments in UTF-8, and standard output and error carry the program's UTF-8 bytes as they
/// are. Nothing changes on POSIX; on Windows the arguments come from the UTF-16 command line (the
/// runtime's `argv` is in the ANSI code page), the streams are binary (no CR before each LF) and
/// the console shows UTF-8 until the object goes.
class ConsoleProgram {
 public:
  ConsoleProgram(int& argc, char**& argv);
  ~ConsoleProgram();
  ConsoleProgram(const ConsoleProgram&) = delete;
  ConsoleProgram& operator=(const ConsoleProgram&) = delete;

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
  [[maybe_unused]] unsigned consoleCodePage_ = 0;  ///< the console's own, given back at the end
};

/// While it lives, the signals that ask a program to end (SIGINT and SIGTERM; on Windows Ctrl+C
/// and Ctrl+Break too) set `flag` instead of ending it, so that a long loop can stop between its
/// steps; system calls under way go on. A signal the program was started with ignored stays
/// ignored (a background job of a shell). Only one may live at a time.
class StopSignals {
 public:
  explicit StopSignals(std::atomic<bool>& flag);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// The number of the first signal caught (SIGINT 2, SIGTERM 15), 0 for none: a program that
  /// stopped for it exits with 128 + that number, as a shell reports a program the signal ended.
  int Received() const;
};

/// Called by a window program before it prints (--help, --version, a usage error): where its
/// standard output and error lead nowhere, as a Windows program of the window subsystem started
/// from a console has them, they are joined to the console of the program that started it
/// (shown in UTF-8 until the program ends). Output sent to a file or a pipe stays there; a
/// program started from the desktop has no console to print to. Nothing to do on POSIX.
void UseStartingConsole();

/// The decimal separator of the user's number format as the system reports it, UTF-8 (Windows:
/// the user's locale; POSIX: the C library's locale that LC_ALL, LC_NUMERIC or LANG names).
std::string UserDecimalSeparator();

}  // namespace signalfile::platform
