#include "vizor/store/load_signal_file.h"

#include <algorithm>
#include <cstdint>

#include "signal/oscilloscope_reader.h"

namespace vizor {
namespace {

// Stores what the reader delivers straight into the signal's blocks and turns the reader's byte
// counts into the bar's percentages.
class FunctionSink : public signalfile::SignalSink {
 public:
  FunctionSink(TFunction& function, ProgressBar* progress, ErrorDialog& errors)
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

  void ReadError(const std::string& message) override { errors_.ShowError(message); }

  void Progress(std::int64_t bytesRead, std::int64_t fileSize) override {
    if (progress_ == nullptr) return;
    const std::int64_t step = fileSize / 100;
    if (step == 0) return;  // a file under 100 bytes shows no steps, only the final 0
    const std::int64_t percent = bytesRead / step;
    if (percent - shown_ > 4) {
      shown_ = percent;
      progress_->SetProgress(static_cast<int>(std::min<std::int64_t>(percent, 100)));
    }
  }

  bool full() const { return full_; }

 private:
  TFunction& function_;
  ProgressBar* progress_;
  ErrorDialog& errors_;
  std::int64_t shown_ = 0;
  bool full_ = false;
};

}  // namespace

std::string TooManySamplesMessage(const std::string& path) {
  return "Файл " + path +
         " содержит больше 1048576 отсчётов. Загружены только первые 1048576 "
         "отсчётов, остальные не загружены";
}

bool LoadSignalFile(TFunction& function, const std::string& path, ProgressBar* progress,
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
