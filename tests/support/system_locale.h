#pragma once
// The system's number format for one test: a locale with a decimal point ("C") or a decimal comma
// (Russian), set for the C library of the test process and handed to the programs it starts.
// The Russian locale is made at build time into the build tree, so no locale need be installed.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace testsupport {

/// The locale names a test sets: a decimal point and a decimal comma.
inline constexpr const char* kPointLocale = "C";
inline constexpr const char* kCommaLocale = "ru_RU.UTF-8";

/// While it lives, the C library's locale (LC_ALL) of this process is `name` (and on Windows
/// the user's decimal separator, which programs started then take); then "C" again.
class SystemLocale {
 public:
  explicit SystemLocale(const std::string& name);
  ~SystemLocale();
  SystemLocale(const SystemLocale&) = delete;
  SystemLocale& operator=(const SystemLocale&) = delete;

  /// False when the locale could not be set.
  bool ok() const { return ok_; }
  /// The decimal separator the C library now reports.
  char DecimalSeparator() const;

 private:
  bool ok_ = false;
#ifdef _WIN32
  std::unique_ptr<UserDecimalSeparator> separator_;
#endif
};

/// The variables a started program needs to run in `name` (LC_ALL and where the build's locale
/// lies), for ProcessOptions::environment.
std::vector<std::string> LocaleEnvironment(const std::string& name);

}  // namespace testsupport
