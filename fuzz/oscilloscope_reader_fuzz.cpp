// Feeds arbitrary bytes to the oscilloscope's loader, as a binary and as a text signal file, and
// checks that it never delivers more samples than the file can hold; then opens the same files
// the way the window does, into the store's slots with their sample cap, and fits to each.

#include <cfloat>
#include <charconv>
#include <cstdlib>

#include "fuzz/fuzz_input_file.h"
#include "signal/cp1251.h"
#include "signal/oscilloscope_reader.h"
#include "vizor/store/tfield.h"

namespace {

struct CheckingSink : signalfile::SignalSink {
  int headers = 0;
  bool twoVariable = false;
  std::int64_t samples = 0;
  std::int64_t lastRead = 0;

  void Header(const signalfile::OscilloscopeHeader& header) override {
    ++headers;
    twoVariable = header.TwoVariable;
    for (const std::string* text : {&header.Remark, &header.FunctionX, &header.FunctionY}) {
      if (signalfile::CharCount(*text) > 128) std::abort();
    }
  }
  bool Sample(float x, float y) override {
    if (headers != 1) std::abort();
    (void)x;
    (void)y;
    ++samples;
    return true;
  }
  void ReadError(const std::string& message) override {
    if (message.empty()) std::abort();
  }
  void Progress(std::int64_t read, std::int64_t size) override {
    if (read < lastRead || size < 0) std::abort();
    lastRead = read;
  }
};

std::int64_t CountLines(const std::uint8_t* data, std::size_t size) {
  std::int64_t lines = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' || data[i] == '\r') ++lines;
  }
  return lines + 1;
}

// What the real-number reader accepts is exactly what from_chars reads whole, to the same value.
void CheckRealNumber(std::string_view text) {
  float value = 0.0f;
  if (!signalfile::ParseOscilloscopeReal(text, value)) return;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  double reference = 0.0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data() + i, last, reference);
  if (end != last) std::abort();
  if (error == std::errc::result_out_of_range) return;
  float expected = reference > FLT_MAX ? FLT_MAX : static_cast<float>(reference);
  if (negative) expected = -expected;
  if (value != expected) std::abort();
}

struct CheckingErrors : vizor::ErrorDialog {
  int shown = 0;
  void ShowError(const std::string& message) override {
    if (message.empty()) std::abort();
    ++shown;
  }
};

struct CheckingProgress : vizor::ProgressSink {
  void SetProgress(int percent) override {
    if (percent < 0 || percent > 100) std::abort();
  }
};

// The window's open of `path` into the first free slot, then the slot menu's fit.
void OpenAndFit(vizor::TField& field, CheckingErrors& errors, const std::string& path) {
  CheckingProgress progress;
  const int slot = field.LoadIntoSlot(0, path, &progress);
  if (slot == 0) std::abort();  // a regular file always loads
  const vizor::TFunction& function = *field.Function(slot);
  if (function.Count() < 0 || function.Count() > vizor::kMaxSamples) std::abort();
  const int before = errors.shown;
  if (!field.FitToFunction(slot) && errors.shown != before + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string binary = fuzzsupport::ScratchPath("signal.dbn");
  static const std::string text = fuzzsupport::ScratchPath("signal.dxt");
  const auto bytes = static_cast<std::int64_t>(size);
  CheckRealNumber(std::string_view(reinterpret_cast<const char*>(data), size));

  fuzzsupport::WriteScratch(binary, data, size);
  CheckingSink binarySink;
  if (!signalfile::LoadSignalFile(binary, binarySink) || binarySink.headers != 1) std::abort();
  const std::int64_t body = bytes >= 105 ? bytes - 105 : 0;
  if (binarySink.samples > body / (binarySink.twoVariable ? 8 : 4)) std::abort();

  fuzzsupport::WriteScratch(text, data, size);
  CheckingSink textSink;
  if (!signalfile::LoadSignalFile(text, textSink) || textSink.headers != 1) std::abort();
  if (textSink.samples > CountLines(data, size)) std::abort();
  if (textSink.lastRead > bytes + 2 * CountLines(data, size)) std::abort();

  CheckingErrors errors;
  vizor::TField field(errors);
  OpenAndFit(field, errors, binary);
  OpenAndFit(field, errors, text);
  return 0;
}
