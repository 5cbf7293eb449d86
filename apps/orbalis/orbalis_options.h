#pragma once
// The command line of the workbench: orbalis [SCHEME.skm]. The scheme is loaded after the
// start-up notice, as "Загрузить схему" loads it; with none the workbench starts as always.

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace orbalis {

struct OrbalisArguments {
  std::string scheme;  ///< empty: none
};

inline constexpr const char* kOrbalisUsage = "usage: orbalis [SCHEME.skm]";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseOrbalisArguments(const std::vector<std::string>& args,
                                         OrbalisArguments& arguments);

}  // namespace orbalis
