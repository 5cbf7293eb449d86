// Feeds arbitrary bytes to the workbench's header readers and its run-time sample reader, in both
// layouts, and checks the counts they report against what the file can hold.

#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "signal/workbench_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string binary = fuzzsupport::ScratchPath("input.dbn");
  static const std::string text = fuzzsupport::ScratchPath("input.dxt");
  const auto bytes = static_cast<std::int64_t>(size);
  std::int64_t lineEnds = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' || data[i] == '\r') ++lineEnds;
  }

  fuzzsupport::WriteScratch(binary, data, size);
  const signalfile::WorkbenchBinaryHeader header = signalfile::ReadWorkbenchBinaryHeader(binary);
  if (!header.open || header.fileSize != bytes) std::abort();
  if (header.headerComplete != (bytes >= 107)) std::abort();
  if (header.sampleCount != (bytes > 107 ? (bytes - 107) / 4 : 0)) std::abort();
  signalfile::InputSampleReader reader;
  if (!reader.Open(binary, signalfile::Layout::Binary)) std::abort();
  std::int64_t read = 0;
  while (reader.Next()) ++read;
  if (read != header.sampleCount) std::abort();

  fuzzsupport::WriteScratch(text, data, size);
  const signalfile::WorkbenchTextHeader textHeader = signalfile::ReadWorkbenchTextHeader(text);
  if (!textHeader.open) std::abort();
  const std::int64_t keyed = static_cast<std::int64_t>(textHeader.lines.size());
  if (keyed + textHeader.remainingLines > lineEnds + 1) std::abort();
  if (textHeader.sawData && !textHeader.sawInit) std::abort();
  if (!reader.Open(text, signalfile::Layout::Text)) std::abort();
  read = 0;
  while (reader.Next()) ++read;
  if (read > lineEnds + 1) std::abort();
  if (textHeader.sawData && read < textHeader.remainingLines) std::abort();
  return 0;
}
