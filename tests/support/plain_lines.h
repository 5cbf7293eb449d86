#pragma once
// The plain line reading the readers are held against: a text split at LF, CR LF or a lone CR,
// the last line kept also without its end.

#include <string_view>
#include <vector>

namespace testsupport {

inline std::vector<std::string_view> PlainLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t stop = text.find_first_of("\r\n", at);
    if (stop == std::string_view::npos) stop = text.size();
    lines.push_back(text.substr(at, stop - at));
    at = stop;
    if (at < text.size()) {
      at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    }
  }
  return lines;
}

}  // namespace testsupport
