// Feeds arbitrary bytes to the scheme-file reader. A scheme it reads must save and read back to
// the same bytes; a file it refuses must leave the scheme in memory exactly as it was. The same
// bytes are also the files of two external inputs (one of each layout) of a scheme that is
// loaded the way the window loads one, inputs reconnected, and run for a few steps.

#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/core/simulation_run.h"
#include "tests/support/scripted_dialogs.h"

namespace {

orbalis::Scheme SchemeInMemory() {
  orbalis::Scheme scheme;
  scheme.NewScheme(',');
  scheme.AddBlock(1, orbalis::BlockType::Integrator, true, nullptr);
  scheme.AddBlock(2, orbalis::BlockType::Limitator, true, nullptr);
  scheme.AddLine(1, 2, true);
  scheme.AddLine(2, 1, true);
  scheme.AddWatch(2);
  scheme.Parameters.TEnd = "5";
  scheme.SchemeFileName = "/nowhere/lab.skm";
  return scheme;
}

struct QuietObserver : orbalis::RunObserver {
  void ShowStatusText(const std::string&) override {}
  void RedrawScheme() override {}
  void RunStateChanged(orbalis::RunState) override {}
  void RunParametersNormalised() override {}
};

// A scheme whose inputs 1 (binary) and 2 (text) replay the fuzzed bytes into integrator 3.
void LoadAndRunWithInputs(const std::uint8_t* data, std::size_t size) {
  static const std::string binary = fuzzsupport::ScratchPath("in.dbn");
  static const std::string text = fuzzsupport::ScratchPath("in.dxt");
  static const std::string path = fuzzsupport::ScratchPath("inputs.skm");
  fuzzsupport::WriteScratch(binary, data, size);
  fuzzsupport::WriteScratch(text, data, size);
  orbalis::Scheme written;
  for (int n = 1; n <= 3; ++n) {
    written.AddBlock(n, orbalis::BlockType::Integrator, false, nullptr);
  }
  for (int n = 1; n <= 2; ++n) {
    orbalis::Block& block = written.BlockAt(n);
    block.SetBlockType(orbalis::BlockType::ExternalInput);
    block.SetFileName(n == 1 ? binary : text);
    block.SetFileNameType(static_cast<std::uint8_t>(n));
  }
  written.AddLine(1, 3, false);
  written.AddLine(2, 3, false);
  written.AddWatch(3);
  written.Parameters.TEnd = "0,05";
  written.Parameters.SaveData = false;
  const std::string bytes = orbalis::SchemeFileBytes(written);
  fuzzsupport::WriteScratch(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            bytes.size());

  testsupport::ScriptedDialogs dialogs;
  orbalis::Options options;
  orbalis::SetDefaultOptions(options);
  orbalis::InputFiles inputs(dialogs, options, "/nowhere", ',');
  orbalis::SchemeFiles files(dialogs, options, inputs);
  orbalis::Scheme scheme;
  if (!files.LoadSchemeFrom(scheme, path)) std::abort();
  // An input whose file is refused is taken out of the scheme, with a message.
  if (scheme.BlockCount < 1 || scheme.BlockCount > 3) std::abort();
  if (scheme.BlockCount < 3 && dialogs.messages.empty()) std::abort();
  QuietObserver observer;
  orbalis::SimulationRun run(scheme, dialogs, observer, ',');
  if (!run.PrepareRun()) std::abort();
  run.CalculateAll();
  if (run.GetRunState() != orbalis::RunState::Finished) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadAndRunWithInputs(data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const orbalis::SchemeFileContents contents = orbalis::ReadSchemeBytes(bytes);
  if (contents.status == orbalis::SchemeFileContents::Status::Read) {
    const std::string saved = orbalis::SchemeFileBytes(contents.scheme);
    const orbalis::SchemeFileContents again = orbalis::ReadSchemeBytes(saved);
    if (again.status != orbalis::SchemeFileContents::Status::Read) std::abort();
    if (orbalis::SchemeFileBytes(again.scheme) != saved) std::abort();
    return 0;
  }
  if (contents.status == orbalis::SchemeFileContents::Status::Damaged && contents.reason.empty()) {
    std::abort();
  }

  // A refused file, loaded the way the window loads one, changes nothing in memory. Loading
  // through the file costs a megabyte-sized read buffer each time, so one input in eight takes
  // this path (chosen by its size, so a crash reproduces).
  if (size % 8 != 0) return 0;
  static const std::string path = fuzzsupport::ScratchPath("scheme.skm");
  fuzzsupport::WriteScratch(path, data, size);
  testsupport::ScriptedDialogs dialogs;
  orbalis::Options options;
  orbalis::InputFiles inputs(dialogs, options, "/nowhere", ',');
  orbalis::SchemeFiles files(dialogs, options, inputs);
  orbalis::Scheme scheme = SchemeInMemory();
  const std::string before = orbalis::SchemeFileBytes(scheme);
  if (files.LoadSchemeFrom(scheme, path)) std::abort();
  if (orbalis::SchemeFileBytes(scheme) != before) std::abort();
  if (dialogs.messages.empty()) std::abort();
  return 0;
}
