#pragma once
// The main window's actions, menus and toolbars, built from the command table (`kCommands`,
// `kMenus`), and their enabling: by the scheme's counters (UpdateBlockCommands ...), by the edit
// history, by the companion programs found, and by the calculation mode. Every menu item and
// button runs the window's handler with its command number.
//
// Object names: the menus by kMenus (mnuFile, mnuEditor with its entry mnuEditorItem, ...), the
// menu items by kCommands (mnuNewScheme, ...), the buttons "tbrMode" or "tbrCall" followed by
// their index, and the separators of a toolbar by the index they stand at.

#include <QObject>
#include <functional>
#include <vector>

#include "orbalis/core/scheme.h"
#include "orbalis/editor/commands.h"
#include "orbalis/panels/tools.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace orbalis {

class WindowActions : public QObject {
  Q_OBJECT

 public:
  /// Creates the menu item and the button of every command as children of `window`; each runs
  /// `handler` with its command number.
  WindowActions(QMainWindow& window, std::function<void(int)> handler);

  /// Fills the window's menu bar with the menus of kMenus and their items.
  void CreateMenus();
  /// A toolbar child of `parent` with the buttons of `toolbar` in the order of their index; an
  /// index without a button is a separator.
  QToolBar* CreateToolbar(Toolbar toolbar, const char* name, QWidget* parent);

  /// Button `index` (1..20) of `tbrMode`; null for a separator.
  QAction* ModeButton(int index) const;
  /// The menu item of command `number`; null when it has none.
  QAction* MenuItem(int number) const;

  /// The enabling rules of Enabling by the scheme's counters.
  void UpdateBlockCommands(const Scheme& scheme);
  void UpdateLineCommands(const Scheme& scheme);
  void UpdateWatchCommands(const Scheme& scheme);
  /// "Отменить" and "Повторить" by the history; both stay off in the calculation mode.
  void UpdateHistoryCommands(bool canUndo, bool canRedo);
  /// The start commands by the programs found (CheckTbrCall, StartTool).
  void ShowTools(const ToolAvailability& found);

  /// Switches off what InCalculation says, and the menus marked so.
  void EnterCalculationMode();
  /// Everything the calculation mode switched off on again and button 18 released; the caller
  /// then updates the counters' commands and the history's.
  void LeaveCalculationMode();

  /// While a run computes away from the window's thread: every command that edits, saves or
  /// switches the mode off, "Остановить" on; afterwards everything as it was.
  void SetBusy(bool busy);

  /// Step 3 of DoCommand: mode button `c` pressed and every other mode button released; any c
  /// that is no mode button releases them all. Button 18 is not touched.
  void PressModeButton(int c);
  /// Releases the button of command `c`, when it has one.
  void ReleaseModeButton(int c);

 private:
  struct Entry {
    const CommandInfo* info = nullptr;
    QAction* menuItem = nullptr;
    QAction* button = nullptr;
  };
  /// Menu item and button of every command with the rule `enabling`, on or off; in the
  /// calculation mode what it switched off stays off.
  void Enable(Enabling enabling, bool on);
  const Entry* Find(int number) const;

  QMainWindow& window_;
  std::function<void(int)> handler_;
  std::vector<Entry> entries_;
  std::vector<QMenu*> menusOffInCalculation_;
  std::vector<QAction*> offWhileBusy_;  ///< what SetBusy switched off
  bool calculation_ = false;
};

}  // namespace orbalis
