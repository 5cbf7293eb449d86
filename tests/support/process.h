#pragma once
// Running a program of the suite as a separate process, the way a script runs it.

#include <string>
#include <vector>

namespace testsupport {

struct ProcessOutcome {
  int exitCode = -1;   ///< -1 when the program could not be started or did not exit by itself
  std::string errors;  ///< everything it wrote on standard error
};

/// Runs `program` with `arguments` in `folder` (the current folder when empty), with the
/// variables of `environment` ("NAME=value") added to this process's own. Standard output is
/// thrown away; standard error is collected.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder = {},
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
#endif

}  // namespace testsupport
