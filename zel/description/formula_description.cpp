/*
 * Turns a formula description into the text of a small keyed file and back. Writing goes through
 * DescriptionBytes, which checks each text before composing anything; reading goes from
 * ReadFormulaDescription, which limits the size, to ParseDescription, which collects the values by
 * key and then checks that the required ones are there. The file holds CP1251 text, converted on
 * the way in and out. Frequency and times stay text here, and whether they are numbers is not
 * examined.
 */
#include "zel/description/formula_description.h"

#include <array>
#include <fstream>
#include <optional>

#include "signal/byte_source.h"
#include "signal/cp1251.h"
#include "signal/number_text.h"
#include "signal/output_file.h"
#include "signal/platform_file.h"

namespace zel {
namespace {

constexpr const char* kLineEnd = "\r\n";

// The values index both kKeyNames and the parsed values, so the two lists must keep the same order
// and kKeyCount must stay last.
enum Key { kVariables, kFunctionX, kFunctionY, kRemark, kFreq, kStartTime, kEndTime, kKeyCount };
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "Variables", "FunctionX", "FunctionY", "Remark", "Freq", "StartTime", "EndTime"};

// Ignores case for ASCII letters only, which is enough for the section line and the keys.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<int> KeyOf(std::string_view name) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (SameLetters(name, kKeyNames[k])) return k;
  }
  return std::nullopt;
}

// Each refusal starts from a fresh result, so values already parsed never reach the caller.
DescriptionRead Refuse(const std::string& path, const std::string& reason) {
  DescriptionRead read;
  read.message = "Файл описания функции " + path + " не прочитан: " + reason;
  return read;
}

std::string LineNumberText(int line) {
  // NumberText puts a blank before a positive number, which would double the space in the message.
  return std::string(signalfile::Trim(signalfile::NumberText(static_cast<float>(line))));
}

}  // namespace

// `message` must not be null: it is cleared on success and set on refusal, and the caller tells
// the two apart by it.
std::string DescriptionBytes(const FormulaDescription& d, std::string* message) {
  // A one-variable description has no Y formula: the hidden box's text is not written.
  const std::string noFormula;
  const std::array<std::pair<int, const std::string*>, 6> texts = {
      {{kFunctionX, &d.FormulaX},
       {kFunctionY, d.TwoVariables ? &d.FormulaY : &noFormula},
       {kRemark, &d.Remark},
       {kFreq, &d.FrequencyText},
       {kStartTime, &d.StartText},
       {kEndTime, &d.EndText}}};
  for (const auto& [key, text] : texts) {
    // The length 3 is given because a plain literal would end at its null character and leave that
    // one unchecked. A line break must not get through: a remark "a", line break, "Freq=5" would
    // read back as a second Freq key and make the file unreadable.
    if (text->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      *message = std::string("Поле ") + kKeyNames[key] +
                 " содержит перевод строки или нулевой символ: описание не записано";
      return {};
    }
  }
  message->clear();
  std::string out = std::string(kDescriptionSection) + kLineEnd;
  // FunctionY= is written even for one variable, with nothing after the sign.
  out += std::string(kKeyNames[kVariables]) + "=" + (d.TwoVariables ? "2" : "1") + kLineEnd;
  for (const auto& [key, text] : texts) {
    out += std::string(kKeyNames[key]) + "=" + signalfile::ToCp1251(*text) + kLineEnd;
  }
  return out;
}

// Keys may come in any order after the section line and in any letter case. Values are only
// collected in the loop; what is required depends on Variables, so that is judged once all lines
// are read.
DescriptionRead ParseDescription(std::string_view bytes, const std::string& path) {
  if (bytes.size() > kMaxDescriptionSize) return Refuse(path, "файл слишком велик");
  if (bytes.find('\0') != std::string_view::npos)
    return Refuse(path, "файл содержит нулевые байты и не является текстовым");

  std::array<std::optional<std::string>, kKeyCount> values;
  bool sectionSeen = false;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // Lines end at CR LF, LF or a lone CR, as in the signal files, so no value holds a line end.
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    // CR LF is stepped over as one line end, so it does not count as two lines in messages. A last
    // line without an end moves `start` past the size, which stops the loop.
    start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    ++lineNumber;
    // Blank lines are skipped but already counted, so the numbers in messages match an editor's.
    if (signalfile::Trim(line).empty()) continue;
    if (!sectionSeen) {
      if (!SameLetters(signalfile::Trim(line), kDescriptionSection))
        return Refuse(path, std::string("первая строка должна быть ") + kDescriptionSection);
      sectionSeen = true;
      continue;
    }
    // The first "=" splits the line, so a value may contain more of them: "Remark=a=b" gives
    // "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return Refuse(path, "в строке " + LineNumberText(lineNumber) + " нет знака \"=\"");
    const std::optional<int> key = KeyOf(signalfile::Trim(line.substr(0, equals)));
    // Unknown keys are passed over, but a line without "=" has already been refused.
    if (!key) continue;
    if (values[*key]) return Refuse(path, std::string("ключ ") + kKeyNames[*key] + " повторяется");
    // The key was trimmed, the value is not: blanks after "=" belong to it. An empty value still
    // counts as present, unlike a missing line.
    values[*key] = signalfile::FromCp1251(line.substr(equals + 1));
  }
  if (!sectionSeen) return Refuse(path, std::string("нет строки ") + kDescriptionSection);

  DescriptionRead read;
  if (!values[kVariables]) return Refuse(path, "нет строки Variables=");
  // This may be a view into values[kVariables], so that entry must stay unchanged while it is
  // used.
  const std::string_view variables = signalfile::Trim(*values[kVariables]);
  if (variables != "1" && variables != "2") return Refuse(path, "Variables должно быть 1 или 2");
  read.description.TwoVariables = variables == "2";
  // Remark is left out because it is optional, and FunctionY because only two variables need it.
  for (int key : {kFunctionX, kFreq, kStartTime, kEndTime}) {
    if (!values[key]) return Refuse(path, std::string("нет строки ") + kKeyNames[key] + "=");
  }
  if (read.description.TwoVariables && !values[kFunctionY])
    return Refuse(path, "нет строки FunctionY= для функции двух переменных");

  read.description.FormulaX = *values[kFunctionX];
  // One variable has no Y formula, whatever an older file holds there.
  read.description.FormulaY = read.description.TwoVariables ? *values[kFunctionY] : std::string();
  read.description.Remark = values[kRemark].value_or(std::string());
  read.description.FrequencyText = *values[kFreq];
  read.description.StartText = *values[kStartTime];
  read.description.EndText = *values[kEndTime];
  read.ok = true;
  return read;
}

DescriptionRead ReadFormulaDescription(const std::string& path) {
  // Opened without blocking and only when it is a regular file, like the signal files; one byte
  // more than the largest description tells a file that is too large.
  std::string bytes;
  bool missing = false;
  if (const signalfile::IoResult read =
          signalfile::ReadFileStart(path, kMaxDescriptionSize + 1, bytes, &missing);
      !read) {
    if (missing) return Refuse(path, "файл не открывается");
    DescriptionRead refused;
    // Other failures keep the reader's own message, without the prefix Refuse adds.
    refused.message = read.message;
    return refused;
  }
  return ParseDescription(bytes, path);
}

std::string WriteFormulaDescription(const std::string& path, const FormulaDescription& d) {
  std::string message;
  const std::string bytes = DescriptionBytes(d, &message);
  // The file is touched only after the text has been composed, so a refused description leaves an
  // existing file as it was.
  if (!message.empty()) return message;
  return signalfile::ReplaceFile(path, bytes).message;
}

}  // namespace zel
