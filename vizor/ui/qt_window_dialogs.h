#pragma once
// The oscilloscope's real dialogs: TForm3 for errors, the open-file dialog, TForm4 and TForm5,
// the slot menu opened at a screen point, the print preview, the measures' dialog of two slots,
// the save dialog of a slot's signal, notices and the About box. Created once at start-up,
// before the main window.

#include <memory>

#include "vizor/ui/error_message_dialog.h"
#include "vizor/ui/rescale_dialog.h"
#include "vizor/ui/signal_info_dialog.h"
#include "vizor/ui/slot_pair_dialog.h"
#include "vizor/ui/window_dialogs.h"

namespace vizor {

class QtWindowDialogs : public WindowDialogs {
 public:
  QtWindowDialogs();
  ~QtWindowDialogs() override;

  void ShowError(const std::string& message) override;
  std::optional<std::string> ChooseSignalFile() override;
  std::vector<std::string> ChooseSignalFiles() override;
  bool AskRescale() override;
  void ShowSignalInfo(const SignalInfoTexts& info) override;
  void PopUpMenu(QMenu& menu, const QPoint& at) override;
  std::optional<std::string> ChoosePictureFile() override;
  bool StartProgram(const std::string& program, const std::string& folder) override;
  void PrintPicture(const std::function<void(QPrinter&)>& paint) override;
  std::optional<SlotPair> ChooseSlotPair(const SlotPairQuestion& question) override;
  std::optional<std::string> ChooseSignalSaveFile(const std::string& proposedName) override;
  void ShowNotice(const std::string& message) override;
  void ShowAbout() override;

  TForm3& Form3() { return *form3_; }

 private:
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TForm4> form4_;
  std::unique_ptr<TForm5> form5_;
  std::unique_ptr<SlotPairDialog> slotPair_;
  std::string saveFolder_;  ///< where a slot's signal was saved last
};

}  // namespace vizor
