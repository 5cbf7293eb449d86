#pragma once
// Every modal interaction of the oscilloscope window: the error dialog, the open-file dialog, the
// rescale prompt, the information dialog and the slot menu. QtWindowDialogs shows the real
// dialogs; window tests script the answers.

#include <QPoint>
#include <optional>
#include <string>

#include "vizor/store/tfield.h"
#include "vizor/ui/error_dialog.h"

class QMenu;

namespace vizor {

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
};

}  // namespace vizor
