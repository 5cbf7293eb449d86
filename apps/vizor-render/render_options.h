#pragma once
// The command line of vizor-render:
//   vizor-render [--fit N] [--window L,T,R,B] -o OUTPUT.png [FILE...]
// An option's value follows as the next argument or after "=".

#include <optional>
#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace vizor {

struct RenderOptions {
  std::string output;
  std::vector<std::string> files;
  int fitSlot = 0;  ///< 0: no fit
  bool hasWindow = false;
  double window[4] = {0, 0, 0, 0};  ///< left, top, right, bottom
};

/// Reads the arguments after the program's name into `options`, in the suite's convention
/// ("--help", "--version", usage errors with status 2).
suite::CommandLine ReadRenderOptions(const std::vector<std::string>& args, RenderOptions& options);

/// The options, or nothing with `error` set to the problem (also for "--help" and "--version",
/// which render nothing).
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

inline constexpr const char* kRenderUsage =
    "usage: vizor-render [--fit N] [--window L,T,R,B] -o OUTPUT.png [FILE...]";

}  // namespace vizor
