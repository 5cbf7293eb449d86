#pragma once
// Every modal interaction of the oscilloscope window: the error dialog, the open-file dialog, the
// rescale prompt, the information dialog, the slot menu, the picture's save dialog, the print
// preview and the start of the generator; the measures' choice of two slots, the save dialog of a
// slot's signal, plain notices and the About box. QtWindowDialogs shows the real dialogs; window
// tests script them.

#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vizor/store/tfield.h"
#include "vizor/viewport/error_dialog.h"

class QMenu;
class QPrinter;

namespace vizor {

/// The picture's save dialog: its title and filter.
inline constexpr const char* kSavePictureTitle = "Сохранение изображения";
inline constexpr const char* kSavePictureFilter =
    "Изображения PNG (*.png)|*.png|Рисунки SVG (*.svg)|*.svg|Документы PDF (*.pdf)|*.pdf";

/// The save dialog of a slot's signal: its title and filter.
inline constexpr const char* kSaveSignalTitle = "Сохранение функции";
inline constexpr const char* kSaveSignalFilter =
    "Двоичные файлы данных (*.dbn)|*.dbn|Текстовые файлы данных (*.dxt)|*.dxt|"
    "Таблицы CSV (*.csv)|*.csv";

/// The question of the sum, the difference and the phase plane: which two loaded slots.
struct SlotPairQuestion {
  std::string Caption;  ///< "Суммирование", "Вычитание", "Фазовая плоскость"
  std::string LabelA;  ///< what the first slot is, e.g. "Первая функция (A):"
  std::string LabelB;
  std::vector<std::pair<int, std::string>> Slots;  ///< the loaded slots and their names
  int DefaultA = 0;
  int DefaultB = 0;
  int ResultSlot = 0;  ///< the free slot that takes the result
};
struct SlotPair {
  int A = 0;
  int B = 0;
};

class WindowDialogs : public ErrorDialog {
 public:
  /// The open-file dialog; nothing when cancelled.
  virtual std::optional<std::string> ChooseSignalFile() = 0;
  /// The same dialog taking several files at once (the main menu's "&Открыть"); none when
  /// cancelled.
  virtual std::vector<std::string> ChooseSignalFiles() = 0;
  /// The rescale prompt TForm4; true for "&Да".
  virtual bool AskRescale() = 0;
  /// The information dialog TForm5 with the texts of one signal.
  virtual void ShowSignalInfo(const SignalInfoTexts& info) = 0;
  /// Opens the slot menu with its right edge at the screen point `at`; the chosen item has been
  /// triggered when this returns.
  virtual void PopUpMenu(QMenu& menu, const QPoint& at) = 0;
  /// The save dialog for the picture (kSavePictureTitle, PNG files); nothing when cancelled.
  virtual std::optional<std::string> ChoosePictureFile() = 0;
  /// Starts `program` as a process of its own in `folder`, not waiting for it; false when it
  /// could not be started.
  virtual bool StartProgram(const std::string& program, const std::string& folder) = 0;
  /// The print preview: `paint` draws the page on the printer whenever the preview or the print
  /// needs it; returns when the preview is closed.
  virtual void PrintPicture(const std::function<void(QPrinter&)>& paint) = 0;
  /// The measures' dialog of two slots; nothing when cancelled.
  virtual std::optional<SlotPair> ChooseSlotPair(const SlotPairQuestion& question) = 0;
  /// The save dialog of a slot's signal (kSaveSignalTitle, kSaveSignalFilter), proposing
  /// `proposedName`; nothing when cancelled.
  virtual std::optional<std::string> ChooseSignalSaveFile(const std::string& proposedName) = 0;
  /// An ordinary refusal or failure told in a plain message box, not in the error dialog that
  /// asks to report a fault.
  virtual void ShowNotice(const std::string& message) = 0;
  /// The About box "О программе".
  virtual void ShowAbout() = 0;
};

}  // namespace vizor
