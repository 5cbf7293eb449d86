#pragma once
// The oscilloscope's signal store: the viewport, the two axes and the eight slots, each free or
// holding a loaded signal, with opening, closing, fitting and the information dialog's texts.
// Slots are numbered 1 ... 8; 0 means "choose one".

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "signal/platform_file.h"
#include "vizor/store/progress_sink.h"
#include "vizor/store/slot_dialogs.h"
#include "vizor/store/tfunction.h"
#include "vizor/viewport/axis.h"
#include "vizor/viewport/error_dialog.h"
#include "vizor/viewport/viewport.h"

namespace vizor {

inline constexpr int kSlotCount = 8;

/// Said of a file read again that holds no sample.
std::string NoSamplesInFileMessage(const std::string& path);

inline constexpr const char* kNoFreeSlot = "Нет свободных мест для загружаемой функции";
inline constexpr const char* kNothingToClose = "Не могу удалить функцию";
inline constexpr const char* kNoSignalToFit =
    "В этой ячейке нет функции: подобрать масштаб невозможно";
inline constexpr const char* kNoSamplesToFit =
    "Функция не содержит ни одного отсчёта: подобрать по ней масштаб невозможно";
inline constexpr const char* kNoFiniteSamplesToFit =
    "Функция не содержит ни одного конечного отсчёта: подобрать по ней масштаб невозможно";

/// Legend and trace colour of a slot, 0xRRGGBB: maroon, green, navy, purple, red, yellow, blue,
/// fuchsia for slots 1 ... 8.
std::uint32_t SlotColour(int slot);

/// The legend text of a loaded signal: the remark when longer than 1 character, else the X
/// formula when longer than 1 character, else the path it was opened from.
std::string LegendText(const TFunction& function, const std::string& path);

/// The information dialog's field texts, in the dialog's order.
struct SignalInfoTexts {
  std::string FunctionX;    ///< "Функция:"
  std::string Remark;       ///< "Название функции:"
  std::string Freq;         ///< "Частота дискретизации:"
  std::string Kind;         ///< "Тип функции (общий вид):"
  std::string StartTime;    ///< "Начальное время:"
  std::string Duration;     ///< "Продолжительность:"
  std::uint32_t Color = 0;  ///< background of "Цвет функции на графике"
  /// Rows below them, caption and text: the window puts the signal's statistics here.
  std::vector<std::pair<std::string, std::string>> Statistics;
};

inline constexpr const char* kInfoCaption = "Информация о функции";

/// The information dialog's texts for a signal, its numbers with `decimalSeparator` as the point.
/// A signal with Freq 0 has its samples spaced as at 1 Hz, so its duration is Count seconds.
SignalInfoTexts SignalInfo(const TFunction& function, char decimalSeparator = '.');

/// The span [low, high] of one axis made fit to show: a span of zero becomes one around the
/// value (+-1 around 0, else +-10 % of its magnitude), and a span too small for the largest scale
/// over `pixels` is widened about its middle to the smallest that scale allows.
void WidenForFit(double& low, double& high, int pixels);

class TField {
 public:
  /// The viewport with the starting window, both axes, all slots free. Refusals and errors go to
  /// `errors`, which must outlive the store.
  explicit TField(ErrorDialog& errors);

  TPosition Position;
  const TAxis ValueAxis;
  const TAxis TimeAxis;

  bool Loaded(int slot) const;
  /// The signal in a loaded slot; null for a free slot or a number outside 1 ... 8.
  const TFunction* Function(int slot) const;

  /// Lowest free slot, 0 when all eight are loaded.
  int FirstFreeSlot() const;

  /// Opens a file chosen through `dialogs` into `slot` (0: the first free one), reports the
  /// legend text, asks whether to fit the view to it and does so on "&Да". True when a signal
  /// was loaded, so the caller redraws; false when refused, cancelled or the file could not be
  /// opened (the slot stays free).
  bool OpenSignal(int slot, SlotDialogs& dialogs, ProgressSink* progress);
  /// Loads `path` into `slot` (0: the first free one) without asking anything; the slot number
  /// used, or 0 when refused or the file could not be opened.
  int LoadIntoSlot(int slot, const std::string& path, ProgressSink* progress);

  /// Puts an already filled signal into a free `slot` and gives it the slot's colour; false when
  /// the slot is loaded or out of range. It has no file to follow.
  bool AdoptFunction(int slot, std::unique_ptr<TFunction> function);

  /// The file a loaded slot was read from, as it was named; empty for a free slot and for a
  /// signal that came from no file.
  const std::string& SourcePath(int slot) const;
  /// The file's stamp taken just before it was last read (a change during the read shows).
  const signalfile::platform::FileStamp& SourceStamp(int slot) const;
  /// Reads a loaded slot's file again into a new signal that takes the old one's place, with the
  /// slot's colour; the view is left as it is. What the reading says goes to `errors`. False, the
  /// old signal kept, for a slot with no file and when the new file is no better than damaged:
  /// it cannot be read at all, its reading reports an error (kNoSamplesInFile when it holds no
  /// sample), or memory runs out.
  bool ReloadSlot(int slot, ErrorDialog& errors, ProgressSink* progress);

  /// Empties `slot` (0: the highest-numbered loaded one); the caller then clears that slot's
  /// legend and redraws. The slot number, or 0 ("Не могу удалить функцию" shown for 0 when no
  /// slot is loaded; nothing for a number outside 1 ... 8).
  int CloseSignal(int slot);

  /// Sets the viewport to the slot's bounds, a constant signal's widened by WidenForFit. False
  /// when refused: no samples (kNoSamplesToFit), a free slot (kNoSignalToFit), or a span too
  /// large for the smallest scale; the view then stays as it was.
  bool FitToFunction(int slot);

  ErrorDialog& Errors() const { return errors_; }

 private:
  struct Source {
    std::string path;
    signalfile::platform::FileStamp stamp;
  };
  /// A new signal read from `path`, its stamp in `stamp`; null when it could not be read.
  std::unique_ptr<TFunction> Read(const std::string& path, ErrorDialog& errors,
                                  ProgressSink* progress, signalfile::platform::FileStamp& stamp);

  ErrorDialog& errors_;
  std::array<std::unique_ptr<TFunction>, kSlotCount + 1> functions_;  ///< index 0 unused
  std::array<Source, kSlotCount + 1> sources_;
};

/// Opens `paths` in order while `field` has a free slot, `open` opening one (a file that fails
/// takes no slot); returns the paths left over for want of a free slot.
std::vector<std::string> OpenIntoFreeSlots(const TField& field,
                                           const std::vector<std::string>& paths,
                                           const std::function<void(const std::string&)>& open);

}  // namespace vizor
