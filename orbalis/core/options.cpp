/*
 * Reads and writes the settings as a fixed sequence of binary fields, with no names or tags in the
 * file. Loading and saving must therefore keep the same field order, and a file with another
 * version number is refused before its flags are read. Both directions build the path with the
 * same function, so they meet in the same file.
 */
#include "orbalis/core/options.h"

#include <cstdint>

#include "orbalis/core/file_bytes.h"
#include "signal/file_names.h"
#include "signal/output_file.h"

namespace orbalis {
namespace {

constexpr std::uint8_t kTrue = 255;
// Version, seven flags and two counted texts of at most 32767 characters.
constexpr std::size_t kMaxOptionsFileSize = 2 + 7 + 2 * (2 + 32767);

// Only 255 reads as true; 0 and every other value read as false, without an error. A false return
// means that no byte could be read, not that the flag is off.
bool ReadFlag(ByteReader& in, bool& flag) {
  std::uint8_t byte = 0;
  if (!in.U8(byte)) return false;
  flag = byte == kTrue;
  return true;
}

}  // namespace

void SetDefaultOptions(Options& options) { options = Options{}; }

std::string OptionsFilePath(const std::string& workDir) {
  if (workDir.empty()) return kOptionsFileName;
  // Joined as text: the folder is UTF-8, which a narrow filesystem path is not on Windows.
  return workDir + (signalfile::BareName(workDir).empty() ? "" : "/") + kOptionsFileName;
}

bool LoadOptions(const std::string& workDir, Options& options) {
  std::string bytes;
  if (!ReadFileStart(OptionsFilePath(workDir), kMaxOptionsFileSize, bytes)) return false;
  ByteReader in(bytes);
  std::int16_t version = 0;
  if (!in.I16(version) || version != kOptionsVersion) return false;
  // The fields go into a local copy, so a file that breaks off halfway leaves the caller's
  // settings untouched.
  Options read;
  if (!ReadFlag(in, read.CfmDeleteBlock) || !ReadFlag(in, read.CfmDeleteLine) ||
      !ReadFlag(in, read.CfmDeleteWatch) || !ReadFlag(in, read.MakeBlocksFill) ||
      !ReadFlag(in, read.MakeSortLines) || !ReadFlag(in, read.KShowAlways) ||
      !ReadFlag(in, read.MsgOpenSave))
    return false;
  if (!in.CountedText(read.ZelPath) || !in.CountedText(read.VizorPath)) return false;
  options = std::move(read);
  return true;
}

std::string SaveOptions(const std::string& workDir, const Options& options) {
  ByteWriter out;
  out.I16(kOptionsVersion);
  for (bool flag :
       {options.CfmDeleteBlock, options.CfmDeleteLine, options.CfmDeleteWatch,
        options.MakeBlocksFill, options.MakeSortLines, options.KShowAlways, options.MsgOpenSave})
    out.U8(flag ? kTrue : 0);
  out.CountedText(options.ZelPath);
  out.CountedText(options.VizorPath);
  return signalfile::ReplaceFile(OptionsFilePath(workDir), out.bytes()).message;
}

}  // namespace orbalis
