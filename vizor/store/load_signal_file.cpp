#include "vizor/store/load_signal_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "signal/oscilloscope_reader.h"

namespace vizor {
namespace {

// Stores what the reader delivers straight into the signal's blocks and turns the reader's byte
// counts into the bar's percentages.
class FunctionSink : public signalfile::SignalSink {
 public:
  FunctionSink(TFunction& function, ProgressSink* progress, ErrorDialog& errors)
      : function_(function), progress_(progress), errors_(errors) {}

  void Header(const signalfile::OscilloscopeHeader& header) override {
    function_.Remark = header.Remark;
    function_.FunctionX = header.FunctionX;
    function_.FunctionY = header.FunctionY;
    function_.Freq = header.Freq;
    function_.TwoVariable = header.TwoVariable;
    function_.StartTime = header.StartTime;
  }

  bool Sample(float x, float y) override {
    if (function_.Append(x, y)) return true;
    full_ = true;
    return false;
  }

  std::size_t Samples(const float* xy, std::size_t n) override {
    const std::int32_t stored = function_.AppendMany(xy, static_cast<std::int32_t>(n));
    if (static_cast<std::size_t>(stored) == n) return n;
    full_ = true;
    return static_cast<std::size_t>(stored);
  }

  void ReadError(const std::string& message) override { errors_.ShowError(message); }

  void Progress(std::int64_t bytesRead, std::int64_t fileSize) override {
    // Percentage = bytes read / (size div 100); it is shown when it exceeds the last one shown
    // by more than 4, i.e. once the bytes reach (shown + 5) x step. A file under 100 bytes has
    // a step of 0 and shows no steps, only the final 0.
    if (progress_ == nullptr || bytesRead < nextBytes_) return;
    if (step_ < 0) {
      step_ = fileSize / 100;
      if (step_ == 0) {
        nextBytes_ = std::numeric_limits<std::int64_t>::max();
        return;
      }
      nextBytes_ = 5 * step_;
      if (bytesRead < nextBytes_) return;
    }
    const std::int64_t percent = bytesRead / step_;
    shown_ = percent;
    nextBytes_ = (shown_ + 5) * step_;
    progress_->SetProgress(static_cast<int>(std::min<std::int64_t>(percent, 100)));
  }

  std::int64_t ProgressFrom() const override {
    return progress_ == nullptr ? std::numeric_limits<std::int64_t>::max() : nextBytes_;
  }

  bool full() const { return full_; }

 private:
  TFunction& function_;
  ProgressSink* progress_;
  ErrorDialog& errors_;
  std::int64_t shown_ = 0;      ///< the percentage shown last
  std::int64_t step_ = -1;      ///< file size div 100, once known
  std::int64_t nextBytes_ = 0;  ///< bytes read from which the next percentage is shown
  bool full_ = false;
};

}  // namespace

std::string TooManySamplesMessage(const std::string& path) {
  return "Файл " + path +
         " содержит больше 1048576 отсчётов. Загружены только первые 1048576 "
         "отсчётов, остальные не загружены";
}

bool LoadSignalFile(TFunction& function, const std::string& path, ProgressSink* progress,
                    ErrorDialog& errors) {
  FunctionSink sink(function, progress, errors);
  const signalfile::IoResult result = signalfile::LoadSignalFile(path, sink);
  const bool text = !signalfile::IsOscilloscopeBinary(path);
  if (text && progress != nullptr) progress->SetProgress(0);
  if (!result) {
    errors.ShowError(result.message);
    return false;
  }
  if (sink.full()) errors.ShowError(TooManySamplesMessage(path));
  return true;
}

}  // namespace vizor
