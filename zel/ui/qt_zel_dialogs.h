#pragma once
// The generator's real dialogs: OK message boxes with the generator's title, the standard file
// dialogs, frmFileType and frmMistHandle; the oscilloscope reached through the link.

#include <QString>
#include <memory>

#include "zel/ui/failed_point_dialog.h"
#include "zel/ui/file_type_dialog.h"
#include "zel/ui/zel_dialogs.h"

class QWidget;

namespace zel {

/// The oscilloscope's executable, looked for beside the generator's own.
#ifdef _WIN32
inline constexpr const char* kOscilloscopeFileName = "vizor.exe";
#else
inline constexpr const char* kOscilloscopeFileName = "vizor";
#endif

/// Caption of the generator's message boxes.
inline constexpr const char* kMessageCaption = "Генератор";

class QtZelDialogs : public ZelDialogs {
 public:
  QtZelDialogs();
  ~QtZelDialogs() override;

  void ShowMessage(const std::string& text) override;
  std::optional<std::string> SaveFile(const FileRequest& request) override;
  std::optional<std::string> OpenFile(const FileRequest& request) override;
  bool ChooseFileType() override;
  ErrorChoice AskFailedPoint(const std::string& message) override;
  void ShowInOscilloscope(const std::string& path) override;

 private:
  std::unique_ptr<frmFileType> fileType_;
  std::unique_ptr<frmMistHandle> mistHandle_;
};

}  // namespace zel
