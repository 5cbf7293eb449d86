/*
 * Switches the process-wide C locale for an object's lifetime, and builds the matching variables
 * for child processes. Both take the locale folder from a build-time macro; an empty folder leaves
 * LOCPATH alone.
 */
#include "tests/support/system_locale.h"

#include <clocale>
#include <cstdlib>

namespace testsupport {
namespace {

#ifdef TEST_LOCALE_DIR
constexpr const char* kLocaleDir = TEST_LOCALE_DIR;
#else
constexpr const char* kLocaleDir = "";
#endif

#ifdef _WIN32
// The C runtime's name of the Russian locale.
std::string RuntimeName(const std::string& name) {
  return name == kCommaLocale ? "Russian_Russia.1251" : name;
}
#endif

}  // namespace

SystemLocale::SystemLocale(const std::string& name) {
#ifdef _WIN32
  separator_ = std::make_unique<UserDecimalSeparator>(name == kCommaLocale ? L"," : L".");
  ok_ = std::setlocale(LC_ALL, RuntimeName(name).c_str()) != nullptr;
#else
  // The C library looks for locales under LOCPATH first, at every setlocale.
  if (*kLocaleDir != '\0') ::setenv("LOCPATH", kLocaleDir, 1);
  // setlocale returns null for a locale it cannot find and keeps the current one, so callers need
  // to check ok().
  ok_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
#endif
}

SystemLocale::~SystemLocale() {
  // Goes to "C" whatever was set before, so lifetimes of two objects should not overlap.
  std::setlocale(LC_ALL, "C");
#ifndef _WIN32
  ::unsetenv("LOCPATH");
#endif
}

char SystemLocale::DecimalSeparator() const {
  const std::lconv* conventions = std::localeconv();
  // Takes the first byte only; '\0' means none was reported.
  return conventions != nullptr && conventions->decimal_point != nullptr
             ? conventions->decimal_point[0]
             : '\0';
}

std::vector<std::string> LocaleEnvironment(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return {};
#else
  std::vector<std::string> environment = {"LC_ALL=" + name};
  if (*kLocaleDir != '\0') environment.push_back(std::string("LOCPATH=") + kLocaleDir);
  return environment;
#endif
}

}  // namespace testsupport
