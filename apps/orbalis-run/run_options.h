#pragma once
// The command line of orbalis-run: orbalis-run [--yes] [--step N] [--picture FILE] SCHEME.

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace orbalis {

struct RunArguments {
  bool yes = false;
  long long steps = 0;  ///< 0: "Вы&числить все"
  std::string picture;  ///< the scheme's picture written here instead of a run; "" for a run
  std::string scheme;
};

inline constexpr const char* kRunUsage =
    "usage: orbalis-run [--yes] [--step N] [--picture FILE] SCHEME";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseRunArguments(const std::vector<std::string>& args, RunArguments& arguments);

}  // namespace orbalis
