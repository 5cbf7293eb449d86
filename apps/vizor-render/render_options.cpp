#include "apps/vizor-render/render_options.h"

#include <charconv>
#include <cmath>

namespace vizor {
namespace {

// A whole number of the text and nothing else.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// A finite real of the text and nothing else ("." as the point).
bool ParseReal(const std::string& text, double& value) {
  std::size_t start = 0;
  if (!text.empty() && text[0] == '+') start = 1;
  const char* first = text.data() + start;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, end, value);
  return ec == std::errc() && ptr == end && first != end && std::isfinite(value);
}

bool ParseWindow(const std::string& text, double (&window)[4]) {
  std::size_t begin = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', begin);
    if ((i < 3) != (comma != std::string::npos)) return false;
    const std::string part =
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (!ParseReal(part, window[i])) return false;
    begin = comma + 1;
  }
  return true;
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  RenderOptions options;
  bool hasOutput = false;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    }
    if (name != "-o" && name != "--output" && name != "--fit" && name != "--window") {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (name == "-o" || name == "--output") {
      if (value->empty()) {
        error = "the output file name is empty";
        return std::nullopt;
      }
      options.output = *value;
      hasOutput = true;
    } else if (name == "--fit") {
      if (!ParseInt(*value, options.fitSlot) || options.fitSlot < 1 || options.fitSlot > 8) {
        error = "--fit needs a slot number 1 ... 8, not " + *value;
        return std::nullopt;
      }
    } else {
      if (!ParseWindow(*value, options.window)) {
        error = "--window needs four numbers L,T,R,B, not " + *value;
        return std::nullopt;
      }
      options.hasWindow = true;
    }
  }
  if (!hasOutput) {
    error = "the output file (-o OUTPUT.png) is missing";
    return std::nullopt;
  }
  return options;
}

}  // namespace vizor
