/*
 * Reads signal files through a ByteSource, either for their header or sample by sample. The two
 * header functions open, scan and close the file in one call and record in flags how far they got,
 * so a short file yields a partly filled result instead of an error. InputSampleReader keeps its
 * file open between calls: Open moves to the first sample and each Next takes one. Its fd_ and
 * source_ refer to the same descriptor and must change together.
 */
#include "signal/workbench_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "signal/cp1251.h"
#include "signal/number_text.h"
#include "signal/platform_file.h"

namespace signalfile {
namespace {

// Only A to Z change, so the result does not depend on the locale and Windows-1251 letters outside
// ASCII compare byte for byte.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Each byte passes through unsigned char; a negative char would otherwise spread its sign bits
// over the higher bytes. 00 00 80 3F gives 1.0.
float TakeFloat(const char* bytes) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  float value = 0.0f;
  std::memcpy(&value, &bits, 4);
  return value;
}

struct KeyName {
  TextKey key;
  std::string_view text;
};

// The "=" belongs to the match, so "Frequency=5" is not taken for "Freq=". FunctionY has no entry,
// and its line is skipped.
constexpr KeyName kKeys[] = {{TextKey::Remark, "Remark="},
                             {TextKey::FunctionX, "FunctionX="},
                             {TextKey::Type, "Type="},
                             {TextKey::Freq, "Freq="},
                             {TextKey::StartTime, "StartTime="}};

}  // namespace

std::optional<Layout> WorkbenchLayoutOf(std::string_view path) {
  // The search covers the whole path: "a.b/c" has the extension "b/c", which matches no layout.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = path.substr(dot + 1);
  if (EqualsIgnoringCase(extension, "dbn")) return Layout::Binary;
  if (EqualsIgnoringCase(extension, "dxt")) return Layout::Text;
  return std::nullopt;
}

// The nested checks stop at the first field that is cut short. A 70-byte file gives Remark and
// FunctionX (60 bytes) but leaves headerComplete false, since the remaining 47 bytes are not all
// there.
WorkbenchBinaryHeader ReadWorkbenchBinaryHeader(const std::string& path) {
  WorkbenchBinaryHeader header;
  OpenedFile file = OpenForReading(path);
  header.open = file.result;
  if (!file.result) return header;
  header.fileSize = file.size;
  ByteSource source(file.fd, 4096);

  if (source.Ensure(kRemarkWidth)) {
    header.Remark = FromCp1251(std::string_view(source.data(), kRemarkWidth));
    header.nameComplete = true;
    source.Consume(kRemarkWidth);
    if (source.Ensure(kFunctionWidth)) {
      header.FunctionX = FromCp1251(std::string_view(source.data(), kFunctionWidth));
      header.functionXComplete = true;
      source.Consume(kFunctionWidth);
      constexpr std::size_t kRest = kFunctionWidth + 2 + 1 + 4;
      if (source.Ensure(kRest)) {
        const char* p = source.data();
        header.FunctionY = FromCp1251(std::string_view(p, kFunctionWidth));
        p += kFunctionWidth;
        // The two bytes are joined unsigned and only then read as signed: E8 03 gives 1000, FF FF
        // gives -1.
        header.Freq = static_cast<std::int16_t>(static_cast<std::uint16_t>(
            static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
        header.Type = static_cast<std::uint8_t>(p[2]);
        header.StartTime = TakeFloat(p + 3);
        header.headerComplete = true;
      }
    }
  }
  // Counts singles by file size, whatever Type says, so an (X, Y) pair counts as two. A 120-byte
  // file has 13 bytes behind the header: three samples, with the odd byte ignored.
  if (header.fileSize > kBinaryHeaderSize)
    header.sampleCount = (header.fileSize - kBinaryHeaderSize) / 4;
  CloseFile(file.fd);
  return header;
}

WorkbenchTextHeader ReadWorkbenchTextHeader(const std::string& path) {
  WorkbenchTextHeader header;
  OpenedFile file = OpenForReading(path);
  header.open = file.result;
  if (!file.result) return header;
  header.fileSize = file.size;
  ByteSource source(file.fd, 1 << 16);
  std::string_view line;

  // Lines ahead of "[Init]" are passed over; without that line the source is read to its end and
  // no keys are collected.
  while (source.NextLine(line)) {
    if (EqualsIgnoringCase(line, "[Init]")) {
      header.sawInit = true;
      break;
    }
  }
  if (header.sawInit) {
    while (source.NextLine(line)) {
      if (EqualsIgnoringCase(line, "[Data]")) {
        header.sawData = true;
        break;
      }
      for (const KeyName& key : kKeys) {
        if (StartsIgnoringCase(line, key.text)) {
          // A key that comes again replaces its earlier value, so the header stays small
          // whatever the file repeats.
          std::string rest = FromCp1251(Trim(line.substr(key.text.size())));
          auto same = [&](const TextHeaderLine& kept) { return kept.key == key.key; };
          const auto kept = std::find_if(header.lines.begin(), header.lines.end(), same);
          if (kept != header.lines.end()) {
            kept->rest = std::move(rest);
          } else {
            header.lines.push_back({key.key, std::move(rest)});
          }
          break;
        }
      }
    }
  }
  // Goes on from the line after "[Data]" in the same source, so the count needs no second pass
  // over the file.
  if (header.sawData) {
    while (source.NextLine(line)) {
      if (!source.overlong()) ++header.remainingLines;
    }
  }
  CloseFile(file.fd);
  return header;
}

InputSampleReader::~InputSampleReader() { Close(); }

// fd_ starts at -1 from its member default, so the Close inside the assignment has no file to
// close.
InputSampleReader::InputSampleReader(InputSampleReader&& other) noexcept {
  *this = std::move(other);
}

InputSampleReader& InputSampleReader::operator=(InputSampleReader&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    layout_ = other.layout_;
    beyondRange_ = other.beyondRange_;
    source_ = std::move(other.source_);
    // The moved-from source must let go of the descriptor, which now belongs to this reader.
    other.source_.Reset(-1);
  }
  return *this;
}

IoResult InputSampleReader::Open(const std::string& path, Layout layout) {
  // Ends any earlier file first, so a failed Open does not leave the reader on the old one.
  Close();
  OpenedFile file = OpenForReading(path);
  if (!file.result) return file.result;
  fd_ = file.fd;
  layout_ = layout;
  source_.Reset(fd_);
  if (layout == Layout::Binary) {
    // Samples start behind the header; a file shorter than the header is at its end.
    platform::SeekTo(fd_, kBinaryHeaderSize);
  } else {
    std::string_view line;
    // Reads through source_ itself, so bytes already buffered behind "[Data]" are there for Next.
    // Without such a line the reader stands at the end.
    while (source_.NextLine(line)) {
      if (EqualsIgnoringCase(line, "[Data]")) break;
    }
  }
  return IoResult::Success();
}

std::optional<double> InputSampleReader::Next() {
  if (fd_ < 0) return std::nullopt;
  if (layout_ == Layout::Binary) {
    // Nothing is consumed when fewer than 4 bytes are left, so a partial single is not taken as a
    // sample.
    if (!source_.Ensure(4)) return std::nullopt;
    const float value = TakeFloat(source_.data());
    source_.Consume(4);
    return value;
  }
  std::string_view line;
  do {
    if (!source_.NextLine(line)) return std::nullopt;
  } while (source_.overlong());
  // ParseNumber reports through beyondRange_ whether this line exceeded the double range, so the
  // flag describes the latest parsed line. Binary reads leave it false, as Close cleared it before
  // the file was opened.
  const double value = ParseNumber(line, beyondRange_);
  return beyondRange_ ? HUGE_VAL : value;
}

void InputSampleReader::Close() {
  CloseFile(fd_);
  beyondRange_ = false;
  source_.Reset(-1);
}

}  // namespace signalfile
