/*
 * Starts a program as a child process, collects its standard error through a pipe and turns its
 * end into a ProcessOutcome. On Windows one RunProcess call does all of this; elsewhere it is
 * StartProcess followed by WaitForProcess, with a StartedProcess carrying the process id, the
 * pipe's read end and the time rules between them. Whatever the POSIX child needs is prepared
 * before the fork, so that little is left to do between fork and exec. RunInChild forks without an
 * exec and brings a function's text back through a pipe of its own. TakeOnLimits serves both kinds
 * of child.
 */
#include "tests/support/process.h"

#include "signal/platform_file.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>

extern char** environ;
#endif

namespace testsupport {

#ifdef _WIN32

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options) {
  const std::string& folder = options.folder;
  const std::string& outputFile = options.outputFile;
  const std::vector<std::string>& environment = options.environment;
  ProcessOutcome outcome;
  std::wstring commandLine = signalfile::platform::CommandLineOf(program, arguments);

  // Stays empty when no variables are given, and the child then inherits this process's
  // environment through a null pointer. Otherwise it holds entries that each end in a zero.
  std::wstring block;
  if (!environment.empty()) {
    const LPWCH own = GetEnvironmentStringsW();
    for (const wchar_t* entry = own; *entry != L'\0'; entry += wcslen(entry) + 1) {
      block += entry;
      block += L'\0';
    }
    FreeEnvironmentStringsW(own);
    for (const std::string& variable : environment) {
      block += signalfile::platform::Utf16(variable);
      block += L'\0';
    }
    // One more zero after the last entry's own marks the end of the whole block.
    block += L'\0';
  }

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return outcome;
  // Only the write end may be inherited; a child holding the read end too would keep the pipe
  // alive after this process closes its own.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  const HANDLE output =
      outputFile.empty()
          ? INVALID_HANDLE_VALUE
          : CreateFileW(signalfile::platform::Utf16(outputFile).c_str(), GENERIC_WRITE,
                        FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = output != INVALID_HANDLE_VALUE ? output : nul;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  const std::wstring wideFolder = signalfile::platform::Utf16(folder);
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  const BOOL started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT, block.empty() ? nullptr : block.data(),
                     folder.empty() ? nullptr : wideFolder.c_str(), &startup, &process);
  // This copy of the write end has to go before the reading starts: while it is open, ReadFile
  // would not see the end of the pipe and would wait forever.
  CloseHandle(writeEnd);
  CloseHandle(nul);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (started) {
    char buffer[4096];
    DWORD got = 0;
    // Reading comes before waiting, since a child blocked on a full pipe would not exit.
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
      outcome.errors.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) outcome.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    outcome.errors = "could not start " + program + ": error " + std::to_string(GetLastError());
  }
  CloseHandle(readEnd);
  return outcome;
}

UserDecimalSeparator::UserDecimalSeparator(const wchar_t* separator) {
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before_, 8);
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
}

UserDecimalSeparator::~UserDecimalSeparator() {
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before_);
}

#else

namespace {

// In the child, between fork and exec: only calls that are safe there.
bool TakeOnLimits(const ChildLimits& limits) {
  // With SIGXFSZ ignored, which exec preserves, a write past the limit fails with EFBIG and does
  // not kill the program.
  if (limits.fileSizeLimit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(*limits.fileSizeLimit),
                       static_cast<rlim_t>(*limits.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  if (limits.addressSpaceLimit) {
    const rlimit limit{static_cast<rlim_t>(*limits.addressSpaceLimit),
                       static_cast<rlim_t>(*limits.addressSpaceLimit)};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return false;
  }
  // The group changes first: once the user id is no longer root, setgid would be refused.
  if (limits.unprivileged && ::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return false;
  }
  return true;
}

// Appends what `fd` holds now (one read); false at its end or on an error.
bool ReadSome(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the pipe. On a non-blocking descriptor an empty pipe gives EAGAIN and so
    // also ends the reading here.
    if (got <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

// Reads `fd` to its end and closes it.
std::string ReadToEnd(int fd) {
  std::string text;
  while (ReadSome(fd, text)) {
  }
  ::close(fd);
  return text;
}

// This process's environment with `extra` ("NAME=value") added, each in place of a variable of
// the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries = extra;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& added : extra) {
      const std::size_t equals = added.find('=');
      // The name is compared together with its '='. For "LANG=C" the first five characters count,
      // so "LANG=de" is replaced while "LANGUAGE=de" stays.
      replaced = replaced ||
                 (equals != std::string::npos &&
                  entry.substr(0, equals + 1) == std::string_view(added).substr(0, equals + 1));
    }
    if (!replaced) entries.emplace_back(entry);
  }
  return entries;
}

// The array exec expects, closed by a null pointer. The pointers lead into `texts`, which must
// outlive them and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Splits a span into whole seconds and the remaining nanoseconds: 1.5 s becomes {1, 500000000}.
timespec Timespec(std::chrono::steady_clock::duration span) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

}  // namespace

StartedProcess::StartedProcess(StartedProcess&& other) noexcept { *this = std::move(other); }

// The process id and pipe are swapped, so a child this object already held passes to `other`,
// whose destructor kills it. The default -1 values mean that nothing is owned.
StartedProcess& StartedProcess::operator=(StartedProcess&& other) noexcept {
  std::swap(pid_, other.pid_);
  std::swap(errors_, other.errors_);
  start_ = other.start_;
  killAfter_ = other.killAfter_;
  killSignal_ = other.killSignal_;
  secondsAllowed_ = other.secondsAllowed_;
  return *this;
}

// The wait after the kill reaps the child, which would otherwise remain as a zombie.
StartedProcess::~StartedProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (errors_ >= 0) ::close(errors_);
}

StartedProcess StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                            const ProcessOptions& options) {
  StartedProcess started;
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  // Both pointer arrays are built before the fork, because allocating in the child could hang on a
  // lock that another thread held at that moment.
  std::vector<char*> argv = Pointers(texts);
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  std::vector<char*> envp = Pointers(environment);
  int errorPipe[2];
  // Close-on-exec keeps the pipe's ends out of the started program and of others started
  // meanwhile; the copy dup2 makes as standard error does not carry the flag.
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) return started;
  // Opened before the fork: the child only makes calls that are safe after one.
  const int output = ::open(options.outputFile.empty() ? "/dev/null" : options.outputFile.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  started.start_ = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    if (output >= 0) ::close(output);
    return started;
  }
  if (child == 0) {
    ::dup2(errorPipe[1], STDERR_FILENO);
    if (output >= 0) ::dup2(output, STDOUT_FILENO);
    // Failures in the child show up as ordinary exit codes: 125 when the folder or the limits
    // cannot be taken on, 127 when exec fails. A relative program path is resolved after this
    // change of folder.
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(125);
    if (options.beforeStart) options.beforeStart();
    // The limits last: nothing is allocated after them (an address-space limit would refuse it).
    if (!TakeOnLimits(options.limits)) ::_exit(125);
    // Comes after the dup2 calls, which would open the descriptor again.
    if (options.closedDescriptor >= 0) ::close(options.closedDescriptor);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(errorPipe[1]);
  if (output >= 0) ::close(output);
  started.pid_ = child;
  started.errors_ = errorPipe[0];
  started.killAfter_ = options.killAfter;
  started.killSignal_ = options.killSignal;
  started.secondsAllowed_ = options.secondsAllowed;
  return started;
}

ProcessOutcome WaitForProcess(StartedProcess& started) {
  using Clock = std::chrono::steady_clock;
  ProcessOutcome outcome;
  // A failed start, or a second wait on the same object, gives the default outcome with exit code
  // -1.
  if (started.pid_ < 0) return outcome;
  const pid_t child = started.pid_;
  const int errors = started.errors_;
  // From here this function owns the child and the pipe, so the destructor of `started` will
  // neither kill nor close them.
  started.pid_ = -1;
  started.errors_ = -1;
  const Clock::time_point deadline = started.start_ + std::chrono::seconds(started.secondsAllowed_);
  std::optional<Clock::time_point> killAt;
  if (started.killAfter_) killAt = started.start_ + *started.killAfter_;
  bool errorsOpen = true;
  int status = 0;
  rusage usage{};
  for (;;) {
    // WNOHANG returns 0 while the child runs, and the loop goes on to the time checks.
    if (::wait4(child, &status, WNOHANG, &usage) == child) break;
    const Clock::time_point now = Clock::now();
    if (killAt && now >= *killAt) {
      outcome.killed = ::kill(child, started.killSignal_) == 0;
      // The signal is sent once; a program that survives it runs on until it ends or reaches the
      // deadline.
      killAt.reset();
    }
    if (now >= deadline) {
      ::kill(child, SIGKILL);
      ::wait4(child, &status, 0, &usage);
      outcome.timedOut = true;
      break;
    }
    // Standard error is read while the program runs, so that it never waits on a full pipe.
    Clock::time_point wake = std::min(deadline, now + std::chrono::milliseconds(20));
    if (killAt) wake = std::min(wake, *killAt);
    const timespec wait = Timespec(wake - now);
    if (errorsOpen) {
      pollfd ready{errors, POLLIN, 0};
      // Once the pipe has ended, ppoll would return at once every time and the loop would spin, so
      // later rounds sleep instead.
      if (::ppoll(&ready, 1, &wait, nullptr) > 0) errorsOpen = ReadSome(errors, outcome.errors);
    } else {
      ::nanosleep(&wait, nullptr);
    }
  }
  // What it wrote is in the pipe now; a program it started may still hold the pipe open, so
  // the rest is read without waiting for its end.
  ::fcntl(errors, F_SETFL, ::fcntl(errors, F_GETFL) | O_NONBLOCK);
  outcome.errors += ReadToEnd(errors);
  // A program that catches the requested signal and exits by itself has both `killed` and its own
  // exit code. After a timeout the code stays -1.
  if (WIFEXITED(status) && !outcome.timedOut) outcome.exitCode = WEXITSTATUS(status);
  // A signal is reported only if it was not this function's doing.
  if (WIFSIGNALED(status) && !outcome.killed && !outcome.timedOut)
    outcome.signal = WTERMSIG(status);
  outcome.maxRssKb = usage.ru_maxrss;
  return outcome;
}

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options) {
  StartedProcess started = StartProcess(program, arguments, options);
  return WaitForProcess(started);
}

// `body` works on a forked copy of this process, so whatever it changes in memory is lost; only
// the returned text comes back.
std::string RunInChild(const ChildLimits& limits, const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(pipeEnds[0]);
    if (!TakeOnLimits(limits)) ::_exit(3);
    const std::string answer = body();
    const char* p = answer.data();
    std::size_t left = answer.size();
    // One write may take only part of a long answer, so the rest is sent in further rounds.
    while (left > 0) {
      const ssize_t put = ::write(pipeEnds[1], p, left);
      if (put <= 0) break;
      p += put;
      left -= static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  // Read to the end before waiting: an answer larger than the pipe holds would block the child,
  // and waiting first would leave both stuck.
  const std::string answer = ReadToEnd(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Covers a crash as well as the exit code 3 of limits that could not be set; any text already
  // received is dropped.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return answer;
}

#endif

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::vector<std::string>& environment) {
  ProcessOptions options;
  options.folder = folder;
  options.environment = environment;
  return RunProcess(program, arguments, options);
}

}  // namespace testsupport
