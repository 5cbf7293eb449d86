#pragma once
// The command line of vizor-calc:
//   vizor-calc [--sum|--difference|--phase] [-o OUTPUT] [--tolerance E] A [B]
// An option's value follows as the next argument or after "=".

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"

namespace vizor {

enum class CalcOperation { None, Sum, Difference, PhasePlane };

struct CalcOptions {
  std::string a;
  std::string b;  ///< empty: one file only
  CalcOperation operation = CalcOperation::None;
  std::string output;  ///< empty: nothing written
  bool hasTolerance = false;
  double tolerance = 0.0;  ///< the largest |A - B| that passes
};

inline constexpr const char* kCalcUsage =
    "usage: vizor-calc [--sum|--difference|--phase] [-o OUTPUT] [--tolerance E] A [B]";

/// Reads the arguments after the program's name into `options`, in the suite's convention
/// ("--help", "--version", usage errors with status 2). The tolerance takes "," or "." as its
/// decimal separator.
suite::CommandLine ReadCalcOptions(const std::vector<std::string>& args, CalcOptions& options);

}  // namespace vizor
