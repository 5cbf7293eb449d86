// The file calls on Windows: UTF-16 paths at the system calls, handles wrapped into C runtime
// descriptors in binary mode, the system's error codes turned into errno values.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "signal/platform_file.h"

namespace signalfile::platform {
namespace {

std::string Utf8(const wchar_t* wide, int length = -1) {
  if (length < 0) length = static_cast<int>(std::wcslen(wide));
  if (length == 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

int LastErrno() { return ErrnoOf(::GetLastError()); }

FileStatus Failed(int error) {
  FileStatus status;
  status.error = error;
  return status;
}

FileStatus StatusOfHandle(HANDLE handle) {
  FileStatus status;
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      status.kind = FileKind::Device;
      return status;
    case FILE_TYPE_PIPE:
      status.kind = FileKind::Pipe;
      return status;
    case FILE_TYPE_DISK:
      break;
    default:
      status.kind = FileKind::Other;
      return status;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return Failed(LastErrno());
  status.kind =
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
  status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                          info.nFileSizeLow);
  return status;
}

// A descriptor of the C runtime that owns `handle` from now on, in binary mode.
int Descriptor(HANDLE handle, int flags, int& error) {
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastErrno();
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    error = EMFILE;
  }
  return fd;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Moves the file pointer; the new position, or -1.
std::int64_t Move(int fd, std::int64_t offset, DWORD from) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(HandleOf(fd), distance, &position, from)) return -1;
  return position.QuadPart;
}

}  // namespace

std::wstring Utf16(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

FileStatus Status(const std::string& path) {
  // Opened for no access at all, which no other program's sharing mode can refuse; folders open
  // with the backup flag.
  const HANDLE handle = ::CreateFileW(Utf16(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(LastErrno());
  const FileStatus status = StatusOfHandle(handle);
  ::CloseHandle(handle);
  return status;
}

FileStatus Status(int fd) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return Failed(EBADF);
  return StatusOfHandle(handle);
}

FileStamp Stamp(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(Utf16(path).c_str(), GetFileExInfoStandard, &data)) {
    stamp.error = LastErrno();
    return stamp;
  }
  auto whole = [](DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
  };
  stamp.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
               : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)  ? FileKind::Device
                                                                  : FileKind::Regular;
  stamp.size = whole(data.nFileSizeHigh, data.nFileSizeLow);
  stamp.modified = whole(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  stamp.changed = whole(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime);
  return stamp;
}

int OpenForReading(const std::string& path, int& error) {
  // A folder opens too (with the backup flag), so the caller can tell it apart by its status.
  const HANDLE handle =
      ::CreateFileW(Utf16(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  return Descriptor(handle, _O_RDONLY, error);
}

void MakeBlocking(int) {}

int CreateNew(const std::string& path, int& error) {
  const std::wstring wide = Utf16(path);
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const int fd = Descriptor(handle, _O_WRONLY, error);
  // A folder of that name refuses the access rather than reporting that the name exists.
  if (fd < 0 && error == EACCES && ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
    error = EEXIST;
  return fd;
}

int OpenForAppending(const std::string& path, int& error) {
  // Full write access, so that a sample cut by a full disk can be cut off again.
  const HANDLE handle =
      ::CreateFileW(Utf16(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const int fd = Descriptor(handle, _O_WRONLY, error);
  if (fd >= 0) Move(fd, 0, FILE_END);
  return fd;
}

bool MayWrite(const std::string& path, int& error) {
  const std::wstring wide = Utf16(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = LastErrno();
    return false;
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) return true;
    error = EACCES;
    return false;
  }
  // A folder's read-only mark only asks the shell for a customised view, and what its access
  // list allows (Program Files allows users no new files) is the system's to tell: a file of a
  // name of its own is made there and goes again when its handle closes.
  static std::atomic<unsigned> serial{0};
  std::wstring folder = wide;
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/' && folder.back() != L':')
    folder += L'\\';
  for (int tries = 0; tries < 8; ++tries) {
    const std::wstring probe = folder + L".write-check." +
                               std::to_wstring(::GetCurrentProcessId()) + L"-" +
                               std::to_wstring(++serial) + L".tmp";
    const HANDLE handle = ::CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle);
      return true;
    }
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      error = ErrnoOf(code);
      return false;
    }
  }
  error = EEXIST;
  return false;
}

void SetPermissions(int, unsigned) {}

// Reads and writes go to the handle itself: the C runtime would remember an end of file that
// a file growing meanwhile has moved on from.
std::int64_t Read(int fd, char* data, std::size_t size, int& error) {
  const DWORD count = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (::ReadFile(HandleOf(fd), data, count, &got, nullptr)) return got;
  const DWORD code = ::GetLastError();
  if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return 0;
  error = ErrnoOf(code);
  return -1;
}

std::int64_t Write(int fd, const char* data, std::size_t size, int& error) {
  const DWORD count = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD put = 0;
  if (::WriteFile(HandleOf(fd), data, count, &put, nullptr)) return put;
  error = ErrnoOf(::GetLastError());
  return -1;
}

bool SeekTo(int fd, std::int64_t offset) { return Move(fd, offset, FILE_BEGIN) >= 0; }

std::int64_t SeekToEnd(int fd) { return Move(fd, 0, FILE_END); }

bool CutTo(int fd, std::int64_t size) {
  return Move(fd, size, FILE_BEGIN) >= 0 && ::SetEndOfFile(HandleOf(fd));
}

bool Sync(int fd, int& error) {
  if (::FlushFileBuffers(HandleOf(fd))) return true;
  error = ErrnoOf(::GetLastError());
  return false;
}

bool Close(int fd, int& error) {
  if (::_close(fd) == 0) return true;
  error = errno;
  return false;
}

bool Rename(const std::string& from, const std::string& to, int& error) {
  const std::wstring source = Utf16(from);
  const std::wstring target = Utf16(to);
  // A reader that has the target open for a moment (the oscilloscope re-reading a file it
  // follows) makes the replace fail; it is tried again for up to half a second.
  DWORD code = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    code = ::GetLastError();
    if (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) break;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
      break;
    ::Sleep(25);
  }
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = EISDIR;
  } else if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
             !(attributes & FILE_ATTRIBUTE_READONLY)) {
    // A writable file that cannot be replaced is held open by another program.
    error = EBUSY;
  } else {
    error = ErrnoOf(code);
  }
  return false;
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
  const std::string pattern = folder + (separated ? "" : "\\") + prefix + "*";
  const HANDLE search = ::FindFirstFileW(Utf16(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(Utf8(found.cFileName));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

bool Remove(const std::string& path) { return ::DeleteFileW(Utf16(path).c_str()) != 0; }

void SyncFolderOf(const std::string&) {}

bool FollowLinks(const std::string& path, std::string& target, int&) {
  target = path;
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION info[2] = {};
  const std::string* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    const HANDLE handle = ::CreateFileW(Utf16(*paths[i]).c_str(), 0, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = ::GetFileInformationByHandle(handle, &info[i]) != 0;
    ::CloseHandle(handle);
    if (!known) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool NameOnDisk(const std::string& path, std::string& name) {
  // Wildcards would find some other file; Windows allows none in a name.
  if (path.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(Utf16(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  name = Utf8(found.cFileName);
  return true;
}

std::string ProgramFolder(const char* argv0) {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) {
      self.clear();
      break;
    }
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  std::string path = self.empty() ? std::string(argv0 ? argv0 : "") : Utf8(self.c_str());
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

std::string CurrentFolder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
  if (length == 0 || length >= size) return {};
  folder.resize(length);
  return Utf8(folder.c_str(), static_cast<int>(length));
}

bool MayRun(const std::string& path) { return Status(path).kind == FileKind::Regular; }

namespace {

// One argument as the C runtime's command-line reader takes it back: quoted, with the
// backslashes before a quote (and before the closing quote) doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

std::wstring CommandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = QuotedArgument(Utf16(program));
  for (const std::string& argument : arguments)
    commandLine += L" " + QuotedArgument(Utf16(argument));
  return commandLine;
}

bool StartDetached(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments) {
  std::wstring commandLine = CommandLineOf(program, arguments);
  const std::wstring where = Utf16(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(Utf16(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr,
                        folder.empty() ? nullptr : where.c_str(), &startup, &started))
    return false;
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return true;
}

bool AddressSpaceLeft(std::size_t bytes) {
  void* const room = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
  if (room == nullptr) return false;
  ::VirtualFree(room, 0, MEM_RELEASE);
  return true;
}

// Windows threads reserve their stacks as the program's image says; nothing to change.
void UseLittleAddressSpacePerThread() {}

long CurrentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool ProcessRunning(long process) {
  if (process <= 0) return false;
  const HANDLE handle =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
  // A process that may not be looked at (another user's) runs all the same.
  if (handle == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = ::GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
  ::CloseHandle(handle);
  return running;
}

namespace {

// The standard handles that OpenStandardDescriptors put on the null device: they still lead
// nowhere for UseStartingConsole.
HANDLE nullStandardHandles[3] = {nullptr, nullptr, nullptr};

}  // namespace

void OpenStandardDescriptors() {
  // A program started without standard handles (a window program, or a console one started
  // detached) gets the null device for each: as its system handle, as its C runtime descriptor
  // (so that no file opened later takes the number) and under its stdio stream.
  constexpr DWORD kHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int fd = 0; fd <= 2; ++fd) {
    const HANDLE handle = ::GetStdHandle(kHandles[fd]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const HANDLE null = ::CreateFileW(L"NUL", fd == 0 ? GENERIC_READ : GENERIC_WRITE, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (null == INVALID_HANDLE_VALUE) continue;
    ::SetStdHandle(kHandles[fd], null);
    nullStandardHandles[fd] = null;
    int error = 0;
    const int opened = Descriptor(null, fd == 0 ? _O_RDONLY : _O_WRONLY, error);
    if (opened >= 0 && opened != fd) {
      ::_dup2(opened, fd);
      ::_close(opened);
    }
    std::FILE* stream = fd == 0 ? stdin : fd == 1 ? stdout : stderr;
    if (::_fileno(stream) != fd) std::freopen("NUL", fd == 0 ? "rb" : "wb", stream);
  }
}

ConsoleProgram::ConsoleProgram(int& argc, char**& argv) {
  // A window program started without output has no descriptors behind the streams.
  for (std::FILE* stream : {stdout, stderr}) {
    if (::_fileno(stream) >= 0) ::_setmode(::_fileno(stream), _O_BINARY);
  }
  consoleCodePage_ = ::GetConsoleOutputCP();
  if (consoleCodePage_ != 0) ::SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return;
  for (int i = 0; i < count; ++i) texts_.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
  argc = count;
  argv = pointers_.data();
}

ConsoleProgram::~ConsoleProgram() {
  if (consoleCodePage_ != 0) ::SetConsoleOutputCP(consoleCodePage_);
}

namespace {

// Ctrl+Break (SIGBREAK) counts as Ctrl+C. The runtime calls the handler on a thread of its own
// and puts the default back before, so a second Ctrl+C ends the program at once.
constexpr int kStopSignals[] = {SIGINT, SIGBREAK, SIGTERM};
std::atomic<bool>* stopFlag = nullptr;
std::atomic<int> stopSignal{0};
bool stopHandled[3] = {};

void OnStopSignal(int number) {
  int none = 0;
  stopSignal.compare_exchange_strong(none, number == SIGBREAK ? SIGINT : number);
  if (stopFlag != nullptr) stopFlag->store(true, std::memory_order_relaxed);
}

}  // namespace

StopSignals::StopSignals(std::atomic<bool>& flag) {
  stopFlag = &flag;
  stopSignal = 0;
  for (int i = 0; i < 3; ++i) {
    const auto before = std::signal(kStopSignals[i], OnStopSignal);
    stopHandled[i] = before != SIG_ERR && before != SIG_IGN;
    if (before == SIG_IGN) std::signal(kStopSignals[i], SIG_IGN);
  }
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 3; ++i) {
    if (stopHandled[i]) std::signal(kStopSignals[i], SIG_DFL);
    stopHandled[i] = false;
  }
  stopFlag = nullptr;
}

int StopSignals::Received() const { return stopSignal.load(); }

namespace {

UINT startingConsoleCodePage = 0;

bool LeadsNowhere(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  const int fd = which == STD_OUTPUT_HANDLE ? 1 : which == STD_ERROR_HANDLE ? 2 : 0;
  return handle == nullptr || handle == INVALID_HANDLE_VALUE || handle == nullStandardHandles[fd] ||
         ::GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseStartingConsole() {
  if (::GetConsoleWindow() != nullptr) return;  // a console of its own: the streams are on it
  const bool output = LeadsNowhere(STD_OUTPUT_HANDLE);
  const bool errors = LeadsNowhere(STD_ERROR_HANDLE);
  if (!output && !errors) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from the desktop
  for (std::FILE* stream : {output ? stdout : nullptr, errors ? stderr : nullptr}) {
    if (stream == nullptr || std::freopen("CONOUT$", "w", stream) == nullptr) continue;
    ::_setmode(::_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IONBF, 0);
  }
  startingConsoleCodePage = ::GetConsoleOutputCP();
  if (startingConsoleCodePage != 0 && ::SetConsoleOutputCP(CP_UTF8)) {
    // The console is the starting program's: it gets its own code page back.
    std::atexit([] { ::SetConsoleOutputCP(startingConsoleCodePage); });
  }
}

std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  if (length <= 1) return ".";
  return Utf8(separator, length - 1);
}

}  // namespace signalfile::platform
