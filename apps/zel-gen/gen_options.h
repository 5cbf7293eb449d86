#pragma once
// The command line of zel-gen:
//   zel-gen [--text] [--y FORMULA] [--remark TEXT] [--freq TEXT] [--start TEXT] [--end TEXT]
//           [--on-error stop|skip|skip-all] [--] FORMULA OUTPUT

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"
#include "zel/generation_run.h"

namespace zel {

struct GenArguments {
  GenerationParameters parameters;           ///< the formulas, texts, output file and layout
  ErrorChoice answer = ErrorChoice::Finish;  ///< the error window's fixed answer
};

inline constexpr const char* kGenUsage =
    "usage: zel-gen [--text] [--y FORMULA] [--remark TEXT] [--freq TEXT] [--start TEXT]\n"
    "               [--end TEXT] [--on-error stop|skip|skip-all] [--] FORMULA OUTPUT";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseGenArguments(const std::vector<std::string>& args, GenArguments& arguments);

}  // namespace zel
