#include "apps/vizor-calc/calc_options.h"

#include <optional>

#include "signal/number_text.h"

namespace vizor {

suite::CommandLine ReadCalcOptions(const std::vector<std::string>& args, CalcOptions& options) {
  suite::CommandLineApp line(
      "vizor-calc", kCalcUsage,
      "The oscilloscope's measures without a window: the statistics of the signal files A and "
      "B as key=value lines, with B the largest |A - B| and the RMS of A - B; A + B, A - B, "
      "the phase plane (A, B) or A itself written to OUTPUT (.dbn, .dxt or .csv).");
  CLI::App& app = line.app();
  bool sum = false;
  bool difference = false;
  bool phase = false;
  std::optional<std::string> tolerance;
  std::vector<std::string> files;
  app.add_flag("--sum", sum, "the result is A + B, at A's sample times over the span both cover");
  app.add_flag("--difference", difference, "the result is A - B, likewise");
  app.add_flag("--phase", phase, "the result is the phase plane: the pairs (A(t), B(t))");
  app.add_option("-o,--output", options.output,
                 "write the result (A itself without --sum, --difference or --phase); its "
                 "layout by the extension: .dbn, .dxt or .csv")
      ->type_name("OUTPUT");
  app.add_option("--tolerance", tolerance,
                 "end with status 1 when the largest |A - B| is beyond E (\",\" or \".\" as the "
                 "decimal separator)")
      ->type_name("E");
  app.add_option("FILE", files, "the signal files A and B")->type_name("");
  suite::CommandLine read = line.Read(args);
  if (!read.run) return read;
  if (files.empty()) return line.UsageError("the signal file A is missing");
  if (files.size() > 2) return line.UsageError("at most two signal files, A and B");
  for (const std::string& file : files) {
    if (file.empty()) return line.UsageError("a signal file's name is empty");
  }
  options.a = files[0];
  if (files.size() == 2) options.b = files[1];
  if (sum + difference + phase > 1)
    return line.UsageError("only one of --sum, --difference and --phase");
  if (sum) options.operation = CalcOperation::Sum;
  if (difference) options.operation = CalcOperation::Difference;
  if (phase) options.operation = CalcOperation::PhasePlane;
  const bool two = !options.b.empty();
  if (options.operation != CalcOperation::None && !two)
    return line.UsageError("--sum, --difference and --phase need two signal files, A and B");
  if (options.operation != CalcOperation::None && options.output.empty())
    return line.UsageError("--sum, --difference and --phase need the output file (-o OUTPUT)");
  if (two && !options.output.empty() && options.operation == CalcOperation::None)
    return line.UsageError("with two signal files -o needs --sum, --difference or --phase");
  if (tolerance) {
    if (!two) return line.UsageError("--tolerance needs two signal files, A and B");
    if (signalfile::ReadTypedNumber(*tolerance, options.tolerance) !=
            signalfile::TypedNumber::Number ||
        options.tolerance < 0)
      return line.UsageError("--tolerance needs a number 0 or above, not " + *tolerance);
    options.hasTolerance = true;
  }
  return read;
}

}  // namespace vizor
