// Feeds arbitrary bytes to the settings-file reader. A refused file leaves the settings as they
// were; accepted settings save and load back equal.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_input_file.h"
#include "orbalis/core/options.h"

namespace {

bool Same(const orbalis::Options& a, const orbalis::Options& b) {
  return a.CfmDeleteBlock == b.CfmDeleteBlock && a.CfmDeleteLine == b.CfmDeleteLine &&
         a.CfmDeleteWatch == b.CfmDeleteWatch && a.MakeBlocksFill == b.MakeBlocksFill &&
         a.MakeSortLines == b.MakeSortLines && a.KShowAlways == b.KShowAlways &&
         a.MsgOpenSave == b.MsgOpenSave && a.ZelPath == b.ZelPath && a.VizorPath == b.VizorPath;
}

std::string ScratchFolder(const char* name) {
  const std::string folder = fuzzsupport::ScratchPath(name);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The statics are set up on the first input and reused for the rest of the process. Separate
  // folders keep the saved copy apart from the fuzzed file, so the second load can't read the
  // fuzzed bytes.
  static const std::string in = ScratchFolder("options-in");
  static const std::string out = ScratchFolder("options-out");
  fuzzsupport::WriteScratch(orbalis::OptionsFilePath(in), data, size);

  orbalis::Options options;
  // Set before the snapshot, so a refused load that cleared or overwrote either of them fails the
  // Same check below.
  options.CfmDeleteLine = true;
  options.ZelPath = "/opt/zel";
  const orbalis::Options before = options;
  if (!orbalis::LoadOptions(in, options)) {
    if (!Same(options, before)) std::abort();
    return 0;
  }
  // An empty result means the save succeeded; any text aborts.
  if (!orbalis::SaveOptions(out, options).empty()) std::abort();
  // A fresh object, not a copy of options, so equality has to come from the saved file.
  orbalis::Options again;
  if (!orbalis::LoadOptions(out, again) || !Same(again, options)) std::abort();
  return 0;
}
