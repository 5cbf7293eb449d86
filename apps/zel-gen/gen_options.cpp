/*
 * Reads the generator's command line into GenArguments: most texts go straight into the generation
 * parameters, while the error answer, the layout and the Y formula pass through locals and are
 * settled after Read. The checks run in order and the first failure returns a usage error, leaving
 * `arguments` partly filled. Formulas, frequency and times are kept as text and not checked here.
 */
#include "apps/zel-gen/gen_options.h"

#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include "signal/file_names.h"

namespace zel {
namespace {

// The layout the output's extension names: ".dxt" text, ".dbn" binary (either letter case),
// none for any other name.
std::optional<signalfile::Layout> LayoutOfName(std::string_view path) {
  const std::string_view bare = signalfile::BareName(path);
  // The last dot decides: "out.dxt.bak" has the extension "bak" and so names no layout.
  const std::size_t dot = bare.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(bare.substr(dot + 1));
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of a UTF-8 name can be where char is signed.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "dxt") return signalfile::Layout::Text;
  if (extension == "dbn") return signalfile::Layout::Binary;
  return std::nullopt;
}

}  // namespace

suite::CommandLine ParseGenArguments(const std::vector<std::string>& args,
                                     GenArguments& arguments) {
  suite::CommandLineApp line("zel-gen", kGenUsage,
                             "The generator's run without a window: FORMULA of t sampled into "
                             "the signal file OUTPUT; messages go to standard error.");
  CLI::App& app = line.app();
  GenerationParameters& parameters = arguments.parameters;
  bool text = false;
  bool binary = false;
  std::optional<std::string> formulaY;
  app.add_flag("--text", text, "write the text layout (as .dxt names it)");
  app.add_flag("--binary", binary, "write the binary layout (as .dbn names it; the default)");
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
  // Must stay a key of `answers`, since the default goes through the same lookup as a typed value.
  std::string answer = "stop";
  app.add_option("--on-error", answer,
                 "the answer to a failed point: \"Закончить\", \"Пропустить\" or "
                 "\"Пропустить все\" (stop)")
      ->type_name("stop|skip|skip-all");
  app.add_option("FORMULA", parameters.FormulaX, "the formula of t")->type_name("")->required();
  app.add_option("OUTPUT", parameters.OutFileName, "the signal file written")
      ->type_name("")
      ->required();
  suite::CommandLine read = line.Read(args);
  if (!read.run) return read;
  // The match is exact, so "Skip" is refused.
  const auto chosen = answers.find(answer);
  if (chosen == answers.end())
    return line.UsageError("--on-error: нужно stop, skip или skip-all, а не \"" + answer + "\"");
  arguments.answer = chosen->second;
  // Refused before `asked` is set, where --binary would otherwise silently override --text.
  if (text && binary) return line.UsageError("--text и --binary вместе");
  if (parameters.OutFileName.empty()) return line.UsageError("пустое имя выходного файла OUTPUT");
  std::optional<signalfile::Layout> asked;
  if (text) asked = signalfile::Layout::Text;
  if (binary) asked = signalfile::Layout::Binary;
  // A flag that contradicts the extension would write a file that the other programs read in
  // the other layout.
  const std::optional<signalfile::Layout> named = LayoutOfName(parameters.OutFileName);
  // A conflict needs both sides: --text with "out.dbn" is refused, --text with "out.dat" passes
  // because that name asks for nothing.
  if (asked && named && *asked != *named) return line.UsageError(kContradictingLayout);
  // The flag comes first, then the extension, then binary: without flags "out.DXT" gives text and
  // "out.dat" binary.
  parameters.layout = asked.value_or(named.value_or(signalfile::Layout::Binary));
  if (formulaY) {
    parameters.TwoVariables = true;
    parameters.FormulaY = *formulaY;
  }
  return read;
}

}  // namespace zel
