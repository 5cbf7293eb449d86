#pragma once
// The command line of zel-gen:
//   zel-gen [--text|--binary] [--y FORMULA] [--remark TEXT] [--freq TEXT] [--start TEXT]
//           [--end TEXT] [--on-error stop|skip|skip-all] [--] FORMULA OUTPUT
// The layout follows OUTPUT's extension (".dxt" text, ".dbn" binary, either letter case; binary
// for any other name) unless a flag chooses it; a flag that contradicts the extension, or both
// flags together, is a usage error, since the other programs would read the file in the other
// layout.

#include <string>
#include <vector>

#include "apps/command_line/command_line.h"
#include "zel/core/generation_run.h"

namespace zel {

struct GenArguments {
  GenerationParameters parameters;           ///< the formulas, texts, output file and layout
  ErrorChoice answer = ErrorChoice::Finish;  ///< the error window's fixed answer
};

inline constexpr const char* kGenUsage =
    "usage: zel-gen [--text|--binary] [--y FORMULA] [--remark TEXT] [--freq TEXT] [--start TEXT]\n"
    "               [--end TEXT] [--on-error stop|skip|skip-all] [--] FORMULA OUTPUT";

inline constexpr const char* kContradictingLayout =
    "расширение выходного файла задаёт другой формат: .dbn двоичный, .dxt текстовый";

/// Reads the arguments after the program's name into `arguments`.
suite::CommandLine ParseGenArguments(const std::vector<std::string>& args, GenArguments& arguments);

}  // namespace zel
