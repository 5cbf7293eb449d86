#pragma once
// Running a program of the suite as a separate process, the way a script runs it: its exit code
// and standard error, and on POSIX systems also its peak memory, a time limit, a kill at a chosen
// moment and the conditions a full disk or another user make. RunInChild runs a piece of a test
// under those conditions.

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
  std::optional<std::uint64_t> fileSizeLimit;  ///< bytes; writes beyond fail with EFBIG
  bool unprivileged = false;                   ///< as "nobody" when the tests run as root
};
#endif

struct ProcessOptions {
  std::string folder;                    ///< where it runs; empty: the current folder
  std::vector<std::string> environment;  ///< "NAME=value", added to or replacing this process's
  /// Standard output goes into this file (made afresh); empty: it is thrown away.
  std::string outputFile;
#ifndef _WIN32
  ChildLimits limits;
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
#endif
};

/// Runs `program` with `arguments`. Standard output is thrown away; standard error is collected.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options = {});
/// The same in `folder` with the variables of `environment`.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder,
                          const std::vector<std::string>& environment = {});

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
