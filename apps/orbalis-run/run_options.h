#pragma once
// The command line of orbalis-run: orbalis-run [--yes] [--step N] SCHEME.

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace orbalis {

struct RunArguments {
  bool yes = false;
  long long steps = 0;  ///< 0: "&Вычислить все"
  std::string scheme;
};

inline constexpr const char* kRunUsage = "usage: orbalis-run [--yes] [--step N] SCHEME";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseRunArguments(const std::vector<std::string>& args, RunArguments& arguments);

}  // namespace orbalis
