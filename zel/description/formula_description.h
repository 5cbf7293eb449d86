#pragma once
// The formula description file (".zel"): what the generator's parameters window holds, kept as a
// small Windows-1251 text file with CR LF line ends:
//
//   [Zel]
//   Variables=1            (1: X(t) only, 2: X(t) and Y(t))
//   FunctionX=Cos(t)+Sin(2*t)
//   FunctionY=             (the Y formula; empty for one variable)
//   Remark=
//   Freq=100
//   StartTime=0
//   EndTime=1
//
// Keys are matched without regard to case, values are taken as written (they are the texts of
// the window's boxes and are checked when a run starts). Unknown keys are skipped, and so is the
// FunctionY of a one-variable description (older files hold the hidden default "2/t" there).

#include <string>
#include <string_view>

namespace zel {

inline constexpr const char* kDescriptionSection = "[Zel]";
inline constexpr std::size_t kMaxDescriptionSize = 64 * 1024;

/// The parameters window's texts, UTF-8.
struct FormulaDescription {
  std::string FormulaX = "Cos(t)+Sin(2*t)";
  std::string FormulaY = "2/t";
  bool TwoVariables = false;
  std::string Remark;
  std::string FrequencyText = "100";
  std::string StartText = "0";
  std::string EndText = "1";

  bool operator==(const FormulaDescription&) const = default;
};

/// Outcome of reading a description: the description, or the reason it was refused.
struct DescriptionRead {
  bool ok = false;
  FormulaDescription description;
  std::string message;  ///< set when ok is false
};

/// The file's bytes for `description` (FunctionY empty for one variable); "" in `*message` unless
/// a text holds a line break or a zero character, which the layout cannot keep (then the bytes
/// are empty).
std::string DescriptionBytes(const FormulaDescription& description, std::string* message);

/// Reads a description from the file's bytes; `path` names the file in messages.
DescriptionRead ParseDescription(std::string_view bytes, const std::string& path);

/// Reads the file at `path`.
DescriptionRead ReadFormulaDescription(const std::string& path);

/// Writes `description` to `path`, replacing the file; "" or the reason it could not be written.
std::string WriteFormulaDescription(const std::string& path, const FormulaDescription& description);

}  // namespace zel
