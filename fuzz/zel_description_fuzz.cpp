// Feeds arbitrary bytes to the generator's ".zel" description reader, from memory and from a
// file, which must agree. A description it accepts writes back to bytes that read as the same
// description; one it refuses has a message naming the file.

#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "zel/description/formula_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzzsupport::ScratchPath("description.zel");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzsupport::WriteScratch(path, data, size);
  const zel::DescriptionRead parsed = zel::ParseDescription(bytes, path);
  const zel::DescriptionRead read = zel::ReadFormulaDescription(path);
  if (parsed.ok != read.ok || parsed.message != read.message) std::abort();
  if (!read.ok) {
    if (read.message.find(path) == std::string::npos) std::abort();
    return 0;
  }
  if (!(read.description == parsed.description)) std::abort();
  std::string message;
  const std::string again = zel::DescriptionBytes(read.description, &message);
  // Read texts hold no line break, so they always write back.
  if (!message.empty()) std::abort();
  const zel::DescriptionRead back = zel::ParseDescription(again, path);
  if (!back.ok || !(back.description == read.description)) std::abort();
  return 0;
}
