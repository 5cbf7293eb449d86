// Feeds arbitrary command lines (arguments cut at NUL bytes) to the option readers of all seven
// programs. Each either lets its program go on with what it read, or ends it with status 0 and
// a text for standard output (help, version) or status 2 and a usage message; never both.

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/orbalis-run/run_options.h"
#include "apps/orbalis/orbalis_options.h"
#include "apps/vizor-calc/calc_options.h"
#include "apps/vizor-render/render_options.h"
#include "apps/vizor/vizor_options.h"
#include "apps/zel-gen/gen_options.h"
#include "apps/zel/zel_options.h"

namespace {

void Check(const suite::CommandLine& line) {
  if (line.run) {
    if (line.exitCode != 0 || !line.errors.empty()) std::abort();
  } else if (line.exitCode == 0) {
    if (line.output.empty() || !line.errors.empty()) std::abort();
  } else if (line.exitCode != 2 || line.errors.empty()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  if (size == 0) args.clear();

  orbalis::OrbalisArguments orbalis;
  Check(orbalis::ParseOrbalisArguments(args, orbalis));
  orbalis::RunArguments run;
  const suite::CommandLine runLine = orbalis::ParseRunArguments(args, run);
  Check(runLine);
  if (runLine.run && run.steps < 0) std::abort();
  zel::ZelArguments zel;
  Check(zel::ParseZelArguments(args, zel));
  zel::GenArguments gen;
  Check(zel::ParseGenArguments(args, gen));
  vizor::VizorArguments vizor;
  Check(vizor::ParseVizorArguments(args, vizor));
  vizor::RenderOptions render;
  const suite::CommandLine renderLine = vizor::ReadRenderOptions(args, render);
  Check(renderLine);
  if (renderLine.run && (render.fitSlot < 0 || render.fitSlot > 8)) std::abort();
  vizor::CalcOptions calc;
  const suite::CommandLine calcLine = vizor::ReadCalcOptions(args, calc);
  Check(calcLine);
  if (calcLine.run && (calc.a.empty() || (calc.hasTolerance && !(calc.tolerance >= 0))))
    std::abort();
  return 0;
}
