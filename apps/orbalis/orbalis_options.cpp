/*
 * Reads the optional scheme name through CommandLineApp and refuses one that is given but empty.
 */
#include "apps/orbalis/orbalis_options.h"

namespace orbalis {

suite::CommandLine ParseOrbalisArguments(const std::vector<std::string>& args,
                                         OrbalisArguments& arguments) {
  suite::CommandLineApp line("orbalis", kOrbalisUsage,
                             "The analog-computer workbench; its settings file Orbalis.dat lies "
                             "in the current folder.");
  const CLI::Option* scheme =
      line.app()
          .add_option("SCHEME", arguments.scheme, "a scheme file loaded after the start-up notice")
          ->type_name("");
  suite::CommandLine read = line.Read(args);
  // An empty string alone also means that no scheme was given; count() tells the two apart, so
  // only an explicit "" is an error.
  if (read.run && scheme->count() > 0 && arguments.scheme.empty())
    return line.UsageError("пустое имя файла схемы");
  return read;
}

}  // namespace orbalis
