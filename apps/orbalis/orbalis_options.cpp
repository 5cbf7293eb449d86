#include "apps/orbalis/orbalis_options.h"

namespace orbalis {

suite::CommandLine ParseOrbalisArguments(const std::vector<std::string>& args,
                                         OrbalisArguments& arguments) {
  suite::CommandLineApp line("orbalis", kOrbalisUsage,
                             "The analog-computer workbench; its settings file Orbalis.dat lies "
                             "in the current folder.");
  line.app()
      .add_option("SCHEME", arguments.scheme, "a scheme file loaded after the start-up notice")
      ->type_name("");
  return line.Read(args);
}

}  // namespace orbalis
