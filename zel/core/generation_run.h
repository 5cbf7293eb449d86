#pragma once
// The generation run: samples one formula X(t), or X(t) and Y(t), from a start to an end time at a
// chosen frequency and writes them into a signal file, block by block.

#include <cstdint>
#include <string>
#include <string_view>

#include "signal/signal_header.h"
#include "zel/core/translator.h"

namespace zel {

/// Samples held in memory before a block is appended to the file.
inline constexpr int kBlockSize = 16383;

// Messages of the run.
inline constexpr const char* kNeedNumber = "Требуется числовое значение";
/// What a number beyond the range of a field is.
inline constexpr const char* kBeyondSingleRange = "вне диапазона чисел одинарной точности";
inline constexpr const char* kEndBeforeStart = "Конечное время должно быть больше начального";
inline constexpr const char* kFrequencyRange = "Частота дискретизации должна быть от 1 до 32767 Гц";
inline constexpr const char* kStepTooSmall =
    "Шаг по времени слишком мал: время не дойдёт до конечного значения";
inline constexpr const char* kWriting = "Запись в файл....";
inline constexpr const char* kDone = "Done";

// The parameters window's number fields, as messages name them.
inline constexpr const char* kStartField = "Начальное время";
inline constexpr const char* kEndField = "Конечное время";
inline constexpr const char* kFrequencyField = "Частота дискретизации";

/// `message` about the field `field`: "Требуется числовое значение в поле "Начальное время"".
std::string InField(const char* message, const char* field);

/// A number field's text read as the run reads it: the whole text is one number, with "," and
/// "." alike as the decimal separator (signalfile::ReadTypedNumber). A time must also begin with
/// a digit or a separator (no sign, no leading blank) and fit the single range. `message` names
/// the field when the text is refused.
struct FieldNumber {
  bool ok = false;
  double value = 0.0;
  std::string message;
};
FieldNumber ReadTimeField(std::string_view text, const char* field);
/// The frequency: any number (its range is the run's to check); `message` for text that is none.
FieldNumber ReadFrequencyField(std::string_view text);

/// The run's parameters, as the parameters window holds them.
struct GenerationParameters {
  std::string FormulaX = "Cos(t)+Sin(2*t)";
  std::string FormulaY = "2/t";
  bool TwoVariables = false;
  std::string Remark;
  std::string FrequencyText = "100";
  std::string StartText = "0";
  std::string EndText = "1";
  std::string OutFileName;
  signalfile::Layout layout = signalfile::Layout::Binary;  ///< `IsBinary` of the main window
};

/// The error window's answers for a point that cannot be evaluated.
enum class ErrorChoice {
  Skip,     ///< "Пропустить": SkipOne true, SkipAll false
  SkipAll,  ///< "Пропустить все": both true
  Finish,   ///< "Закончить": both false
  Closed,   ///< closed by its frame: both flags stay as they were
};

/// The error window's flags. They live as long as the generator: the window owns one and passes
/// it to every run, so a "Пропустить все" holds for later runs too.
struct ErrorHandlingState {
  bool SkipOne = false;
  bool SkipAll = false;
};

/// Applies an answer of the error window to the flags.
void ApplyErrorChoice(ErrorChoice choice, ErrorHandlingState& state);

/// What a run reports to its window.
class GenerationObserver : public MessageSink {
 public:
  virtual void SetProgressRange(int minimum, int maximum) = 0;
  virtual void SetProgressValue(int value) = 0;
  virtual void SetProgressVisible(bool visible) = 0;
  /// Shows or hides "Запись в файл...." and repaints the window at once.
  virtual void SetWritingNotice(bool visible) = 0;
  /// Shows the error window with the failure message and returns the user's answer.
  virtual ErrorChoice AskFailedPoint(const std::string& message) = 0;
};

/// The box that gets the focus after a refusal.
enum class FocusBox { None, Frequency, Start, End, FormulaX, FormulaY };

enum class RunOutcome {
  Refused,    ///< a parameter or formula was refused; its message has been shown
  Stopped,    ///< "Закончить" in the error window
  Failed,     ///< the output file could not be written; the message named it
  Completed,  ///< every sample written, "Done" shown
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Refused;
  FocusBox focus = FocusBox::None;  ///< for Refused
  std::int64_t samples = 0;         ///< samples (or pairs) written to the file
};

/// One generation run. The tables are read from the translator's folder.
RunResult RunGeneration(const GenerationParameters& parameters, Translator& translator,
                        ErrorHandlingState& errorState, GenerationObserver& observer);

}  // namespace zel
