#pragma once
// Runs a piece of a test, or one of the suite's programs, in a forked child under conditions the
// test process must not take on itself: a file-size limit (a full disk), an unprivileged user (so
// that read-only folders hold even when the tests run as root), or a kill at a chosen moment.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace faulttest {

struct ChildLimits {
  std::optional<rlim_t> fileSizeLimit = std::nullopt;  ///< bytes; writes beyond fail with EFBIG
  bool unprivileged = false;                           ///< run as "nobody" when started as root
};

// In the child: takes on `limits`; false when that failed.
inline bool TakeOnLimits(const ChildLimits& limits) {
  if (limits.fileSizeLimit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*limits.fileSizeLimit, *limits.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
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
  std::string errors;   ///< standard error
};

/// Runs `args` (the program's path first) in `folder` under `limits`; when `killAfter` is given
/// the program gets SIGKILL that long after it started (unless it has ended by then).
inline ProgramEnd RunProgram(const std::vector<std::string>& args, const std::string& folder,
                             const ChildLimits& limits = {},
                             std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
  ProgramEnd end;
  int errorPipe[2];
  if (::pipe(errorPipe) != 0) return end;
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return end;
  if (pid == 0) {
    ::close(errorPipe[0]);
    ::dup2(errorPipe[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    if (::chdir(folder.c_str()) != 0 || !TakeOnLimits(limits)) ::_exit(125);
    ::execv(argv[0], argv.data());
    ::_exit(126);
  }
  ::close(errorPipe[1]);
  int status = 0;
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    if (::waitpid(pid, &status, WNOHANG) == pid) {  // it ended before the kill
      end.errors = ReadToEnd(errorPipe[0]);
      if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
      return end;
    }
    end.killed = ::kill(pid, SIGKILL) == 0;
  }
  end.errors = ReadToEnd(errorPipe[0]);
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  return end;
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
