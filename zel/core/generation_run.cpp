#include "zel/core/generation_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "signal/number_text.h"
#include "signal/out_of_memory.h"
#include "signal/signal_writer.h"
#include "zel/core/formula_program.h"

namespace zel {
namespace {

// Whole number nearest to `value`, halves to even (the default rounding mode), clamped to int.
int RoundToInt(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

int ClampToInt(std::int64_t value) {
  return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(value);
}

RunResult Refuse(GenerationObserver& observer, const std::string& message, FocusBox focus) {
  observer.ShowMessage(message);
  return RunResult{RunOutcome::Refused, focus, 0};
}

}  // namespace

std::string InField(const char* message, const char* field) {
  return std::string(message) + " в поле \"" + field + "\"";
}

FieldNumber ReadTimeField(std::string_view text, const char* field) {
  FieldNumber read;
  const bool digitFirst =
      !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.' || text[0] == ',');
  double value = 0.0;
  const signalfile::TypedNumber typed =
      digitFirst ? signalfile::ReadTypedNumber(text, value) : signalfile::TypedNumber::NotANumber;
  if (typed == signalfile::TypedNumber::NotANumber) {
    read.message = InField(kNeedNumber, field);
  } else if (typed == signalfile::TypedNumber::BeyondRange ||
             !(std::fabs(value) <= std::numeric_limits<float>::max())) {
    read.message = std::string("Число в поле \"") + field + "\" " + kBeyondSingleRange;
  } else {
    read.ok = true;
    read.value = value;
  }
  return read;
}

FieldNumber ReadFrequencyField(std::string_view text) {
  FieldNumber read;
  double value = 0.0;
  switch (signalfile::ReadTypedNumber(text, value)) {
    case signalfile::TypedNumber::Number:
      read.ok = true;
      read.value = value;
      break;
    case signalfile::TypedNumber::BeyondRange:
      read.ok = true;  // beyond every frequency the header holds: the run's range check says so
      read.value = std::numeric_limits<double>::infinity();
      break;
    case signalfile::TypedNumber::NotANumber:
      read.message = InField(kNeedNumber, kFrequencyField);
      break;
  }
  return read;
}

void ApplyErrorChoice(ErrorChoice choice, ErrorHandlingState& state) {
  switch (choice) {
    case ErrorChoice::Skip:
      state.SkipOne = true;
      state.SkipAll = false;
      break;
    case ErrorChoice::SkipAll:
      state.SkipOne = true;
      state.SkipAll = true;
      break;
    case ErrorChoice::Finish:
      state.SkipOne = false;
      state.SkipAll = false;
      break;
    case ErrorChoice::Closed:
      break;
  }
}

namespace {

RunResult Generate(const GenerationParameters& parameters, Translator& translator,
                   ErrorHandlingState& errorState, GenerationObserver& observer) {
  const FieldNumber start = ReadTimeField(parameters.StartText, kStartField);
  if (!start.ok) return Refuse(observer, start.message, FocusBox::Start);
  const FieldNumber end = ReadTimeField(parameters.EndText, kEndField);
  if (!end.ok) return Refuse(observer, end.message, FocusBox::End);
  const float startValue = static_cast<float>(start.value);
  const float endValue = static_cast<float>(end.value);
  if (!(endValue > startValue)) return Refuse(observer, kEndBeforeStart, FocusBox::End);

  // The header holds a whole frequency of 1..32767; anything else has no usable time step.
  const FieldNumber frequency = ReadFrequencyField(parameters.FrequencyText);
  if (!frequency.ok) return Refuse(observer, frequency.message, FocusBox::Frequency);
  const bool frequencyFits = std::fabs(frequency.value) <= 1e6;
  const float freqValue = frequencyFits ? static_cast<float>(frequency.value) : 0.0f;
  const int freq = RoundToInt(freqValue);
  if (!(freqValue > 0.0f) || freq < 1 || freq > 32767)
    return Refuse(observer, kFrequencyRange, FocusBox::Frequency);
  const float dt = 1.0f / freqValue;
  // Once t + dt rounds back to t, t never passes the end time.
  if (endValue + dt == endValue) return Refuse(observer, kStepTooSmall, FocusBox::End);

  const double estimate = (end.value - start.value) * static_cast<double>(freqValue);
  const int estimateCount = std::max(RoundToInt(estimate), -1);
  observer.SetProgressRange(1, estimateCount > std::numeric_limits<int>::max() - 2
                                   ? std::numeric_limits<int>::max()
                                   : estimateCount + 2);
  observer.SetProgressVisible(true);

  signalfile::SignalHeader header;
  header.Remark = parameters.Remark;
  header.FunctionX = parameters.FormulaX;
  header.FunctionY = parameters.TwoVariables ? parameters.FormulaY : std::string();
  header.Freq = freq;
  header.Type = parameters.TwoVariables ? 1 : 0;
  header.StartTime = startValue;

  if (parameters.TwoVariables) {
    // Both formulas are always checked; a syntax table that cannot be read would refuse each of
    // them with the same message, so it is told once.
    if (std::string message = translator.LoadSyntaxTable(); !message.empty()) {
      observer.SetProgressVisible(false);
      observer.ShowMessage(message);
      return RunResult{RunOutcome::Refused, FocusBox::None, 0};
    }
    const bool yAccepted = translator.CheckSyntax(parameters.FormulaY, observer);
    const bool xAccepted = translator.CheckSyntax(parameters.FormulaX, observer);
    if (!yAccepted || !xAccepted) {
      // The bar shown for the run is hidden again; the focus goes to the formula at fault.
      observer.SetProgressVisible(false);
      return RunResult{RunOutcome::Refused, yAccepted ? FocusBox::FormulaX : FocusBox::FormulaY, 0};
    }
  } else if (!translator.CheckSyntax(parameters.FormulaX, observer)) {
    observer.SetProgressVisible(false);
    return RunResult{RunOutcome::Refused, FocusBox::FormulaX, 0};
  }

  if (std::string message = translator.LoadSemanticTable(); !message.empty()) {
    observer.SetProgressVisible(false);
    observer.ShowMessage(message);
    return RunResult{RunOutcome::Refused, FocusBox::None, 0};
  }
  // Everything that refuses the run without evaluating a point comes before the output file is
  // touched, so a refused run leaves an earlier file of that name as it was.
  const FormulaProgram programX(translator, translator.Compile(parameters.FormulaX));
  const std::optional<FormulaProgram> programY =
      parameters.TwoVariables
          ? std::optional<FormulaProgram>(std::in_place, translator,
                                          translator.Compile(parameters.FormulaY))
          : std::nullopt;
  for (const FormulaProgram* program : {&programX, programY ? &*programY : nullptr}) {
    if (program == nullptr) continue;
    if (const char* failure = program->FailureAtEveryPoint()) {
      observer.SetProgressVisible(false);
      observer.ShowMessage(failure);
      return RunResult{RunOutcome::Refused,
                       program == &programX ? FocusBox::FormulaX : FocusBox::FormulaY, 0};
    }
  }

  const std::string& path = parameters.OutFileName;
  const std::string headerBytes = parameters.layout == signalfile::Layout::Binary
                                      ? signalfile::BinaryHeaderBytes(header)
                                      : signalfile::GeneratorTextHeader(header);
  signalfile::SignalWriter file;
  if (signalfile::IoResult created = file.Create(path, parameters.layout, headerBytes); !created) {
    observer.SetProgressVisible(false);
    observer.ShowMessage(created.message);
    return RunResult{RunOutcome::Failed, FocusBox::None, 0};
  }

  std::vector<float> bufX(kBlockSize);
  std::vector<float> bufY(parameters.TwoVariables ? kBlockSize : 0);
  std::int64_t written = 0;

  // Appends the first `count` samples of the block; false once the file has failed, which
  // removes the new file and keeps the earlier one.
  auto appendBlock = [&](int count) {
    observer.SetWritingNotice(true);
    const std::span<const float> x(bufX.data(), static_cast<std::size_t>(count));
    const std::span<const float> y =
        programY ? std::span<const float>(bufY.data(), static_cast<std::size_t>(count))
                 : std::span<const float>();
    const signalfile::IoResult result = file.AppendBlock(x, y);
    observer.SetWritingNotice(false);
    if (!result) {
      file.Abandon();
      observer.SetProgressVisible(false);
      observer.ShowMessage(result.message);
      return false;
    }
    written += count;
    return true;
  };
  // Puts the finished file (the whole run, or the header and the blocks kept by a stop) in place
  // of the target.
  auto finishFile = [&] {
    const signalfile::IoResult closed = file.Close();
    if (!closed) {
      observer.SetProgressVisible(false);
      observer.ShowMessage(closed.message);
    }
    return closed.ok;
  };

  // One sample of one formula; false when the user ends the run at a failed point.
  auto sample = [&](const FormulaProgram& program, float t, float& target) {
    const char* failure = nullptr;
    target = program.Run(t, &failure);
    if (failure == nullptr || errorState.SkipAll) return true;
    ApplyErrorChoice(observer.AskFailedPoint(failure), errorState);
    return errorState.SkipOne || errorState.SkipAll;
  };

  float t = startValue;
  int fill = 1;
  std::int64_t counter = 1;
  while (t <= endValue) {
    if (!sample(programX, t, bufX[static_cast<std::size_t>(fill - 1)]) ||
        (programY && !sample(*programY, t, bufY[static_cast<std::size_t>(fill - 1)]))) {
      observer.SetProgressVisible(false);
      if (!finishFile()) return RunResult{RunOutcome::Failed, FocusBox::None, written};
      return RunResult{RunOutcome::Stopped, FocusBox::None, written};
    }
    const float next = t + dt;
    ++counter;
    if (counter % 50 == 0) observer.SetProgressValue(ClampToInt(counter));
    if (fill == kBlockSize) {
      if (!appendBlock(kBlockSize)) return RunResult{RunOutcome::Failed, FocusBox::None, written};
      fill = 0;
    }
    ++fill;
    if (next == t) {
      // Ruled out before the run except where dt is exactly half a unit of t: keep what has been
      // computed and end instead of repeating the same t for ever.
      observer.SetProgressVisible(false);
      if (!appendBlock(fill - 1) || !finishFile())
        return RunResult{RunOutcome::Failed, FocusBox::None, written};
      observer.ShowMessage(kStepTooSmall);
      return RunResult{RunOutcome::Failed, FocusBox::None, written};
    }
    t = next;
  }
  observer.SetProgressVisible(false);
  if (!appendBlock(fill - 1) || !finishFile())
    return RunResult{RunOutcome::Failed, FocusBox::None, written};
  observer.ShowMessage(kDone);
  return RunResult{RunOutcome::Completed, FocusBox::None, written};
}

}  // namespace

RunResult RunGeneration(const GenerationParameters& parameters, Translator& translator,
                        ErrorHandlingState& errorState, GenerationObserver& observer) {
  try {
    return Generate(parameters, translator, errorState, observer);
  } catch (const std::bad_alloc&) {
    // The samples already appended stay in the file, as when a run is stopped.
    observer.SetWritingNotice(false);
    observer.SetProgressVisible(false);
    observer.ShowMessage(signalfile::kOutOfMemoryRun);
    return RunResult{RunOutcome::Failed, FocusBox::None, 0};
  }
}

}  // namespace zel
