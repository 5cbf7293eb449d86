/*
 * Reads the options through CommandLineApp into local variables and the caller's CalcOptions, then
 * checks how they combine. The order of the checks matters: empty file names are refused first, so
 * that from then on an empty b or output can only mean "not given". The operation is settled next,
 * and the rules on files, output and tolerance rest on it.
 */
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
  // Held as text so that ReadTypedNumber can parse it with either decimal separator, and so that
  // an absent option differs from a given 0.
  std::optional<std::string> tolerance;
  app.add_flag("--sum", sum, "the result is A + B, at A's sample times over the span both cover");
  app.add_flag("--difference", difference, "the result is A - B, likewise");
  app.add_flag("--phase", phase, "the result is the phase plane: the pairs (A(t), B(t))");
  const CLI::Option* output =
      app.add_option("-o,--output", options.output,
                     "write the result (A itself without --sum, --difference or --phase); its "
                     "layout by the extension: .dbn, .dxt or .csv")
          ->type_name("OUTPUT");
  app.add_option("--tolerance", tolerance,
                 "end with status 1 when the largest |A - B| is beyond E (\",\" or \".\" as the "
                 "decimal separator)")
      ->type_name("E");
  app.add_option("A", options.a, "the signal file A")->required()->type_name("");
  const CLI::Option* fileB = app.add_option("B", options.b, "the signal file B")->type_name("");
  suite::CommandLine read = line.Read(args);
  if (!read.run) return read;
  if (options.a.empty() || (fileB->count() > 0 && options.b.empty()))
    return line.UsageError("пустое имя файла сигнала");
  if (output->count() > 0 && options.output.empty())
    return line.UsageError("пустое имя выходного файла (-o OUTPUT)");
  // The flags add up as 0 or 1, so a sum above 1 means that at least two were given.
  if (sum + difference + phase > 1) {
    std::vector<std::string> given;
    if (sum) given.emplace_back("--sum");
    if (difference) given.emplace_back("--difference");
    if (phase) given.emplace_back("--phase");
    std::string together = given[0];
    // The last name is joined by " и ", earlier ones by a comma: all three flags give "--sum,
    // --difference и --phase".
    for (std::size_t i = 1; i < given.size(); ++i)
      together += (i + 1 == given.size() ? " и " : ", ") + given[i];
    return line.UsageError(together + " вместе");
  }
  // At most one flag is set by now, so the order of these lines does not matter; with none the
  // operation stays None.
  if (sum) options.operation = CalcOperation::Sum;
  if (difference) options.operation = CalcOperation::Difference;
  if (phase) options.operation = CalcOperation::PhasePlane;
  const bool two = !options.b.empty();
  if (options.operation != CalcOperation::None && !two)
    return line.UsageError("--sum, --difference и --phase: нужны два файла сигнала, A и B");
  if (options.operation != CalcOperation::None && options.output.empty())
    return line.UsageError("--sum, --difference и --phase: нужен выходной файл (-o OUTPUT)");
  // With one file, -o writes A itself; with two and no operation it would be unclear what to
  // write.
  if (two && !options.output.empty() && options.operation == CalcOperation::None)
    return line.UsageError("-o при двух файлах сигнала: нужен --sum, --difference или --phase");
  if (tolerance) {
    if (!two) return line.UsageError("--tolerance: нужны два файла сигнала, A и B");
    // The sign is tested only once the text has been read as a number. hasTolerance is set after
    // both tests, so a tolerance of 0 still counts as given.
    if (signalfile::ReadTypedNumber(*tolerance, options.tolerance) !=
            signalfile::TypedNumber::Number ||
        options.tolerance < 0)
      return line.UsageError("--tolerance: нужно число 0 или больше, а не \"" + *tolerance + "\"");
    options.hasTolerance = true;
  }
  return read;
}

}  // namespace vizor
