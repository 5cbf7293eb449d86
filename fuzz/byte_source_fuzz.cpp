// Splits arbitrary bytes into lines with the readers' chunked line splitter, using chunks as
// small as one byte so that lines and CR LF pairs fall across chunk boundaries, and compares the
// lines with a plain whole-text splitter (lines beyond the longest the readers take come marked
// as over-long, without their bytes).

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "signal/byte_source.h"

namespace {

std::vector<std::string_view> ReferenceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = fuzzsupport::ScratchPath("lines.txt");
  const std::size_t chunk = 1 + data[0] % 16;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzsupport::WriteScratch(path, data + 1, size - 1);

  const std::vector<std::string_view> expected = ReferenceLines(text);
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  signalfile::ByteSource source(fd, chunk);
  std::string_view line;
  std::size_t n = 0;
  while (source.NextLine(line)) {
    if (n >= expected.size() || source.lineLength() != expected[n].size()) std::abort();
    // A line beyond the longest the readers take comes empty, marked, whatever it held.
    const bool overlong = expected[n].size() > signalfile::kMaxLineLength;
    if (source.overlong() != overlong) std::abort();
    if (line != (overlong ? std::string_view() : expected[n])) std::abort();
    ++n;
  }
  if (n != expected.size() || source.failed()) std::abort();
  ::close(fd);

  // Whole 4-byte units, then the cut rest, as the binary readers take them.
  fd = ::open(path.c_str(), O_RDONLY);
  signalfile::ByteSource units(fd, chunk);
  std::size_t taken = 0;
  while (units.Ensure(4)) {
    if (std::string_view(units.data(), 4) != text.substr(taken, 4)) std::abort();
    units.Consume(4);
    taken += 4;
  }
  if (units.available() != text.size() - taken || units.available() >= 4) std::abort();
  ::close(fd);
  return 0;
}
