#pragma once
// The command line of the generator: zel [FILE.zel]. The formula description is opened as
// File -> Open opens it; with none the generator starts as always.

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace zel {

struct ZelArguments {
  std::string description;  ///< empty: none
};

inline constexpr const char* kZelUsage = "usage: zel [FILE.zel]";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseZelArguments(const std::vector<std::string>& args, ZelArguments& arguments);

}  // namespace zel
