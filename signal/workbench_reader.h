#pragma once
// The workbench's signal-file readers: the header reads behind choosing an external input's file
// (each field reported as complete or cut short, so the caller can apply its steps in order), and
// the sample reader that hands one sample per run step.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "signal/byte_source.h"
#include "signal/signal_header.h"

namespace signalfile {

/// The workbench's choice of layout: the extension after the last "." of the path, ignoring
/// case: "dbn" binary, "dxt" text, anything else none.
std::optional<Layout> WorkbenchLayoutOf(std::string_view path);

/// A binary header as the workbench reads it, field by field. A field's flag is false when the
/// file ended before the field was complete; later fields are then not read (left default).
struct WorkbenchBinaryHeader {
  IoResult open;  ///< failure when the file could not be opened (message has the path)
  std::int64_t fileSize = 0;
  bool nameComplete = false;       ///< the 20-byte Remark field was read whole
  bool functionXComplete = false;  ///< the 40-byte FunctionX field was read whole
  bool headerComplete = false;     ///< FunctionY, Freq, Type and StartTime were read whole
  std::string Remark;              ///< the 20-byte field as UTF-8, untrimmed
  std::string FunctionX;           ///< the 40-byte field as UTF-8, untrimmed
  std::string FunctionY;           ///< the 40-byte field as UTF-8, untrimmed
  std::int16_t Freq = 0;
  std::uint8_t Type = 0;
  float StartTime = 0.0f;
  std::int64_t sampleCount = 0;  ///< complete 4-byte samples after byte 107
};

WorkbenchBinaryHeader ReadWorkbenchBinaryHeader(const std::string& path);

/// Header keys the workbench recognises at the start of a line (ignoring case).
enum class TextKey { Remark, FunctionX, Type, Freq, StartTime };

/// One key between "[Init]" and "[Data]", in the order of its first line, with the value of
/// its last.
struct TextHeaderLine {
  TextKey key;
  std::string rest;  ///< the text after "Key=", blanks trimmed, UTF-8
};

/// A text header as the workbench reads it. Lines end at LF, CR LF or a lone CR.
struct WorkbenchTextHeader {
  IoResult open;  ///< failure when the file could not be opened (message has the path)
  std::int64_t fileSize = 0;
  bool sawInit = false;               ///< a whole line "[Init]" was found
  bool sawData = false;               ///< a whole line "[Data]" followed it
  std::vector<TextHeaderLine> lines;  ///< keys after "[Init]", up to "[Data]" or the end
  std::int64_t remainingLines = 0;    ///< lines after "[Data]", empty ones included, over-long not
};

WorkbenchTextHeader ReadWorkbenchTextHeader(const std::string& path);

/// An external input's file during a run: opened and positioned at the first sample (binary:
/// byte 107; text: the line after "[Data]", or the end). Each step takes the next sample; at the
/// end of the file there is none and the caller holds its last value. Reads are buffered; a file
/// that grows meanwhile yields its new samples.
class InputSampleReader {
 public:
  InputSampleReader() = default;
  ~InputSampleReader();
  InputSampleReader(const InputSampleReader&) = delete;
  InputSampleReader& operator=(const InputSampleReader&) = delete;
  InputSampleReader(InputSampleReader&& other) noexcept;
  InputSampleReader& operator=(InputSampleReader&& other) noexcept;

  /// Opens and positions the file; the failure message names the path.
  IoResult Open(const std::string& path, Layout layout);

  /// The next sample: a whole 4-byte single (a cut-off last sample gives none), or
  /// ParseNumber of the next text line (over-long lines passed over). None at the end of the
  /// file. A text number beyond the double range gives an infinity and sets beyondRange().
  std::optional<double> Next();
  /// True when the last sample's text was a number beyond the double range.
  bool beyondRange() const { return beyondRange_; }

  void Close();
  bool is_open() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  Layout layout_ = Layout::Binary;
  bool beyondRange_ = false;
  ByteSource source_{-1, 1 << 16};
};

}  // namespace signalfile
