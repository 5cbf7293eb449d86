// Feeds arbitrary bytes to the workbench's header readers and its run-time sample reader, in both
// layouts, and checks the counts they report against what the file can hold; then loads the same
// files as an external input's file through InputFiles::LoadInputFile, with its layout check,
// header reading and time-base questions answered from the input's own bits.

#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "signal/number_text.h"
#include "signal/workbench_reader.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// LoadInputFile either leaves the block and the parameters as they were or takes the file.
void LoadAsInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  testsupport::ScriptedDialogs dialogs;
  const std::uint8_t bits = size > 0 ? data[size - 1] : 0;
  for (int i = 0; i < 3; ++i) {
    dialogs.answers.push_back((bits >> i) & 1 ? orbalis::MessageAnswer::Yes
                                              : orbalis::MessageAnswer::No);
  }
  orbalis::Options options;
  orbalis::SetDefaultOptions(options);
  orbalis::InputFiles inputs(dialogs, options, "/nowhere", ',');
  orbalis::Block block;
  block.SetBlockType(orbalis::BlockType::ExternalInput);
  block.SetBlockName("before");
  orbalis::RunParameters parameters;
  const orbalis::RunParameters before = parameters;
  if (!inputs.LoadInputFile(block, path, parameters)) {
    if (block.GetBlockName() != "before" || !dialogs.messages.empty()) std::abort();
    if (parameters.TStart != before.TStart || parameters.TEnd != before.TEnd ||
        parameters.ComputeStep != before.ComputeStep) {
      std::abort();
    }
    return;
  }
  if (block.GetFileName() != path || dialogs.messages.size() > 3) std::abort();
  if (block.GetBlockName().empty()) std::abort();  // the function stands in for no remark
  // A period beyond the range is refused before it reaches a block.
  if (!std::isfinite(block.GetFreq()) || !std::isfinite(block.GetStartTime()) ||
      !std::isfinite(block.GetEndTime())) {
    std::abort();
  }
  // A question answered Yes put the block's value into the scheme's text, as a number.
  for (const std::string* text : {&parameters.TStart, &parameters.TEnd, &parameters.ComputeStep}) {
    bool beyondRange = false;
    signalfile::ParseNumber(*text, beyondRange);
    if (beyondRange) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string binary = fuzzsupport::ScratchPath("input.dbn");
  static const std::string text = fuzzsupport::ScratchPath("input.dxt");
  static const std::string other = fuzzsupport::ScratchPath("input.txt");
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
  LoadAsInput(binary, data, size);

  fuzzsupport::WriteScratch(text, data, size);
  const signalfile::WorkbenchTextHeader textHeader = signalfile::ReadWorkbenchTextHeader(text);
  if (!textHeader.open) std::abort();
  const std::int64_t keyed = static_cast<std::int64_t>(textHeader.lines.size());
  if (keyed > 5) std::abort();  // one entry per key
  if (keyed + textHeader.remainingLines > lineEnds + 1) std::abort();
  if (textHeader.sawData && !textHeader.sawInit) std::abort();
  if (!reader.Open(text, signalfile::Layout::Text)) std::abort();
  read = 0;
  while (const auto sample = reader.Next()) {
    if (reader.beyondRange() != std::isinf(*sample)) std::abort();
    ++read;
  }
  if (read > lineEnds + 1) std::abort();
  if (textHeader.sawData && read < textHeader.remainingLines) std::abort();
  LoadAsInput(text, data, size);

  // Neither layout by its extension: refused without a question.
  fuzzsupport::WriteScratch(other, data, size);
  testsupport::ScriptedDialogs dialogs;
  orbalis::Options options;
  orbalis::InputFiles inputs(dialogs, options, "/nowhere", ',');
  orbalis::Block block;
  orbalis::RunParameters parameters;
  if (inputs.LoadInputFile(block, other, parameters) || !dialogs.messages.empty()) std::abort();
  return 0;
}
