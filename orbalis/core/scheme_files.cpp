/*
 * Turns a scheme into its byte layout and back, and runs loading and saving through the dialogs. A
 * load parses a bounded number of bytes into a separate SchemeFileContents and checks them there;
 * the caller's blocks are replaced only when the status is Read, and the external inputs are
 * reconnected last. A save builds the whole file in memory and renames the scheme only after the
 * write has succeeded. The writing and reading functions must keep the same field order and
 * widths, because the layout carries no field markers.
 */
#include "orbalis/core/scheme_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <new>

#include "orbalis/core/file_bytes.h"
#include "orbalis/core/operation_result.h"
#include "signal/cp1251.h"
#include "signal/file_names.h"
#include "signal/out_of_memory.h"
#include "signal/output_file.h"

namespace orbalis {
namespace {

constexpr char kSchemeExtension[] = ".skm";
constexpr char kMessageCaption[] = "Сообщение";
constexpr char kCannotLoad[] = "Загрузить невозможно.";
// Signature, counters, four run-parameter texts, two option bytes and 15 block records, every
// text at its longest: nothing after that is read.
constexpr std::size_t kMaxSchemeFileSize = 13 + 4 * (2 + 32767) + 2 + MaxBlocks * (76 + 2 * 32767);

bool HasSchemeExtension(std::string_view path) {
  return signalfile::HasEnding(signalfile::BareName(path), kSchemeExtension);
}

std::string BlockText(int number) { return "у блока " + std::to_string(number); }

// Reads the fields of a scheme file in file order and remembers the first fault.
class SchemeReader {
 public:
  explicit SchemeReader(std::string_view bytes) : in_(bytes) {}

  bool U8(std::uint8_t& value) { return Check(in_.U8(value)); }
  bool F64(double& value) { return Check(in_.F64(value)); }
  // A text is a signed 16-bit byte count followed by that many CP1251 bytes: a count of 3 takes 5
  // bytes of the file. The output is assigned only on success. U8 and F64 do not test for an
  // earlier fault, so callers must stop at the first false.
  bool Text(std::string& utf8) {
    if (!reason_.empty()) return false;
    std::int16_t count = 0;
    if (!Check(in_.I16(count))) return false;
    if (count < 0) return Fail("отрицательная длина текста");
    std::string bytes;
    if (!Check(in_.Raw(static_cast<std::size_t>(count), bytes))) return false;
    utf8 = signalfile::FromCp1251(bytes);
    return true;
  }
  // Returns false in every case so that callers can return it directly; a later fault does not
  // replace the first reason.
  bool Fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
    return false;
  }
  const std::string& reason() const { return reason_; }
  // For the signature only: a read that fails there means a foreign file, so it must not record
  // the truncation reason.
  ByteReader& raw() { return in_; }

 private:
  bool Check(bool read) { return read || Fail("файл обрывается раньше конца схемы"); }

  ByteReader in_;
  std::string reason_;
};

// Reads the record into locals first, so a truncated record leaves the block untouched.
bool ReadBlock(SchemeReader& in, Block& block) {
  std::uint8_t position = 0, type = 0, watch = 0;
  std::string name, fileName;
  double nu = 0.0, max = 0.0, min = 0.0;
  std::array<std::uint8_t, SlotCount> inputs{};
  std::array<double, SlotCount> k{};
  if (!in.U8(position) || !in.Text(name) || !in.U8(type) || !in.U8(watch) || !in.F64(nu) ||
      !in.F64(max) || !in.F64(min))
    return false;
  for (int s = 0; s < SlotCount; ++s) {
    if (!in.U8(inputs[s]) || !in.F64(k[s])) return false;
  }
  if (!in.Text(fileName)) return false;
  block = Block();
  block.SetPosition(position);
  block.SetBlockName(std::move(name));
  // The cast takes any byte; CheckConsistency refuses types outside 1..5 once all blocks are read.
  block.SetBlockType(static_cast<BlockType>(type));
  block.SetWatchNum(watch);
  block.SetNU(nu);
  block.SetBlockMax(max);
  block.SetBlockMin(min);
  // The block's setters number slots from 1, the local arrays from 0.
  for (int s = 1; s <= SlotCount; ++s) {
    block.SetInputs(s, inputs[s - 1]);
    block.SetK(s, k[s - 1]);
  }
  block.SetFileName(std::move(fileName));
  return true;
}

// The checks a read scheme must pass before it may replace the one in memory.
std::string CheckConsistency(const Scheme& scheme) {
  int lines = 0;
  std::array<bool, MaxBlocks + 1> watchSeen{};
  // Together with the caller's limit on BlockCount, this keeps WatchCount within MaxBlocks, so the
  // watch numbers accepted below fit watchSeen.
  if (scheme.WatchCount > scheme.BlockCount) return "меток больше, чем блоков";
  for (int n = 1; n <= scheme.BlockCount; ++n) {
    const Block& block = scheme.BlockAt(n);
    const int type = static_cast<int>(block.GetBlockType());
    if (type < 1 || type > 5) return BlockText(n) + " неизвестный тип " + std::to_string(type);
    for (int s = 1; s <= SlotCount; ++s) {
      const int source = block.GetInputs(s);
      // 0 marks a free slot, which does not count as a connection.
      if (source == 0) continue;
      // Only numbers above BlockCount are refused; a block may feed itself or an earlier block.
      if (source > scheme.BlockCount)
        return BlockText(n) + " вход " + std::to_string(s) + " соединен с несуществующим блоком " +
               std::to_string(source);
      ++lines;
    }
    const int watch = block.GetWatchNum();
    if (watch == 0) continue;
    // The range test must come first, because a watch number read from a byte can lie past the end
    // of watchSeen.
    if (watch > scheme.WatchCount || watchSeen[watch])
      return BlockText(n) + " неверный номер метки " + std::to_string(watch);
    watchSeen[watch] = true;
  }
  if (lines != scheme.LineCount) return "число соединений не совпадает с блоками";
  // Distinct numbers 1..WatchCount on as many blocks: every watch number is in use.
  if (std::count(watchSeen.begin(), watchSeen.end(), true) != scheme.WatchCount)
    return "число меток не совпадает с блоками";
  return {};
}

}  // namespace

std::string SchemeName(const std::string& schemeFileName) {
  const std::string bare(signalfile::BareName(schemeFileName));
  // Counts characters, not bytes, so that a Cyrillic name is not cut inside a letter. "lab.skm"
  // has 7 and keeps 3; a name of fewer than 4 characters gives an empty result.
  const std::size_t count = signalfile::CharCount(bare);
  return std::string(signalfile::LeftChars(bare, count >= 4 ? count - 4 : 0));
}

std::string SchemeTitle(const std::string& schemeFileName) {
  return "Orbalis - [" + SchemeName(schemeFileName) + "]";
}

std::string SchemeFileBytes(const Scheme& scheme) {
  ByteWriter out;
  // The length of kSchemeSignature, written by hand because Raw adds no count; ReadSchemeBytes
  // reads it back as the signature's length.
  out.I16(8);
  out.Raw(kSchemeSignature);
  out.U8(scheme.BlockCount);
  out.U8(scheme.LineCount);
  out.U8(scheme.WatchCount);
  const RunParameters& p = scheme.Parameters;
  out.CountedText(p.TStart);
  out.CountedText(p.TEnd);
  out.CountedText(p.ComputeStep);
  out.CountedText(p.DisplayStep);
  out.U8(p.SaveData ? 1 : 0);
  out.U8(p.OutputFormat == FileFormat::Binary ? 1 : 0);
  for (int n = 1; n <= scheme.BlockCount; ++n) {
    const Block& block = scheme.BlockAt(n);
    out.U8(block.GetPosition());
    out.CountedText(block.GetBlockName());
    out.U8(static_cast<std::uint8_t>(block.GetBlockType()));
    out.U8(block.GetWatchNum());
    out.F64(block.GetNU());
    out.F64(block.GetBlockMax());
    out.F64(block.GetBlockMin());
    for (int s = 1; s <= SlotCount; ++s) {
      out.U8(block.GetInputs(s));
      out.F64(block.GetK(s));
    }
    out.CountedText(block.GetFileName());
  }
  return out.bytes();
}

SchemeFileContents ReadSchemeBytes(std::string_view bytes) {
  SchemeFileContents result;
  SchemeReader in(bytes);
  std::int16_t signatureLength = 0;
  std::string signature;
  if (!in.raw().I16(signatureLength) || signatureLength < 0 ||
      !in.raw().Raw(static_cast<std::size_t>(signatureLength), signature) ||
      signature != kSchemeSignature) {
    result.status = SchemeFileContents::Status::NotSchemeFile;
    return result;
  }
  // From here each early return means Damaged and has only to fill in the reason; the status
  // becomes Read after the last check.
  result.status = SchemeFileContents::Status::Damaged;
  Scheme& scheme = result.scheme;
  RunParameters& p = scheme.Parameters;
  std::uint8_t saveData = 0, format = 0;
  if (!in.U8(scheme.BlockCount) || !in.U8(scheme.LineCount) || !in.U8(scheme.WatchCount) ||
      !in.Text(p.TStart) || !in.Text(p.TEnd) || !in.Text(p.ComputeStep) ||
      !in.Text(p.DisplayStep) || !in.U8(saveData) || !in.U8(format)) {
    result.reason = in.reason();
    return result;
  }
  // Any nonzero byte turns saving on, while only 1 selects the binary format: a format byte of 2
  // is read as Text, not as damage.
  p.SaveData = saveData != 0;
  p.OutputFormat = format == 1 ? FileFormat::Binary : FileFormat::Text;
  // The counter is a byte and can say up to 255, so it is checked before the loop uses it to index
  // blocks.
  if (scheme.BlockCount > MaxBlocks) {
    result.reason = "число блоков " + std::to_string(scheme.BlockCount) + " больше 15";
    return result;
  }
  for (int n = 1; n <= scheme.BlockCount; ++n) {
    if (!ReadBlock(in, scheme.BlockAt(n))) {
      result.reason = in.reason();
      return result;
    }
  }
  result.reason = CheckConsistency(scheme);
  if (result.reason.empty()) result.status = SchemeFileContents::Status::Read;
  return result;
}

bool MayReplace(Dialogs& dialogs, const std::string& path) {
  return !signalfile::FileExistsWithName(path) ||
         dialogs.ShowMessage(
             kMessageCaption,
             "Файл " + FileNameInMessage(path) + " уже существует.\r\nПерезаписать его ?",
             MessageIcon::Exclamation, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// Keeps references, so all three objects must outlive this one; an option changed later takes
// effect at the next save or load.
SchemeFiles::SchemeFiles(Dialogs& dialogs, const Options& options, InputFiles& inputs)
    : dialogs_(dialogs), options_(options), inputs_(inputs) {}

void SchemeFiles::ShowError(const std::string& text) {
  dialogs_.ShowMessage(kErrorCaption, text, MessageIcon::Error, MessageButtons::Ok);
}

void SchemeFiles::SchemeChanged(SchemeChange change) {
  // The callback is optional, and calling an empty std::function would throw.
  if (schemeChanged_) schemeChanged_(change);
}

std::string SchemeFiles::WriteSchemeFile(const Scheme& scheme, const std::string& path) {
  return signalfile::ReplaceFile(path, SchemeFileBytes(scheme)).message;
}

bool SchemeFiles::SaveScheme(Scheme& scheme) {
  FileDialogRequest request;
  request.title = kSaveSchemeTitle;
  request.filter = kSchemeFileFilter;
  request.folder = inputs_.WorkDir();
  request.fileName = scheme.SchemeFileName;
  std::string path = dialogs_.SaveFile(request);
  // An empty path means that no file was chosen; nothing has been changed yet.
  if (path.empty()) return false;
  // Output files are named after the scheme less its last four characters: keep them ".skm".
  if (!HasSchemeExtension(path)) path += kSchemeExtension;
  // Asked after the extension is added, so the question concerns the file really written: "lab" is
  // checked as "lab.skm".
  if (!MayReplace(dialogs_, path)) return false;
  const std::string failure = WriteSchemeFile(scheme, path);
  if (!failure.empty()) {
    ShowError(failure + "\r\nСхема не сохранена.");
    return false;
  }
  // Set only after the write, so a failed save leaves the scheme under its former name.
  scheme.SchemeFileName = path;
  SchemeChanged(SchemeChange::Renamed);
  if (options_.MsgOpenSave)
    dialogs_.ShowMessage(kSaveSchemeTitle,
                         "Файл " + FileNameInMessage(SchemeName(path)) + " успешно сохранен.",
                         MessageIcon::Information, MessageButtons::Ok);
  return true;
}

bool SchemeFiles::LoadScheme(Scheme& scheme) {
  FileDialogRequest request;
  request.title = kLoadSchemeTitle;
  request.filter = kSchemeFileFilter;
  request.folder = inputs_.WorkDir();
  request.fileName = scheme.SchemeFileName;
  request.mustExist = true;
  const std::string path = dialogs_.OpenFile(request);
  if (path.empty()) return false;
  return LoadSchemeFrom(scheme, path);
}

bool SchemeFiles::LoadSchemeFrom(Scheme& scheme, const std::string& path) {
  SchemeFileContents read;
  // Covers both reading and parsing, since either can run out of memory on long texts.
  try {
    std::string bytes;
    if (!ReadFileStart(path, kMaxSchemeFileSize, bytes)) {
      ShowError("Не удалось прочитать файл " + path + ".\r\n" + kCannotLoad);
      return false;
    }
    read = ReadSchemeBytes(bytes);
  } catch (const std::bad_alloc&) {
    // Nothing of the file has reached the scheme in memory yet.
    ShowError(signalfile::kOutOfMemoryLoading + path + ".\r\n" + kCannotLoad);
    return false;
  }
  switch (read.status) {
    case SchemeFileContents::Status::NotSchemeFile:
      scheme.SchemeFileName = kUntitledSchemeFileName;
      SchemeChanged(SchemeChange::Renamed);
      ShowError("Загружаемый файл " + FileNameInMessage(path) +
                " либо не файл схемы, либо старого формата.\r\n" + kCannotLoad);
      return false;
    case SchemeFileContents::Status::Damaged:
      ShowError("Загружаемый файл " + FileNameInMessage(path) + " поврежден: " + read.reason +
                ".\r\n" + kCannotLoad);
      return false;
    case SchemeFileContents::Status::Read:
      break;
  }
  // The first change to the caller's blocks; every refusal has returned by now.
  scheme = std::move(read.scheme);
  scheme.SchemeFileName = path;
  // Sorted before the notification, so the window is told of the scheme in its final order.
  if (options_.MakeSortLines) scheme.SortLines(true);
  SchemeChanged(SchemeChange::Replaced);
  if (options_.MsgOpenSave)
    dialogs_.ShowMessage(kLoadSchemeTitle,
                         "Файл " + FileNameInMessage(SchemeName(path)) + " успешно загружен.",
                         MessageIcon::Information, MessageButtons::Ok);
  // Comes after the success message, and dropped inputs do not change the result: the load still
  // returns true.
  ReconnectInputs(scheme);
  return true;
}

void SchemeFiles::ReconnectInputs(Scheme& scheme) {
  // The loop advances n only past blocks that stay. After a deletion it looks at the same number
  // again, relying on DeleteBlock to close the gap and lower BlockCount.
  for (int n = 1; n <= scheme.BlockCount;) {
    Block& block = scheme.BlockAt(n);
    if (block.GetBlockType() != BlockType::ExternalInput) {
      ++n;
      continue;
    }
    // Copied before LoadInputFile, which is handed the block and may change its name and file
    // name.
    const std::string storedName = block.GetBlockName();
    const std::string storedFile = block.GetFileName();
    const std::string path = inputs_.InputPath(scheme, block);
    if (inputs_.LoadInputFile(block, path, scheme.Parameters)) {
      // With no stored name, the block keeps the one it has after the load.
      if (!storedName.empty()) block.SetBlockName(storedName);
      // The scheme keeps the name it stores; the lookup finds the file again wherever it is used.
      block.SetFileName(storedFile);
      ++n;
      continue;
    }
    // Must come before the deletion, because the text still reads the name from the block.
    ShowError("Файл " + FileNameInMessage(path) +
              " не существует, либо имеет неправильный формат.\r\nСоответствующий блок \"" +
              block.GetBlockName() + "\" будет удален.");
    scheme.DeleteBlock(n, options_.MakeSortLines);
    // Reported after each deletion, so the window is up to date before the next error box.
    SchemeChanged(SchemeChange::Replaced);
  }
}

}  // namespace orbalis
