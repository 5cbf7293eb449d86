#include "apps/zel-gen/gen_options.h"

#include <map>
#include <optional>

namespace zel {

suite::CommandLine ParseGenArguments(const std::vector<std::string>& args,
                                     GenArguments& arguments) {
  suite::CommandLineApp line("zel-gen", kGenUsage,
                             "The generator's run without a window: FORMULA of t sampled into "
                             "the signal file OUTPUT; messages go to standard error.");
  CLI::App& app = line.app();
  GenerationParameters& parameters = arguments.parameters;
  bool text = false;
  std::optional<std::string> formulaY;
  app.add_flag("--text", text, "write the text layout (.dxt) instead of the binary one");
  app.add_option("--y", formulaY, "the Y formula: a signal of pairs X(t), Y(t)")
      ->type_name("FORMULA");
  app.add_option("--remark", parameters.Remark, "the remark of the header")->type_name("TEXT");
  app.add_option("--freq", parameters.FrequencyText, "the sampling frequency, Hz")
      ->type_name("TEXT");
  app.add_option("--start", parameters.StartText, "the start time, s")->type_name("TEXT");
  app.add_option("--end", parameters.EndText, "the end time, s")->type_name("TEXT");
  const std::map<std::string, ErrorChoice> answers = {
      {"stop", ErrorChoice::Finish},
      {"skip", ErrorChoice::Skip},
      {"skip-all", ErrorChoice::SkipAll},
  };
  std::string answer = "stop";
  app.add_option("--on-error", answer,
                 "the answer to a failed point: \"Закончить\", \"Пропустить\" or "
                 "\"Пропустить все\" (stop)")
      ->check(CLI::IsMember({"stop", "skip", "skip-all"}))
      ->type_name("stop|skip|skip-all");
  app.add_option("FORMULA", parameters.FormulaX, "the formula of t")->type_name("")->required();
  app.add_option("OUTPUT", parameters.OutFileName, "the signal file written")
      ->type_name("")
      ->required();
  suite::CommandLine read = line.Read(args);
  if (!read.run) return read;
  arguments.answer = answers.at(answer);
  if (text) parameters.layout = signalfile::Layout::Text;
  if (formulaY) {
    parameters.TwoVariables = true;
    parameters.FormulaY = *formulaY;
  }
  return read;
}

}  // namespace zel
