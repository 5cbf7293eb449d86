// Splits arbitrary bytes into lines with the readers' chunked line splitter, using chunks as
// small as one byte so that lines and CR LF pairs fall across chunk boundaries, and compares the
// lines with a plain whole-text splitter (lines beyond the longest the readers take come marked
// as over-long, without their bytes). Inputs up to 4 KiB read in chunks of 1-16 bytes; longer ones
// in chunks scaled to their size (at most about 4096 reads), so that a 1 MiB input does not cost
// a read call per byte and the long lines still span many chunks.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "signal/byte_source.h"

namespace {

// The end of the line that starts at `at`: the first LF or CR behind it, or the text's end. The
// plain splitter works with memchr, so that the fuzzer's comparison tracing spends its time on
// the splitter under test rather than on this one.
std::size_t LineEnd(std::string_view text, std::size_t at) {
  const char* const start = text.data() + at;
  const std::size_t rest = text.size() - at;
  const void* lf = std::memchr(start, '\n', rest);
  const std::size_t lfAt =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : rest;
  const void* cr = std::memchr(start, '\r', lfAt);
  return at + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : lfAt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = fuzzsupport::ScratchPath("lines.txt");
  const std::size_t chunk = (1 + data[0] % 16) * (1 + (size - 1) / 4096);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzsupport::WriteScratch(path, data + 1, size - 1);

  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  signalfile::ByteSource source(fd, chunk);
  std::string_view line;
  std::size_t at = 0;  // where the next line starts in the text
  while (source.NextLine(line)) {
    if (at >= text.size()) std::abort();
    const std::size_t end = LineEnd(text, at);
    const std::string_view expected = text.substr(at, end - at);
    if (source.lineLength() != expected.size()) std::abort();
    // A line beyond the longest the readers take comes empty, marked, whatever it held.
    const bool overlong = expected.size() > signalfile::kMaxLineLength;
    if (source.overlong() != overlong) std::abort();
    if (line != (overlong ? std::string_view() : expected)) std::abort();
    at = end;
    if (at < text.size())
      at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
  }
  if (at != text.size() || source.failed()) std::abort();
  ::close(fd);

  // Whole 4-byte units, then the cut rest, as the binary readers take them.
  fd = ::open(path.c_str(), O_RDONLY);
  signalfile::ByteSource units(fd, chunk);
  std::size_t taken = 0;
  while (units.Ensure(4)) {
    if (std::memcmp(units.data(), text.data() + taken, 4) != 0) std::abort();
    units.Consume(4);
    taken += 4;
  }
  if (units.available() != text.size() - taken || units.available() >= 4) std::abort();
  ::close(fd);
  return 0;
}
