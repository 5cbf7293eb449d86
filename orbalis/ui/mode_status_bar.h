#pragma once
// `sbrMode`, the main window's status bar of two text panels: `sbrModePanel1`, 3200 twips wide,
// names the mode ("Текущий режим работы"); `sbrModePanel2`, the rest of the bar, shows the
// prompt ("Подсказка").

#include <QStatusBar>
#include <string>

class QLabel;

namespace orbalis {

class ModeStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit ModeStatusBar(QWidget* parent = nullptr);

  /// ShowModeText: panel 1 from `workMode` by the command table, "Редактирование" for 0; a mode
  /// the table does not name leaves the panel as it is.
  void ShowModeText(int workMode);
  void SetPrompt(const std::string& text);
  /// The prompt set and painted at once, for work that does not return to the event loop.
  void PaintPrompt(const std::string& text);

 private:
  QLabel* mode_;
  QLabel* prompt_;
};

}  // namespace orbalis
