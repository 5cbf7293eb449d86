/*
 * Writes a signal held in memory to disk as a binary signal file, a text signal file or a CSV
 * table. SaveSignal picks the layout from the name's extension and refuses what that layout cannot
 * carry before a file is created. Signal files then go through SaveSignalFile, which builds the
 * header and hands the samples over in blocks, while tables go through SaveTable, which gathers
 * lines in a text buffer. Refusals and write failures come back as an IoResult; nothing is shown
 * from here.
 */
#include "vizor/store/save_signal.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "signal/number_text.h"
#include "signal/oscilloscope_reader.h"
#include "signal/output_file.h"
#include "signal/signal_writer.h"

namespace vizor {
namespace {

// Bounds the buffers in SaveSignalFile: 10000 samples go out as blocks of 4096, 4096 and 1808.
constexpr std::int32_t kPiece = 4096;  ///< samples written at a time

std::string Refused(const std::string& path, const std::string& reason) {
  return "Не удалось сохранить функцию в файл " + path + ": " + reason;
}

// A text for a Windows-1251 field: the minus sign of a result's name, which the code page lacks,
// as the hyphen-minus.
std::string FileText(std::string text) {
  const std::string minus = "−";
  // The search resumes where the replacement was made; the hyphen put there cannot match the
  // minus, so the loop moves on and ends.
  for (std::size_t at = text.find(minus); at != std::string::npos; at = text.find(minus, at))
    text.replace(at, minus.size(), "-");
  return text;
}

bool AllFinite(const TFunction& function) {
  for (std::int32_t i = 0; i < function.Count(); ++i) {
    const TSample& sample = function.Sample(i);
    // X is tested for pairs alone, because a one-variable signal file stores just the Y values.
    if (!std::isfinite(sample.Y) || (function.TwoVariable && !std::isfinite(sample.X)))
      return false;
  }
  return true;
}

signalfile::IoResult SaveSignalFile(const TFunction& function, const std::string& path,
                                    signalfile::Layout layout) {
  signalfile::SignalHeader header;
  header.Remark = FileText(function.Remark);
  header.FunctionX = FileText(function.FunctionX);
  header.FunctionY = function.TwoVariable ? FileText(function.FunctionY) : std::string();
  header.Freq = function.Freq;
  header.Type = function.TwoVariable ? 1 : 0;
  header.StartTime = function.StartTime;
  const std::string headerBytes = layout == signalfile::Layout::Binary
                                      ? signalfile::BinaryHeaderBytes(header)
                                      : signalfile::GeneratorTextHeader(header);
  signalfile::SignalWriter writer;
  if (signalfile::IoResult created = writer.Create(path, layout, headerBytes); !created)
    return created;
  std::vector<float> x;
  std::vector<float> y;
  // A signal without samples skips this loop, so the writer receives the header alone.
  for (std::int32_t first = 0; first < function.Count(); first += kPiece) {
    x.clear();
    y.clear();
    const std::int32_t end = std::min(function.Count(), first + kPiece);
    for (std::int32_t i = first; i < end; ++i) {
      const TSample& sample = function.Sample(i);
      if (function.TwoVariable) {
        x.push_back(sample.X);
        y.push_back(sample.Y);
      } else {
        x.push_back(sample.Y);  // a one-variable file holds the values; the header the times
      }
    }
    // For a one-variable signal y is empty here. A refused block ends the loop, and the caller
    // gets whatever Close returns.
    if (!writer.AppendBlock(x, y)) break;
  }
  return writer.Close();
}

// A quote inside the field is doubled, so a"b becomes "a""b". The outer quotes let a signal's name
// contain the field separator without splitting the column.
std::string Quoted(const std::string& field) {
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

signalfile::IoResult SaveTable(const TFunction& function, const std::string& path,
                               char decimalSeparator, const std::string& name) {
  // With a decimal comma the separator is a semicolon, so the pair 0.5 and 1.5 becomes 0,5;1,5 and
  // still reads as two columns.
  const char field = TableFieldSeparator(decimalSeparator);
  signalfile::OutputFile file;
  if (signalfile::IoResult opened = file.Open(path); !opened) return opened;
  std::string text = "\xEF\xBB\xBF";
  if (function.TwoVariable)
    text += Quoted("X") + field + Quoted("Y");
  else
    text += Quoted("t") + field + Quoted(name);
  text += "\r\n";
  for (std::int32_t i = 0; i < function.Count(); ++i) {
    const TSample& sample = function.Sample(i);
    text += signalfile::RoundTripNumberText(sample.X, decimalSeparator);
    text += field;
    text += signalfile::RoundTripNumberText(sample.Y, decimalSeparator);
    text += "\r\n";
    // The buffer is flushed once it reaches 65536 bytes and again after the last sample, which
    // keeps memory use small however long the signal is.
    if (text.size() >= 1 << 16 || i + 1 == function.Count()) {
      if (signalfile::IoResult written = file.Write(text); !written) return written;
      text.clear();
    }
  }
  // Text is left over only when the signal has no samples: the loop never ran, and the byte-order
  // mark and the column titles still have to be written.
  if (!text.empty()) {
    if (signalfile::IoResult written = file.Write(text); !written) return written;
  }
  // Reached only after every write succeeded. The early returns above skip the commit, so a failed
  // save does not replace an earlier file.
  return file.Commit(false);
}

}  // namespace

std::optional<SaveLayout> SaveLayoutOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "run.dbn/data" has no extension, although it
  // contains ".dbn".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string extension(path.substr(dot + 1));
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // non-ASCII bytes can be where char is signed.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "dbn") return SaveLayout::Binary;
  if (extension == "dxt") return SaveLayout::Text;
  if (extension == "csv") return SaveLayout::Table;
  return std::nullopt;
}

std::string SignalSavePath(std::string_view path) {
  std::string written(path);
  if (SaveLayoutOf(path) == SaveLayout::Binary && !signalfile::IsOscilloscopeBinary(path)) {
    // A Binary layout means the path ends in a dot and three letters, so size() - 3 cannot wrap
    // below zero. Just those letters change; folder and base name keep their case.
    for (std::size_t i = written.size() - 3; i < written.size(); ++i)
      written[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(written[i])));
  }
  return written;
}

std::string SaveFileNameFor(std::string_view name) {
  std::string file = FileText(std::string(signalfile::Trim(name)));
  for (char& c : file) {
    const auto byte = static_cast<unsigned char>(c);
    // Comparing the unsigned byte keeps the bytes of Cyrillic letters, which are above 0x7F, from
    // being taken for control characters. "a/b:c" becomes "a_b_c".
    if (byte < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  file = std::string(signalfile::Trim(file));
  return file.empty() ? "функция" : file;
}

char TableFieldSeparator(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

signalfile::IoResult SaveSignal(const TFunction& function, const std::string& path,
                                char decimalSeparator, const std::string& name) {
  const std::optional<SaveLayout> layout = SaveLayoutOf(path);
  if (!layout)
    return signalfile::IoResult::Failure(
        Refused(path, "имя файла должно оканчиваться на .dbn, .dxt или .csv"));
  switch (*layout) {
    case SaveLayout::Binary:
      // SaveLayoutOf ignores letter case but this test does not, so "X.DBN" gets here and is
      // refused unless the caller passed it through SignalSavePath first.
      if (!signalfile::IsOscilloscopeBinary(path))
        return signalfile::IoResult::Failure(
            Refused(path,
                    "осциллограф прочтёт его как текстовый: двоичным он считает только "
                    "файл, в имени которого есть \".dbn\" строчными буквами"));
      if (function.Freq > 32767)
        return signalfile::IoResult::Failure(Refused(
            path, "частота дискретизации " + std::to_string(function.Freq) +
                      " больше 32767 и не помещается в двоичный файл; сохраните её в .dxt"));
      return SaveSignalFile(function, path, signalfile::Layout::Binary);
    case SaveLayout::Text:
      // A path such as "run.dbn.dxt" is Text by its extension, yet the ".dbn" inside it would make
      // the oscilloscope read it as binary.
      if (signalfile::IsOscilloscopeBinary(path))
        return signalfile::IoResult::Failure(
            Refused(path,
                    "в имени есть \".dbn\", и осциллограф прочтёт текстовый файл как "
                    "двоичный; выберите имя без \".dbn\""));
      // The whole signal is scanned before anything is written, so a bad sample near the end does
      // not cost a partly written file.
      if (!AllFinite(function))
        return signalfile::IoResult::Failure(
            Refused(path,
                    "среди отсчётов есть не числа, а текстовый файл их не хранит; сохраните её "
                    "в .dbn или .csv"));
      return SaveSignalFile(function, path, signalfile::Layout::Text);
    case SaveLayout::Table:
      break;
  }
  // A table has no frequency limit and takes samples that are not finite, so no check precedes it.
  // The name parameter is used by this layout alone.
  return SaveTable(function, path, decimalSeparator, name);
}

}  // namespace vizor
