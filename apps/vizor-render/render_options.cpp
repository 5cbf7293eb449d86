/*
 * Turns the renderer's argument list into a checked RenderOptions. The library fills strings bound
 * to the options, then ReadRenderOptions converts and checks them in a fixed order: slot, window,
 * output, input names. The first problem found becomes a usage error, and `options` may by then be
 * partly filled, so a caller uses it only when `run` is true. ParseRenderOptions wraps this for
 * callers that want a value or an error text.
 */
#include "apps/vizor-render/render_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vizor {
namespace {

// A whole number of the text and nothing else.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it can't use, so "8x" parses as 8 with ptr short of
  // end and is refused.
  return ec == std::errc() && ptr == end && !text.empty();
}

// A finite real of the text and nothing else ("." as the point).
bool ParseReal(const std::string& text, double& value) {
  std::size_t start = 0;
  // from_chars takes no leading plus, so "+2.5" is read from its second character.
  if (!text.empty() && text[0] == '+') start = 1;
  const char* first = text.data() + start;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, end, value);
  // from_chars also accepts "inf" and "nan", which isfinite turns away.
  return ec == std::errc() && ptr == end && first != end && std::isfinite(value);
}

bool ParseWindow(const std::string& text, double (&window)[4]) {
  std::size_t begin = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', begin);
    // A comma must follow each of the first three numbers and none the fourth: "1,2,3" fails at i
    // = 2, "1,2,3,4,5" at i = 3.
    if ((i < 3) != (comma != std::string::npos)) return false;
    const std::string part =
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (!ParseReal(part, window[i])) return false;
    begin = comma + 1;
  }
  return true;
}

}  // namespace

suite::CommandLine ReadRenderOptions(const std::vector<std::string>& args, RenderOptions& options) {
  suite::CommandLineApp line("vizor-render", kRenderUsage,
                             "The oscilloscope's picture without a window: each FILE loaded into "
                             "the next free slot, the picture written as a 460 x 381 PNG, or as "
                             "SVG or PDF when OUTPUT ends in .svg or .pdf.");
  CLI::App& app = line.app();
  // Taken as text and converted after Read, so a bad number gets the messages below.
  std::optional<std::string> fit;
  std::optional<std::string> window;
  const CLI::Option* output =
      app.add_option("-o,--output", options.output, "the picture written (.png, .svg or .pdf)")
          ->type_name("OUTPUT.png");
  app.add_option("--fit", fit, "fit the view to slot N (1 ... 8) after --window")->type_name("N");
  app.add_option("--window", window, "the view's left, top, right and bottom")
      ->type_name("L,T,R,B");
  app.add_option("FILE", options.files, "signal files, loaded in order")->type_name("");
  suite::CommandLine read = line.Read(args);
  if (!read.run) return read;
  // Slot 0 is refused here, which leaves fitSlot == 0 to mean that no fit was asked for.
  if (fit && (!ParseInt(*fit, options.fitSlot) || options.fitSlot < 1 || options.fitSlot > 8))
    return line.UsageError("--fit: нужен номер места от 1 до 8, а не \"" + *fit + "\"");
  if (window) {
    if (!ParseWindow(*window, options.window))
      return line.UsageError("--window: нужны четыре числа L,T,R,B, а не \"" + *window + "\"");
    options.hasWindow = true;
  }
  // The count tells a missing -o from one given an empty name, which the next check reports.
  if (output->count() == 0) return line.UsageError("не задан выходной файл (-o OUTPUT.png)");
  if (options.output.empty()) return line.UsageError("пустое имя выходного файла (-o OUTPUT.png)");
  if (std::ranges::any_of(options.files, &std::string::empty))
    return line.UsageError("пустое имя файла сигнала");
  return read;
}

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RenderOptions options;
  const suite::CommandLine read = ReadRenderOptions(args, options);
  if (read.run) return options;
  // A stop without error text hands over its ordinary output instead.
  error = read.errors.empty() ? read.output : read.errors;
  return std::nullopt;
}

}  // namespace vizor
