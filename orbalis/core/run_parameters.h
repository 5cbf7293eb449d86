#pragma once
// The run parameters: the four times as the panel edits them and scheme files store them
// (texts, read with ParseNumber), whether watch outputs are written, and in which layout.

#include <cstdint>
#include <string>

namespace orbalis {

/// Layout of the run's output signal files; the values are those scheme files store.
enum class FileFormat : std::uint8_t { Text = 0, Binary = 1 };

struct RunParameters {
  std::string TStart = "0";
  std::string TEnd = "10";
  std::string ComputeStep = "0,01";
  std::string DisplayStep = "0,1";
  bool SaveData = true;
  FileFormat OutputFormat = FileFormat::Binary;
};

}  // namespace orbalis
