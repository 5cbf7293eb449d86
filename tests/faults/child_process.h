#pragma once
// Runs a piece of a test, or one of the suite's programs, in a forked child under conditions the
// test process must not take on itself: a file-size limit (a full disk), an unprivileged user (so
// that read-only folders hold even when the tests run as root), an address-space limit, a closed
// standard descriptor, a kill at a chosen moment, or several programs at once. Every program
// started here meets the others at an oscilloscope link of the test program's own (see
// OwnRuntimeFolder), never at the user's.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace faulttest {

/// A folder of this test program's own, owner only, given to every program started here as its
/// XDG_RUNTIME_DIR: the user's runtime folder, where the oscilloscope's link lives
/// (widgets/vizor_link). So a generator started here hands its file to an oscilloscope the test
/// started, never to one the user has open, and an oscilloscope started here never takes the
/// files of the user's generator. Removed when the test program ends.
inline const std::filesystem::path& OwnRuntimeFolder() {
  static const struct Folder {
    Folder() {
      std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace);
    }
    testsupport::TempDir dir;
  } folder;
  return folder.dir.path();
}

struct ChildLimits {
  std::optional<rlim_t> fileSizeLimit = std::nullopt;      ///< bytes; writes beyond fail with EFBIG
  std::optional<rlim_t> addressSpaceLimit = std::nullopt;  ///< bytes, as `ulimit -v` sets it
  bool unprivileged = false;                               ///< run as "nobody" when started as root
  int closedDescriptor = -1;  ///< 0, 1 or 2: started with that standard descriptor closed
  /// Run in the child just before the program starts (its process id is the program's).
  std::function<void()> beforeStart = nullptr;
  /// "NAME=value" set for the program (an XDG_RUNTIME_DIR here replaces OwnRuntimeFolder)
  std::vector<std::string> environment = {};
};

// In the child: takes on `limits`; false when that failed.
inline bool TakeOnLimits(const ChildLimits& limits) {
  if (limits.fileSizeLimit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*limits.fileSizeLimit, *limits.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  if (limits.addressSpaceLimit) {
    const rlimit limit{*limits.addressSpaceLimit, *limits.addressSpaceLimit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return false;
  }
  if (limits.unprivileged && ::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return false;
  }
  return true;
}

// Reads `fd` to its end and closes it.
inline std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

/// How a program run ended.
struct ProgramEnd {
  int exitCode = -1;    ///< -1 when it did not exit by itself
  bool killed = false;  ///< ended by the SIGKILL the test sent
  int signal = 0;       ///< the signal that ended it otherwise (a crash), 0 when none
  std::string errors;   ///< standard error
};

/// A program started and not yet waited for.
struct StartedProgram {
  pid_t pid = -1;
  int errorPipe = -1;  ///< the read end of its standard error
};

/// Starts `args` (the program's path first) in `folder` under `limits`, standard output
/// discarded (or closed, when `limits` close descriptor 1), standard error collected.
inline StartedProgram StartProgram(const std::vector<std::string>& args, const std::string& folder,
                                   const ChildLimits& limits = {}) {
  StartedProgram started;
  int errorPipe[2];
  if (::pipe(errorPipe) != 0) return started;
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Made before the fork; the caller's variables come after the own runtime folder and win.
  std::vector<std::string> variables = {"XDG_RUNTIME_DIR=" + OwnRuntimeFolder().string()};
  variables.insert(variables.end(), limits.environment.begin(), limits.environment.end());
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    return started;
  }
  if (pid == 0) {
    ::close(errorPipe[0]);
    ::dup2(errorPipe[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    if (null > STDERR_FILENO) ::close(null);
    if (errorPipe[1] > STDERR_FILENO) ::close(errorPipe[1]);
    if (::chdir(folder.c_str()) != 0) ::_exit(125);
    for (std::string& variable : variables) ::putenv(variable.data());
    if (limits.beforeStart) limits.beforeStart();
    // The limits last: nothing is allocated after them (an address-space limit would refuse it).
    if (!TakeOnLimits(limits)) ::_exit(125);
    if (limits.closedDescriptor >= 0) ::close(limits.closedDescriptor);
    ::execv(argv[0], argv.data());
    ::_exit(126);
  }
  ::close(errorPipe[1]);
  started.pid = pid;
  started.errorPipe = errorPipe[0];
  return started;
}

/// Waits for a started program to end; one still running after `allowed` is killed (and
/// reported with exit code -1).
inline ProgramEnd WaitForProgram(StartedProgram& started,
                                 std::chrono::milliseconds allowed = std::chrono::minutes(2)) {
  ProgramEnd end;
  if (started.pid < 0) return end;
  const int flags = ::fcntl(started.errorPipe, F_GETFL);
  ::fcntl(started.errorPipe, F_SETFL, flags | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + allowed;
  int status = 0;
  bool ended = false;
  for (;;) {
    char buffer[4096];
    const ssize_t got = ::read(started.errorPipe, buffer, sizeof buffer);
    if (got > 0) {
      end.errors.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // Once the program has ended, an empty pipe is all it wrote (a descendant may hold it open).
    if (ended) break;
    if (::waitpid(started.pid, &status, WNOHANG) == started.pid) {
      ended = true;
    } else if (std::chrono::steady_clock::now() > deadline) {
      ::kill(started.pid, SIGKILL);
      ::waitpid(started.pid, &status, 0);
      end.killed = true;
      ended = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ::close(started.errorPipe);
  started = StartedProgram();
  if (WIFEXITED(status) && !end.killed) end.exitCode = WEXITSTATUS(status);
  end.signal = WIFSIGNALED(status) && !end.killed ? WTERMSIG(status) : 0;
  return end;
}

/// Runs `args` (the program's path first) in `folder` under `limits`; when `killAfter` is given
/// the program gets SIGKILL that long after it started (unless it has ended by then).
inline ProgramEnd RunProgram(const std::vector<std::string>& args, const std::string& folder,
                             const ChildLimits& limits = {},
                             std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
  StartedProgram started = StartProgram(args, folder, limits);
  if (started.pid < 0) return ProgramEnd();
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    int status = 0;
    if (::waitpid(started.pid, &status, WNOHANG) == started.pid) {  // it ended before the kill
      ProgramEnd end;
      end.errors = ReadToEnd(started.errorPipe);
      if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
      return end;
    }
    const bool killed = ::kill(started.pid, SIGKILL) == 0;
    ProgramEnd end = WaitForProgram(started);
    end.killed = killed;
    return end;
  }
  return WaitForProgram(started);
}

/// The text `body` returns in the child, or "child failed" when it did not finish.
inline std::string RunInChild(const ChildLimits& limits, const std::function<std::string()>& body) {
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
    while (left > 0) {
      const ssize_t put = ::write(pipeEnds[1], p, left);
      if (put <= 0) break;
      p += put;
      left -= static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return answer;
}

}  // namespace faulttest
