#pragma once
// The run parameters: the four times as the panel edits them and scheme files store them
// (texts, read with ParseNumber), whether watch outputs are written, and in which layout.

#include <cstdint>
#include <string>

#include "signal/number_text.h"

namespace orbalis {

/// Layout of the run's output signal files; the values are those scheme files store.
enum class FileFormat : std::uint8_t { Text = 0, Binary = 1 };

/// The member defaults are those of a Russian system ("0,01", "0,1"), as the shipped labs store
/// them; DefaultRunParameters gives them for any system's separator.
struct RunParameters {
  std::string TStart = "0";
  std::string TEnd = "10";
  std::string ComputeStep = "0,01";
  std::string DisplayStep = "0,1";
  bool SaveData = true;
  FileFormat OutputFormat = FileFormat::Binary;
};

/// The defaults of a new scheme with the system's decimal separator: "0", "10", "0,01" and
/// "0,1" on a Russian system, "0.01" and "0.1" where the separator is a point.
inline RunParameters DefaultRunParameters(char decimalSeparator) {
  RunParameters parameters;
  parameters.ComputeStep = std::string("0") + decimalSeparator + "01";
  parameters.DisplayStep = std::string("0") + decimalSeparator + "1";
  return parameters;
}

/// A time text as the workbench shows it to people: its number in the system number format,
/// whichever separator it was typed or stored with; a text that is no number in range as it
/// reads.
inline std::string ShownTime(const std::string& text, char decimalSeparator) {
  bool beyondRange = false;
  const double value = signalfile::ParseNumber(text, beyondRange);
  return beyondRange ? text : signalfile::SystemNumberText(value, decimalSeparator);
}

}  // namespace orbalis
