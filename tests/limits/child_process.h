#pragma once
// One of the suite's programs run as a separate process: its exit code, standard error, the
// most memory it held (the child's ru_maxrss) and whether it had to be stopped for taking too
// long. The test never waits for ever: a program that hangs is killed and reported so.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace testsupport {

struct ChildOutcome {
  int exitCode = -1;      ///< -1 when killed by a signal
  std::string errors;     ///< standard error
  long maxRssKb = 0;      ///< the child's peak resident size
  bool timedOut = false;  ///< killed after the time allowed
};

/// Runs `program` with `args` in `folder`, the variables `extraEnvironment` ("NAME=value") added
/// to this process's own or put in place of them, standard output discarded.
inline ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& args,
                             const std::string& folder,
                             const std::vector<std::string>& extraEnvironment = {},
                             int secondsAllowed = 120) {
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = extraEnvironment;
  std::vector<char*> envp;
  for (std::string& entry : envStore) envp.push_back(entry.data());
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& extra : envStore) {
      const std::size_t equals = extra.find('=');
      replaced =
          replaced || entry.substr(0, equals + 1) == std::string_view(extra).substr(0, equals + 1);
    }
    if (!replaced) envp.push_back(*e);
  }
  envp.push_back(nullptr);

  const std::string errorsPath = folder + "/child-stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ChildOutcome outcome;
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsAllowed);
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  outcome.maxRssKb = usage.ru_maxrss;
  outcome.errors = ReadFileBytes(errorsPath);
  return outcome;
}

}  // namespace testsupport
