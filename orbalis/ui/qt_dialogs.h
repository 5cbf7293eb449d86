#pragma once
// The workbench's Dialogs on screen: modal message boxes with the given caption, icon and buttons,
// and the standard open and save file dialogs. The main window is disabled while one is open.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "orbalis/core/dialogs.h"

namespace orbalis {

class QtDialogs : public Dialogs {
 public:
  /// `window` is disabled while a box or dialog is open and is the boxes' parent.
  explicit QtDialogs(QWidget* window = nullptr) : window_(window) {}
  void SetWindow(QWidget* window) { window_ = window; }

  MessageAnswer ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                            MessageButtons buttons) override;
  std::string OpenFile(const FileDialogRequest& request) override;
  std::string SaveFile(const FileDialogRequest& request) override;

 private:
  std::string RunFileDialog(const FileDialogRequest& request, bool save);

  QPointer<QWidget> window_;
};

/// Disables a window for as long as it lives (a modal dialog is open), and enables it again.
class DisabledWhileModal {
 public:
  explicit DisabledWhileModal(QWidget* window);
  ~DisabledWhileModal();
  DisabledWhileModal(const DisabledWhileModal&) = delete;
  DisabledWhileModal& operator=(const DisabledWhileModal&) = delete;

 private:
  QPointer<QWidget> window_;
  bool wasEnabled_ = false;
};

}  // namespace orbalis
