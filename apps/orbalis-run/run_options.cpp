/*
 * Declares the options on a CommandLineApp, lets Read fill the bound variables, then checks what
 * CLI11 was not asked to check. A failed check returns a usage error in place of the successful
 * reading, so the arguments count only when run is true.
 */
#include "apps/orbalis-run/run_options.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace orbalis {
namespace {

// A count of presses: digits only, 1 or more.
bool ParseCount(const std::string& text, long long& count) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, count);
  // "5x" fails because ptr stops before the end, "-3" because it is below 1, and a number too
  // large for long long through ec.
  return ec == std::errc{} && ptr == end && !text.empty() && count >= 1;
}

}  // namespace

suite::CommandLine ParseRunArguments(const std::vector<std::string>& args,
                                     RunArguments& arguments) {
  suite::CommandLineApp line(
      "orbalis-run", kRunUsage,
      "Loads a scheme file as the workbench does (settings from Orbalis.dat in the current "
      "folder), checks its inputs and runs it; the watch files are written beside the scheme. "
      "With --picture it writes the scheme's picture instead, as the workbench saves it.");
  CLI::App& app = line.app();
  // Kept as text so that a bad count gets the specific message below, not Read's general one; when
  // the option is absent, arguments.steps keeps its 0.
  std::optional<std::string> steps;
  app.add_flag("--yes", arguments.yes, "answer Yes to the questions (No without it)");
  app.add_option("--step", steps,
                 "press \"В&ычислить пошагово\" N times instead of "
                 "\"Вы&числить все\"")
      ->type_name("N");
  app.add_option("--picture", arguments.picture,
                 "write the scheme's picture (PNG, SVG or PDF by the file's ending) to FILE "
                 "instead of running it")
      ->type_name("FILE");
  app.add_option("SCHEME", arguments.scheme, "the scheme file")->type_name("")->required();
  suite::CommandLine read = line.Read(args);
  if (!read.run) return read;
  if (steps && !ParseCount(*steps, arguments.steps))
    return line.UsageError("--step: нужно целое число нажатий, 1 или больше, а не \"" + *steps +
                           "\"");
  // required() asks only that the argument be given, and "" meets that.
  if (arguments.scheme.empty()) return line.UsageError("пустое имя файла схемы");
  return read;
}

}  // namespace orbalis
