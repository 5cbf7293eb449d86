// Feeds arbitrary bytes to the scheme-file reader. A scheme it reads must save and read back to
// the same bytes; a file it refuses must leave the scheme in memory exactly as it was.

#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "tests/support/scripted_dialogs.h"

namespace {

orbalis::Scheme SchemeInMemory() {
  orbalis::Scheme scheme;
  scheme.NewScheme();
  scheme.AddBlock(1, orbalis::BlockType::Integrator, true, nullptr);
  scheme.AddBlock(2, orbalis::BlockType::Limitator, true, nullptr);
  scheme.AddLine(1, 2, true);
  scheme.AddLine(2, 1, true);
  scheme.AddWatch(2);
  scheme.Parameters.TEnd = "5";
  scheme.SchemeFileName = "/nowhere/lab.skm";
  return scheme;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
