/*
 * Binds external-input blocks to signal files: finds the file, reads its header and copies name,
 * function, period and times into the block. LoadInputFile is the centre: it picks the reader by
 * the file's layout, fills a copy of the block, lets Reconcile offer the file's times to the run
 * parameters and only then stores the copy. ChooseAndLoad and ChangeInputFile put a file dialog in
 * front of it. InputFilePath resolves a stored name for ChangeInputFile and for CheckInputFiles,
 * which deletes blocks whose file is gone.
 */
#include "orbalis/core/input_files.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "orbalis/core/operation_result.h"
#include "signal/file_names.h"
#include "signal/number_text.h"
#include "signal/workbench_reader.h"

namespace orbalis {
namespace {

constexpr char kMessageCaption[] = "Сообщение";

// The header values an external input takes from its file.
struct InputHeader {
  std::string name;
  std::string function;
  double period = 0.0;
  double startTime = 0.0;
  double endTime = 0.0;
  std::uint8_t fileNameType = 0;
};

// The end is the time of the last sample, so one period fewer than the sample count is added: 101
// samples at 0.01 from 2 end at 100 * 0.01 + 2 = 3. With no samples the end equals the start.
double EndTimeOf(std::int64_t samples, double period, double startTime) {
  const double last = static_cast<double>(std::max<std::int64_t>(samples - 1, 0));
  return signalfile::Round6(last * period + startTime);
}

// A start time that is no number (a binary header holds any single) or an end time beyond the
// range has no time base a scheme could take: such a file is refused like a wrong one.
bool FiniteTimes(const InputHeader& header) {
  return std::isfinite(header.startTime) && std::isfinite(header.endTime);
}

std::optional<InputHeader> ReadBinary(const std::string& path) {
  const signalfile::WorkbenchBinaryHeader file = signalfile::ReadWorkbenchBinaryHeader(path);
  if (!file.open || file.fileSize == 0) return std::nullopt;
  InputHeader header;
  header.fileNameType = 1;
  if (!file.nameComplete || !file.functionXComplete || !file.headerComplete) return std::nullopt;
  header.name = std::string(signalfile::Trim(file.Remark));
  header.function = std::string(signalfile::Trim(file.FunctionX));
  if (header.function.empty()) header.function = kUnknownFunction;
  // Only Type 0 is accepted, and a zero Freq is refused before it becomes a divisor.
  if (file.Type != 0 || file.Freq == 0) return std::nullopt;
  // Computed in single precision and then rounded: Freq 100 gives 0.01.
  header.period = signalfile::Round6(1.0f / static_cast<float>(file.Freq));
  // Rounded like the text layout's start time, so that a single-precision 0.1 reads as 0.1.
  header.startTime = signalfile::Round6(file.StartTime);
  header.endTime = EndTimeOf(file.sampleCount, header.period, header.startTime);
  if (!FiniteTimes(header)) return std::nullopt;
  return header;
}

std::optional<InputHeader> ReadText(const std::string& path) {
  const signalfile::WorkbenchTextHeader file = signalfile::ReadWorkbenchTextHeader(path);
  if (!file.open || file.fileSize == 0) return std::nullopt;
  InputHeader header;
  header.fileNameType = 2;
  // Stands when the file has no Freq line.
  header.period = 0.01;
  for (const signalfile::TextHeaderLine& line : file.lines) {
    // A header number beyond the double range is no value at all, never 0.
    bool beyondRange = false;
    // Remark and FunctionX hold free text, so they skip the number check.
    if (line.key != signalfile::TextKey::Remark && line.key != signalfile::TextKey::FunctionX) {
      signalfile::ParseNumber(line.rest, beyondRange);
      if (beyondRange) return std::nullopt;
    }
    // Lines are taken in the order of file.lines, so a repeated key overrides the earlier value.
    switch (line.key) {
      case signalfile::TextKey::Remark:
        header.name = line.rest;
        break;
      case signalfile::TextKey::FunctionX:
        header.function = line.rest;
        break;
      case signalfile::TextKey::Type:
        if (signalfile::ParseNumber(line.rest) != 0.0) return std::nullopt;
        break;
      case signalfile::TextKey::Freq: {
        const double frequency = signalfile::ParseNumber(line.rest);
        if (frequency == 0.0) return std::nullopt;
        header.period = signalfile::Round6(1.0 / frequency);
        // A tiny frequency such as 1e-310 makes the quotient infinite.
        if (!std::isfinite(header.period)) return std::nullopt;
        break;
      }
      case signalfile::TextKey::StartTime:
        // Narrowed to single precision first, as the binary header's start time is, so that equal
        // times compare equal from either layout.
        header.startTime =
            signalfile::Round6(static_cast<float>(signalfile::ParseNumber(line.rest)));
        break;
    }
  }
  if (header.function.empty()) header.function = kUnknownFunction;
  header.endTime = EndTimeOf(file.remainingLines, header.period, header.startTime);
  if (!FiniteTimes(header)) return std::nullopt;
  return header;
}

}  // namespace

// Search order: a name with a folder is taken as it stands, a bare one is looked for beside the
// scheme and then in the work folder.
std::string InputFilePath(const std::string& fileName, const std::string& schemeFileName,
                          const std::string& workDir) {
  if (!signalfile::FolderPart(fileName).empty()) return fileName;
  const std::string_view schemeFolder = signalfile::FolderPart(schemeFileName);
  if (!schemeFolder.empty()) {
    const std::string beside = std::string(schemeFolder) + fileName;
    if (signalfile::FileExistsWithName(beside)) return beside;
  }
  if (!workDir.empty()) {
    // Avoids a second separator: "/data/" and "/data" both lead to "/data/a.dxt" for a.dxt.
    const bool closed = workDir.back() == '/' || signalfile::BareName(workDir).empty();
    const std::string inWork = workDir + (closed ? "" : "/") + fileName;
    if (signalfile::FileExistsWithName(inWork)) return inWork;
  }
  // Found nowhere, the bare name goes back, so callers must still test that the file exists, as
  // CheckInputFiles does.
  return fileName;
}

std::string WrongFormatMessage(const std::string& path) {
  return "Файл " + FileNameInMessage(path) + " имеет неправильный формат.";
}

InputFiles::InputFiles(Dialogs& dialogs, const Options& options, std::string workDir,
                       char decimalSeparator)
    : dialogs_(dialogs),
      options_(options),
      workDir_(std::move(workDir)),
      separator_(decimalSeparator) {}

std::string InputFiles::ChooseInputFile(const std::string& folder) {
  FileDialogRequest request;
  request.title = kInputFileDialogTitle;
  request.filter = kInputFileFilter;
  request.folder = folder;
  request.mustExist = true;
  return dialogs_.OpenFile(request);
}

// Each refusal returns before the first question, so on false both block and parameters are as
// they were. The parameters change only through the user's Yes answers.
bool InputFiles::LoadInputFile(Block& block, const std::string& path, RunParameters& parameters) {
  if (!signalfile::FileExistsWithName(path)) return false;
  const std::optional<signalfile::Layout> layout = signalfile::WorkbenchLayoutOf(path);
  if (!layout) return false;
  const std::optional<InputHeader> header =
      *layout == signalfile::Layout::Binary ? ReadBinary(path) : ReadText(path);
  if (!header) return false;

  // A copy keeps what the file does not supply, such as inputs, watch number and limits.
  Block loaded = block;
  loaded.SetFileName(path);
  loaded.SetFileNameType(header->fileNameType);
  loaded.SetBlockName(header->name);
  loaded.SetInputFn(header->function);
  loaded.SetFreq(header->period);
  loaded.SetStartTime(header->startTime);
  loaded.SetEndTime(header->endTime);
  // The questions name the block by the file's remark, before an empty one takes the function.
  Reconcile(loaded, parameters);
  // A file with neither remark nor function thus ends up named kUnknownFunction.
  if (loaded.GetBlockName().empty()) loaded.SetBlockName(loaded.GetInputFn());
  block = std::move(loaded);
  return true;
}

bool InputFiles::Ask(const std::string& text) {
  return dialogs_.ShowMessage(kMessageCaption, text, MessageIcon::Exclamation,
                              MessageButtons::YesNo) == MessageAnswer::Yes;
}

// The three checks are independent, and a question appears only when its value differs. The
// comparison is exact but on parsed numbers, not texts, so "1" and "1.0" agree. A No keeps the
// scheme's value, and loading goes on regardless.
void InputFiles::Reconcile(const Block& block, RunParameters& parameters) {
  const std::string name = "\"" + block.GetBlockName() + "\"";
  auto number = [&](double value) { return signalfile::SystemNumberText(value, separator_); };
  auto scheme = [&](const std::string& text) { return ShownTime(text, separator_); };

  if (block.GetStartTime() != signalfile::ParseNumber(parameters.TStart) &&
      Ask("Начальное время у блока " + name + " (= " + number(block.GetStartTime()) +
          ") и у схемы (= " + scheme(parameters.TStart) + ") не совпадают.\r\n" +
          "Исправить начальное время схемы ?"))
    parameters.TStart = number(block.GetStartTime());

  if (block.GetEndTime() != signalfile::ParseNumber(parameters.TEnd) &&
      Ask("Конечное время у блока " + name + " (= " + number(block.GetEndTime()) +
          ") и у схемы (= " + scheme(parameters.TEnd) + ") не совпадают.\r\n" +
          "Исправить конечное время схемы ?"))
    parameters.TEnd = number(block.GetEndTime());

  if (block.GetFreq() != signalfile::ParseNumber(parameters.ComputeStep) &&
      Ask("Шаг t для вычислений у блока " + name + " (= " + number(block.GetFreq()) +
          ") и у схемы (= " + scheme(parameters.ComputeStep) + ") не совпадают.\r\n" +
          "Исправить шаг t для вычислений у схемы ?"))
    parameters.ComputeStep = number(block.GetFreq());
}

// An empty path is the dialog's cancel. On failure the path stays in the result, so the caller can
// name the file in its message.
InputFileStep::Result InputFiles::ChooseAndLoad(Scheme& scheme, int blockNumber) {
  Result result;
  result.path = ChooseInputFile(workDir_);
  if (result.path.empty()) {
    result.outcome = Outcome::Cancelled;
  } else if (LoadInputFile(scheme.BlockAt(blockNumber), result.path, scheme.Parameters)) {
    result.outcome = Outcome::Loaded;
  } else {
    result.outcome = Outcome::Failed;
  }
  return result;
}

std::string InputFiles::InputPath(const Scheme& scheme, const Block& block) const {
  return InputFilePath(block.GetFileName(), scheme.SchemeFileName, workDir_);
}

InputFiles::ChangeOutcome InputFiles::ChangeInputFile(Scheme& scheme, int blockNumber) {
  Block& block = scheme.BlockAt(blockNumber);
  const std::string folder(signalfile::FolderPart(InputPath(scheme, block)));
  const std::string path = ChooseInputFile(signalfile::FolderExists(folder) ? folder : workDir_);
  if (path.empty()) return ChangeOutcome::Cancelled;
  if (LoadInputFile(block, path, scheme.Parameters)) return ChangeOutcome::Changed;
  // The block still replays its old file at this point; the message is shown here, unlike in
  // ChooseAndLoad.
  ShowRefusal(dialogs_, OperationResult::Refusal(WrongFormatMessage(path)));
  return ChangeOutcome::Rejected;
}

int InputFiles::CheckInputFiles(Scheme& scheme) {
  int deleted = 0;
  // n advances only past a block that stays. After a deletion the same n is checked again, which
  // relies on DeleteBlock closing the gap and lowering BlockCount: with block 2 of 3 deleted, the
  // former block 3 is checked next as 2.
  for (int n = 1; n <= scheme.BlockCount;) {
    const Block& block = scheme.BlockAt(n);
    if (block.GetBlockType() != BlockType::ExternalInput) {
      ++n;
      continue;
    }
    const std::string path = InputPath(scheme, block);
    if (signalfile::FileExistsWithName(path)) {
      ++n;
      continue;
    }
    ShowRefusal(dialogs_,
                OperationResult::Refusal("Файл " + FileNameInMessage(path) + " не найден.\r\n" +
                                         "Соответствующий блок будет удален."));
    scheme.DeleteBlock(n, options_.MakeSortLines);
    ++deleted;
  }
  return deleted;
}

}  // namespace orbalis
