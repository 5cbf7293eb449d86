#pragma once
// The command line of the oscilloscope: vizor [FILE...]. Each FILE is opened at start as the
// menu's Open would open it; with none the oscilloscope starts empty, as always.

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace vizor {

struct VizorArguments {
  std::vector<std::string> files;
};

inline constexpr const char* kVizorUsage = "usage: vizor [FILE...]";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseVizorArguments(const std::vector<std::string>& args,
                                       VizorArguments& arguments);

}  // namespace vizor
