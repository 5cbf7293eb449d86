#pragma once
// Running a program of the suite as a separate process, the way a script runs it: its exit code
// and standard error, and on POSIX systems also its peak memory, a time limit, a kill at a chosen
// moment, several programs at once, and the conditions the test process must not take on itself:
// a full disk (a file-size limit), another user (so that read-only folders hold even when the
// tests run as root), an address-space limit, a closed standard descriptor. RunInChild runs a
// piece of a test under those conditions.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

#ifndef _WIN32
/// What a child takes on before it runs, so that the test process need not.
struct ChildLimits {
  std::optional<std::uint64_t> fileSizeLimit;      ///< bytes; writes beyond fail with EFBIG
  std::optional<std::uint64_t> addressSpaceLimit;  ///< bytes, as `ulimit -v` sets it
  bool unprivileged = false;                       ///< as "nobody" when the tests run as root
};
#endif

struct ProcessOptions {
  std::string folder;                    ///< where it runs; empty: the current folder
  std::vector<std::string> environment;  ///< "NAME=value", added to or replacing this process's
  /// Standard output goes into this file (made afresh); empty: it is thrown away.
  std::string outputFile;
#ifndef _WIN32
  ChildLimits limits;
  /// 0, 1 or 2: the program starts with that standard descriptor closed; -1: none.
  int closedDescriptor = -1;
  /// Run in the child just before the program starts (its process id is the program's).
  std::function<void()> beforeStart;
  /// SIGKILL this long after the start, unless the program has ended by then.
  std::optional<std::chrono::microseconds> killAfter;
  /// The signal `killAfter` sends (SIGKILL 9 unless told; SIGINT 2, SIGTERM 15 ...).
  int killSignal = 9;
  /// A program still running after this is killed and reported as timed out.
  int secondsAllowed = 120;
#endif
};

struct ProcessOutcome {
  int exitCode = -1;   ///< -1 when it could not be started or did not exit by itself
  std::string errors;  ///< everything it wrote on standard error
#ifndef _WIN32
  long maxRssKb = 0;      ///< its peak resident size (counting this process's size at the start)
  bool killed = false;    ///< ended by the kill that `killAfter` asked for
  bool timedOut = false;  ///< killed after `secondsAllowed`
  int signal = 0;         ///< the signal that ended it otherwise (a crash); 0 when none
#endif
};

/// Runs `program` with `arguments`. Standard output is thrown away; standard error is collected.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options = {});
/// The same in `folder` with the variables of `environment`.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder,
                          const std::vector<std::string>& environment = {});

#ifndef _WIN32
/// A program started and not yet waited for, so that several run at once. One that is dropped
/// unwaited is killed.
class StartedProcess {
 public:
  StartedProcess() = default;
  StartedProcess(StartedProcess&& other) noexcept;
  StartedProcess& operator=(StartedProcess&& other) noexcept;
  ~StartedProcess();

 private:
  friend StartedProcess StartProcess(const std::string&, const std::vector<std::string>&,
                                     const ProcessOptions&);
  friend ProcessOutcome WaitForProcess(StartedProcess&);
  int pid_ = -1;
  int errors_ = -1;  ///< the read end of its standard error
  std::chrono::steady_clock::time_point start_;
  std::optional<std::chrono::microseconds> killAfter_;
  int killSignal_ = 9;
  int secondsAllowed_ = 120;
};

/// Starts `program` as RunProcess runs it; WaitForProcess waits for it to end.
StartedProcess StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                            const ProcessOptions& options = {});
/// How a started program ended (its `killAfter` and `secondsAllowed` counted from its start);
/// the program is waited for only once.
ProcessOutcome WaitForProcess(StartedProcess& started);
#endif

#ifdef _WIN32
/// The decimal separator of the user's number format set to `separator` while the object lives
/// (Windows programs take it from there, not from LC_ALL), then put back.
class UserDecimalSeparator {
 public:
  explicit UserDecimalSeparator(const wchar_t* separator);
  ~UserDecimalSeparator();
  UserDecimalSeparator(const UserDecimalSeparator&) = delete;
  UserDecimalSeparator& operator=(const UserDecimalSeparator&) = delete;

 private:
  wchar_t before_[8] = {};
};
#else
/// The text `body` returns in a forked child under `limits`, or "child failed" when it did not
/// finish.
std::string RunInChild(const ChildLimits& limits, const std::function<std::string()>& body);
#endif

}  // namespace testsupport
