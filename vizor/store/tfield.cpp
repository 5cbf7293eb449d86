/*
 * Keeps the loaded signals in numbered slots and moves the view to fit them. Opening a signal
 * settles the slot, asks for a file, reads it into a separate TFunction and only then puts it into
 * the slot, so a failed read leaves the slots as they were. functions_ and sources_ share the slot
 * number as index and have to change together: one holds the signal, the other the path and stamp
 * it came from. Reloading replaces a signal in place, and closing clears both entries. Refusals
 * are reported through the ErrorDialog.
 */
#include "vizor/store/tfield.h"

#include <cmath>
#include <new>

#include "signal/cp1251.h"
#include "signal/out_of_memory.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/viewport/format_fixed.h"

namespace vizor {

std::uint32_t SlotColour(int slot) {
  static constexpr std::uint32_t kColours[kSlotCount] = {
      0x800000,  // clMaroon
      0x008000,  // clGreen
      0x000080,  // clNavy
      0x800080,  // clPurple
      0xFF0000,  // clRed
      0xFFFF00,  // clYellow
      0x0000FF,  // clBlue
      0xFF00FF,  // clFuchsia
  };
  // A number outside the slots yields 0, which is black, instead of reading past the table.
  if (slot < 1 || slot > kSlotCount) return 0;
  return kColours[slot - 1];
}

std::string LegendText(const TFunction& function, const std::string& path) {
  // A remark of one character counts as no remark: with "-" as the remark and "sin(t)" as the
  // formula, the legend shows "sin(t)".
  if (signalfile::CharCount(function.Remark) > 1) return function.Remark;
  if (signalfile::CharCount(function.FunctionX) > 1) return function.FunctionX;
  return path;
}

SignalInfoTexts SignalInfo(const TFunction& function, char decimalSeparator) {
  // FormatFixed writes one "." before the decimals.
  auto fixed = [decimalSeparator](int decimals, double value) {
    std::string text = FormatFixed(1, decimals, value);
    // The frequency is formatted with no decimals, so there may be no point to replace.
    if (const std::size_t point = text.find('.'); point != std::string::npos)
      text[point] = decimalSeparator;
    return text;
  };
  SignalInfoTexts info;
  info.FunctionX = function.FunctionX;
  info.Remark = function.Remark;
  info.Freq = fixed(0, function.Freq);
  info.Kind = function.TwoVariable ? "функция вида f(x,y)" : "функция вида x(t)";
  info.StartTime = fixed(3, function.StartTime) + " (в секундах)";
  // Freq 0 spaces the samples as at 1 Hz, so the duration is then the sample count in seconds.
  const double freq = function.Freq == 0 ? 1.0 : function.Freq;
  // 1500 samples at 1000 Hz give 1.50000; with Freq 0 the same samples give 1500.00000.
  info.Duration = fixed(5, function.Count() / freq) + " (в секундах)";
  info.Color = function.Color;
  return info;
}

void WidenForFit(double& low, double& high, int pixels) {
  // Expects low <= high. A constant 50 becomes 45 ... 55, a constant -20 becomes -22 ... -18, and
  // 0 becomes -1 ... 1.
  if (low == high) {
    const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
    low -= half;
    high += half;
  }
  // A hair above the smallest span, so that the scale derived from it stays within the limit.
  const double least = pixels / kMaxScale * (1.0 + 1e-9);
  // Tested after the step above as well, since ten percent of a tiny constant can still be
  // narrower than the largest scale allows.
  if (high - low < least) {
    // Halving before adding keeps the sum of two huge bounds from overflowing.
    const double middle = low / 2 + high / 2;
    low = middle - least / 2;
    high = middle + least / 2;
  }
}

// Members are initialised in the order they are declared, and both axes are built from Position's
// plot rectangle, so Position must stay declared ahead of them.
TField::TField(ErrorDialog& errors)
    : Position(&errors),
      ValueAxis(MakeValueAxis(Position.PlotRect())),
      TimeAxis(MakeTimeAxis(Position.PlotRect())),
      errors_(errors) {}

bool TField::Loaded(int slot) const { return Function(slot) != nullptr; }

const TFunction* TField::Function(int slot) const {
  // The range check comes before the indexing, so Loaded, which relies on this method, can be
  // asked about any number.
  if (slot < 1 || slot > kSlotCount) return nullptr;
  return functions_[slot].get();
}

int TField::FirstFreeSlot() const {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (!Loaded(slot)) return slot;
  }
  return 0;
}

bool TField::OpenSignal(int slot, SlotDialogs& dialogs, ProgressSink* progress) {
  // When everything is loaded FirstFreeSlot returns 0, which the range check below turns into the
  // "no free slot" message. This happens before the file dialog, so nobody picks a file that has
  // nowhere to go.
  if (slot == 0) slot = FirstFreeSlot();
  if (slot < 1 || slot > kSlotCount) {
    errors_.ShowError(kNoFreeSlot);
    return false;
  }
  if (Loaded(slot)) return false;  // a loaded slot is not reloaded; the menu offers no such thing
  const std::optional<std::string> path = dialogs.ChooseSignalFile();
  if (!path) return false;
  if (LoadIntoSlot(slot, *path, progress) == 0) return false;
  dialogs.SlotLoaded(slot, LegendText(*functions_[slot], *path));
  // The result of the fit is ignored: the signal is loaded either way, and the caller has to
  // redraw.
  if (dialogs.AskRescale()) FitToFunction(slot);
  return true;
}

int TField::LoadIntoSlot(int slot, const std::string& path, ProgressSink* progress) {
  if (slot == 0) slot = FirstFreeSlot();
  if (slot < 1 || slot > kSlotCount) {
    errors_.ShowError(kNoFreeSlot);
    return 0;
  }
  if (Loaded(slot)) return 0;
  signalfile::platform::FileStamp stamp;
  std::unique_ptr<TFunction> function = Read(path, errors_, progress, stamp);
  if (function == nullptr) return 0;
  AdoptFunction(slot, std::move(function));
  // Must follow AdoptFunction, which resets the slot's source and would wipe the path and stamp.
  sources_[slot] = Source{path, stamp};
  return slot;
}

std::unique_ptr<TFunction> TField::Read(const std::string& path, ErrorDialog& errors,
                                        ProgressSink* progress,
                                        signalfile::platform::FileStamp& stamp) {
  // Taken before reading. A stamp taken afterwards could describe contents newer than the ones
  // read, and the change would go unnoticed.
  stamp = signalfile::platform::Stamp(path);
  try {
    auto function = std::make_unique<TFunction>();
    if (!LoadSignalFile(*function, path, progress, errors)) return nullptr;
    return function;
  } catch (const std::bad_alloc&) {
    // What was read so far goes with the new signal; the slots stay as they were.
    if (progress != nullptr) progress->SetProgress(0);
    errors.ShowError(signalfile::kOutOfMemoryLoading + path);
    return nullptr;
  }
}

bool TField::AdoptFunction(int slot, std::unique_ptr<TFunction> function) {
  // On refusal nothing is shown, and the signal passed in is destroyed, because this method
  // already owns it.
  if (slot < 1 || slot > kSlotCount || Loaded(slot) || function == nullptr) return false;
  function->Color = SlotColour(slot);
  functions_[slot] = std::move(function);
  sources_[slot] = Source{};
  return true;
}

const std::string& TField::SourcePath(int slot) const {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const std::string none;
  return Loaded(slot) ? sources_[slot].path : none;
}

const signalfile::platform::FileStamp& TField::SourceStamp(int slot) const {
  static const signalfile::platform::FileStamp none;
  return Loaded(slot) ? sources_[slot].stamp : none;
}

namespace {

// Passes every message on and tells whether one of them says the file is damaged (a file too
// long for one signal is not: its first samples are what the open shows as well).
class DamageSeen : public ErrorDialog {
 public:
  DamageSeen(ErrorDialog& errors, std::string tooLong)
      : errors_(errors), tooLong_(std::move(tooLong)) {}
  void ShowError(const std::string& message) override {
    // The exact text is compared, so tooLong_ has to be built from the same path that the read is
    // given. Any other message marks the file as damaged.
    if (message != tooLong_) damaged = true;
    errors_.ShowError(message);
  }
  bool damaged = false;

 private:
  ErrorDialog& errors_;
  std::string tooLong_;
};

}  // namespace

std::string NoSamplesInFileMessage(const std::string& path) {
  return "Файл " + path + " не содержит ни одного отсчёта";
}

bool TField::ReloadSlot(int slot, ErrorDialog& errors, ProgressSink* progress) {
  if (!Loaded(slot) || sources_[slot].path.empty()) return false;
  const std::string& path = sources_[slot].path;
  signalfile::platform::FileStamp stamp;
  DamageSeen seen(errors, TooManySamplesMessage(path));
  std::unique_ptr<TFunction> function = Read(path, seen, progress, stamp);
  // Errors in single samples still let Read return a signal, so a null check alone would accept a
  // damaged file; the flag catches that case.
  if (function == nullptr || seen.damaged) return false;
  // An empty file can be opened into a free slot, but here it must not displace a signal that has
  // samples.
  if (function->Count() == 0) {
    errors.ShowError(NoSamplesInFileMessage(path));
    return false;
  }
  function->Color = SlotColour(slot);
  // AdoptFunction cannot be used, as it refuses a loaded slot. The old signal is destroyed here,
  // so pointers obtained earlier from Function(slot) become invalid.
  functions_[slot] = std::move(function);
  // Only the stamp changes; the path stays. After a failed reload the stamp is still that of the
  // last successful read.
  sources_[slot].stamp = stamp;
  return true;
}

int TField::CloseSignal(int slot) {
  if (slot == 0) {
    // Counts down and stops at the first loaded slot: with 1, 2 and 5 loaded, 0 closes 5.
    for (int k = kSlotCount; k >= 1 && slot == 0; --k) {
      if (Loaded(k)) slot = k;
    }
  }
  if (slot == 0) {
    errors_.ShowError(kNothingToClose);
    return 0;
  }
  if (slot < 1 || slot > kSlotCount) return 0;
  functions_[slot].reset();
  sources_[slot] = Source{};
  return slot;
}

bool TField::FitToFunction(int slot) {
  const TFunction* function = Function(slot);
  if (function == nullptr) {
    errors_.ShowError(kNoSignalToFit);
    return false;
  }
  const SignalBounds bounds = Bounds(*function);
  if (!bounds.valid) {
    // Bounds are invalid both for an empty signal and for one without a finite sample; the count
    // tells which message applies.
    errors_.ShowError(function->Count() == 0 ? kNoSamplesToFit : kNoFiniteSamplesToFit);
    return false;
  }
  double left = bounds.MinX;
  double right = bounds.MaxX;
  double bottom = bounds.MinY;
  double top = bounds.MaxY;
  // The bounds were copied into locals because WidenForFit changes its arguments in place. It
  // takes the lower end first, hence bottom before top, unlike SetWindow.
  WidenForFit(left, right, kPlotWidth);
  WidenForFit(bottom, top, kPlotHeight);
  return Position.SetWindow(left, top, right, bottom);
}

std::vector<std::string> OpenIntoFreeSlots(const TField& field,
                                           const std::vector<std::string>& paths,
                                           const std::function<void(const std::string&)>& open) {
  // The free slot is looked for again before each file, so open must load into this same field.
  // With two slots free and files A, B, C, D where B fails, A and C are loaded and D is returned.
  std::size_t next = 0;
  while (next < paths.size() && field.FirstFreeSlot() != 0) open(paths[next++]);
  return {paths.begin() + static_cast<std::ptrdiff_t>(next), paths.end()};
}

}  // namespace vizor
