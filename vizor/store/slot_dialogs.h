#pragma once
// What opening a signal asks of the window: the file to open, the legend update, the rescale
// question. The window answers with its dialogs; tests and vizor-render script the answers.

#include <optional>
#include <string>

namespace vizor {

/// The open-file dialog's settings.
/// The file types are named in Russian, as the dialog around them is.
inline constexpr const char* kOpenFilter =
    "Файлы данных|*.dbn; *.dxt|Текстовые файлы данных|*.dxt|Двоичные файлы данных|*.dbn|"
    "Все файлы|*.*";
inline constexpr const char* kOpenDefaultExtension = "dxt";

/// The rescale prompt TForm4.
inline constexpr const char* kRescaleCaption = "Переустановка масштаба";
inline constexpr const char* kRescaleText =
    "Вновь открытая функция может оказаться вне поля. Для того, чтобы этого избежать можно "
    "установить масштаб и размеры поля видимости по новой функции. Сделать это?";
inline constexpr const char* kRescaleYes = "&Да";
inline constexpr const char* kRescaleNo = "&Нет";

class SlotDialogs {
 public:
  virtual ~SlotDialogs() = default;
  /// The open-file dialog (kOpenFilter, kOpenDefaultExtension); nothing when cancelled.
  virtual std::optional<std::string> ChooseSignalFile() = 0;
  /// The signal in `slot` has been loaded: the window shows `legendText` in the slot's legend
  /// row (colour SlotColour(slot)) and gives its button the "loaded" glyph.
  virtual void SlotLoaded(int slot, const std::string& legendText) = 0;
  /// The rescale prompt; true for "&Да".
  virtual bool AskRescale() = 0;
};

}  // namespace vizor
