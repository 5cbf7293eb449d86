#pragma once
// Every modal interaction of the oscilloscope window: the error dialog, the open-file dialog, the
// rescale prompt, the information dialog, the slot menu, the picture's save dialog, the print
// preview, and the start of the generator. QtWindowDialogs shows the real dialogs; window tests
// script them.

#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "vizor/store/tfield.h"
#include "vizor/viewport/error_dialog.h"

class QMenu;
class QPrinter;

namespace vizor {

/// The picture's save dialog: its title and filter.
inline constexpr const char* kSavePictureTitle = "Сохранение изображения";
inline constexpr const char* kSavePictureFilter =
    "Изображения PNG (*.png)|*.png|Рисунки SVG (*.svg)|*.svg|Документы PDF (*.pdf)|*.pdf";

class WindowDialogs : public ErrorDialog {
 public:
  /// The open-file dialog; nothing when cancelled.
  virtual std::optional<std::string> ChooseSignalFile() = 0;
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
};

}  // namespace vizor
