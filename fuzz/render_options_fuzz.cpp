// Feeds arbitrary command lines (arguments cut at NUL bytes) to vizor-render's option parser:
// it either gives options with an output file and a slot within 0..8, or a usage message.

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/vizor-render/render_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  std::string error;
  const std::optional<vizor::RenderOptions> options = vizor::ParseRenderOptions(args, error);
  if (!options) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (options->output.empty() || options->fitSlot < 0 || options->fitSlot > 8) std::abort();
  return 0;
}
