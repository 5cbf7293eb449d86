#pragma once
// The workbench's command table: every menu item and toolbar button by its command number, with
// its object names, caption, tooltip, shortcuts, picture, its place in the menus and toolbars, its
// enabling rule and the mode it enters with that mode's texts. The window's actions, menus and
// toolbars are built from it (`WindowActions`); the editor reads the modes and prompts.
//
// A new item is a row in kCommands (its number in `Command`) and a case in the window's handler:
// MainWindow::DoCommand for a command that ends the current mode first, MainWindow::CarryOut for
// one that leaves it alone.

namespace orbalis {

/// Commands by their number. 1..20 are the buttons of `tbrMode`, numbered by their index there
/// (4, 11, 14, 17 and 19 are separators); the numbers from 21 on have no button there.
enum Command : int {
  CmdNewScheme = 1,
  CmdLoadScheme = 2,
  CmdSaveScheme = 3,
  CmdAddIntegrator = 5,
  CmdAddInvertor = 6,
  CmdAddDeterminator = 7,
  CmdAddLimitator = 8,
  CmdAddInput = 9,
  CmdDeleteBlock = 10,
  CmdAddLine = 12,
  CmdDeleteLine = 13,
  CmdAddWatch = 15,
  CmdDeleteWatch = 16,
  CmdCalculate = 18,
  CmdOptions = 20,
  CmdUndo = 21,
  CmdRedo = 22,
  CmdExit = 23,
  CmdRunZel = 24,
  CmdRunVizor = 25,
  CmdAbout = 26,
  CmdSavePicture = 30,
  CmdPrint = 31,
  CmdStopRun = 40,  ///< "Остановить": a run computing away from the window's thread ends
  CmdRepeatRuns = 41,  ///< "Повторять расчёт при изменениях", a checked item
  CmdManual = 50,  ///< "Руководство": the user manual in the browser
};

/// The number of the last `tbrMode` button.
inline constexpr int kModeButtonCount = 20;

/// The menus, in the order the menu bar shows them; `Bar` stands for the items that are
/// themselves menu-bar entries, at their place among the menus.
enum class Menu { None, File, Editor, Blocks, Lines, Watches, Bar, Calculate, Run, Help };

struct MenuInfo {
  Menu menu;
  const char* name;      ///< object name of the QMenu; null for Bar
  const char* itemName;  ///< object name of its entry in the parent menu, or null
  const char* title;
  Menu parent;            ///< None: on the menu bar
  bool offInCalculation;  ///< the whole menu is switched off in the calculation mode
};

inline constexpr MenuInfo kMenus[] = {
    {Menu::File, "mnuFile", nullptr, "&Файл", Menu::None, false},
    {Menu::Editor, "mnuEditor", "mnuEditorItem", "&Редактор", Menu::None, true},
    {Menu::Blocks, "mnuBlocks", nullptr, "&Блоки", Menu::Editor, false},
    {Menu::Lines, "mnuLines", nullptr, "&Соединения", Menu::Editor, false},
    {Menu::Watches, "mnuWatch", nullptr, "&Метки", Menu::Editor, false},
    {Menu::Calculate, "mnuCalculateMenu", nullptr, "&Вычислить", Menu::None, false},
    {Menu::Run, "mnuRun", nullptr, "&Запустить", Menu::None, false},
    {Menu::Help, "mnuHelp", nullptr, "&Справка", Menu::None, false},
};

/// The toolbar that carries a command's button.
enum class Toolbar { None, Mode, Call };

/// When a command's menu item and button are enabled, outside the calculation mode.
enum class Enabling {
  Always,
  AnyBlock,       ///< BlockCount ≠ 0 (UpdateBlockCommands)
  RoomForBlock,   ///< BlockCount ≠ MaxBlocks (UpdateBlockCommands)
  LineToAdd,      ///< some input slot is free (UpdateLineCommands)
  LineToDelete,   ///< some line exists (UpdateLineCommands)
  WatchToAdd,     ///< some block has no watch (UpdateWatchCommands)
  WatchToDelete,  ///< some watch exists (UpdateWatchCommands)
  ZelFound,       ///< the generator's program is found (CheckTbrCall)
  VizorFound,     ///< the oscilloscope's program is found (CheckTbrCall)
  UndoStep,       ///< the history has a step to undo
  RedoStep,       ///< the history has a step to redo
  Computing,      ///< a run computes away from the window's thread
};

/// What the calculation mode does to a command.
enum class InCalculation {
  Kept,       ///< menu item and button stay as they are
  Off,        ///< menu item and button are switched off
  ButtonOff,  ///< the button is switched off; the menu item stays (its menu is off)
  MenuOff,    ///< the menu item is switched off; the button stays on
};

struct CommandInfo {
  int number;
  const char* menuName;  ///< object name of the menu item; null: no menu item
  const char* menuCaption;
  Menu menu;
  bool separatorBefore;   ///< a separator line stands before the menu item
  const char* shortcuts;  ///< key sequences in portable text, separated by ";"; "" for none
  Toolbar toolbar;
  int button;  ///< index of the button on its toolbar; its object name is
               ///< "tbrMode" or "tbrCall" followed by the index
  const char* tooltip;
  bool check;   ///< a check button, pressed while its mode lasts; without a button, a checked
                ///< menu item
  int picture;  ///< picture of `imlMode`, 1..17; 0 for none
  Enabling enabling;
  InCalculation inCalculation;
  const char* modeText;  ///< status panel 1 in the command's mode; null: no mode
  const char* prompt;    ///< status panel 2 in the command's mode
};

/// Status panel 1 in the editing mode.
inline constexpr char kEditingText[] = "Редактирование";
inline constexpr char kPlacePrompt[] = "Выберите место для нового блока";
/// The second click of the connection modes.
inline constexpr char kLineTargetPrompt[] = "Выберите блок, в который будет входить соединение";
inline constexpr char kLineDeleteTargetPrompt[] = "Выберите блок, в который входит соединение";

/// Every command. Menu items stand in their menu in the order of this table; toolbar buttons by
/// their index.
inline constexpr CommandInfo kCommands[] = {
    // &Файл
    {CmdNewScheme, "mnuNewScheme", "С&оздать новую схему", Menu::File, false, "Ctrl+N",
     Toolbar::Mode, 1, "Создать новую схему", false, 1, Enabling::Always, InCalculation::Off,
     nullptr, ""},
    {CmdLoadScheme, "mnuLoadScheme", "&Загрузить схему из файла", Menu::File, false, "Ctrl+O",
     Toolbar::Mode, 2, "Восстановить схему из файла", false, 2, Enabling::Always,
     InCalculation::Off, nullptr, ""},
    {CmdSaveScheme, "mnuSaveScheme", "&Сохранить схему в файле", Menu::File, false, "Ctrl+S",
     Toolbar::Mode, 3, "Сохранить схему в файле", false, 3, Enabling::Always, InCalculation::Off,
     nullptr, ""},
    {CmdSavePicture, "mnuSavePicture", "Сохранить &рисунок схемы...", Menu::File, true, "",
     Toolbar::None, 0, "", false, 0, Enabling::AnyBlock, InCalculation::Kept, nullptr, ""},
    {CmdPrint, "mnuPrint", "&Печать...", Menu::File, false, "Ctrl+P", Toolbar::None, 0, "", false,
     0, Enabling::AnyBlock, InCalculation::Kept, nullptr, ""},
    {CmdOptions, "mnuOptions", "&Настройка", Menu::File, true, "", Toolbar::Mode, 20, "Настройка",
     false, 15, Enabling::Always, InCalculation::Off, nullptr, ""},
    {CmdExit, "mnuExit", "&Выход", Menu::File, true, "", Toolbar::None, 0, "", false, 0,
     Enabling::Always, InCalculation::Kept, nullptr, ""},
    // &Редактор
    {CmdUndo, "mnuUndo", "Отменить", Menu::Editor, false, "Ctrl+Z", Toolbar::None, 0, "", false, 0,
     Enabling::UndoStep, InCalculation::Off, nullptr, ""},
    {CmdRedo, "mnuRedo", "Повторить", Menu::Editor, false, "Ctrl+Y;Ctrl+Shift+Z", Toolbar::None, 0,
     "", false, 0, Enabling::RedoStep, InCalculation::Off, nullptr, ""},
    // &Блоки
    {CmdAddIntegrator, "mnuAddIntegrator", "Добавить &интегратор", Menu::Blocks, false, "",
     Toolbar::Mode, 5, "Добавить интегратор", true, 4, Enabling::RoomForBlock,
     InCalculation::ButtonOff, "Добавить интегратор", kPlacePrompt},
    {CmdAddInvertor, "mnuAddInvertor", "Добавить и&нвертор", Menu::Blocks, false, "", Toolbar::Mode,
     6, "Добавить инвертор", true, 5, Enabling::RoomForBlock, InCalculation::ButtonOff,
     "Добавить инвертор", kPlacePrompt},
    {CmdAddDeterminator, "mnuAddDeterminator", "Добавить &детерминатор", Menu::Blocks, false, "",
     Toolbar::Mode, 7, "Добавить детерминатор", true, 6, Enabling::RoomForBlock,
     InCalculation::ButtonOff, "Добавить детерминатор", kPlacePrompt},
    {CmdAddLimitator, "mnuAddLimitator", "Добавить &ограничитель", Menu::Blocks, false, "",
     Toolbar::Mode, 8, "Добавить ограничитель", true, 7, Enabling::RoomForBlock,
     InCalculation::ButtonOff, "Добавить ограничитель", kPlacePrompt},
    {CmdAddInput, "mnuAddInput", "Добавить внешний &вход", Menu::Blocks, false, "", Toolbar::Mode,
     9, "Добавить внешний вход", true, 8, Enabling::RoomForBlock, InCalculation::ButtonOff,
     "Добавить внешний вход", kPlacePrompt},
    {CmdDeleteBlock, "mnuDeleteBlock", "&Удалить блок", Menu::Blocks, false, "", Toolbar::Mode, 10,
     "Удалить блок", true, 9, Enabling::AnyBlock, InCalculation::ButtonOff, "Удалить блок",
     "Выберите блок для удаления"},
    // &Соединения
    {CmdAddLine, "mnuAddLine", "&Добавить соединение", Menu::Lines, false, "", Toolbar::Mode, 12,
     "Добавить соединение", true, 10, Enabling::LineToAdd, InCalculation::ButtonOff,
     "Добавить соединение", "Выберите блок, из которого будет выходить соединение"},
    {CmdDeleteLine, "mnuDeleteLine", "&Удалить соединение", Menu::Lines, false, "", Toolbar::Mode,
     13, "Удалить соединение", true, 11, Enabling::LineToDelete, InCalculation::ButtonOff,
     "Удалить соединение", "Выберите блок, из которого выходит соединение"},
    // &Метки
    {CmdAddWatch, "mnuAddWatch", "У&становить метку", Menu::Watches, false, "", Toolbar::Mode, 15,
     "Установить метку", true, 12, Enabling::WatchToAdd, InCalculation::ButtonOff, "Добавить метку",
     "Выберите блок, для которого вы хотите установить метку"},
    {CmdDeleteWatch, "mnuDeleteWatch", "&Удалить метку", Menu::Watches, false, "", Toolbar::Mode,
     16, "Удалить метку", true, 13, Enabling::WatchToDelete, InCalculation::ButtonOff,
     "Удалить метку", "Выберите блок, для которого вы хотите удалить метку"},
    // &Вычислить
    {CmdCalculate, "mnuCalculate", "&Вычислить", Menu::Calculate, false, "", Toolbar::Mode, 18,
     "Вычислить", true, 14, Enabling::AnyBlock, InCalculation::MenuOff, "Вычисление", ""},
    {CmdStopRun, "mnuStopRun", "Остановить", Menu::Calculate, false, "Esc", Toolbar::None, 0, "",
     false, 0, Enabling::Computing, InCalculation::Kept, nullptr, ""},
    {CmdRepeatRuns, "mnuRepeatRuns", "Повторять расчёт при изменениях", Menu::Calculate, true, "",
     Toolbar::None, 0, "", true, 0, Enabling::Always, InCalculation::Kept, nullptr, ""},
    // &Запустить
    {CmdRunZel, "mnuRunZel", "Вызвать \"&Генератор\"", Menu::Run, false, "", Toolbar::Call, 1,
     "Вызвать \"Генератор\"", false, 16, Enabling::ZelFound, InCalculation::Kept, nullptr, ""},
    {CmdRunVizor, "mnuRunVizor", "Вызвать \"&Осциллограф\"", Menu::Run, false, "", Toolbar::Call, 3,
     "Вызвать \"Осциллограф\"", false, 17, Enabling::VizorFound, InCalculation::Kept, nullptr, ""},
    // &Справка
    {CmdManual, "mnuManual", "Руководство", Menu::Help, false, "F1", Toolbar::None, 0, "", false, 0,
     Enabling::Always, InCalculation::Kept, nullptr, ""},
    {CmdAbout, "mnuAbout", "&О программе", Menu::Help, false, "", Toolbar::None, 0, "", false, 0,
     Enabling::Always, InCalculation::Kept, nullptr, ""},
};

/// The row of command `number`; null for a number without one (a separator).
constexpr const CommandInfo* FindCommand(int number) {
  for (const CommandInfo& info : kCommands) {
    if (info.number == number) return &info;
  }
  return nullptr;
}

/// The row of `menu`.
constexpr const MenuInfo* FindMenu(Menu menu) {
  for (const MenuInfo& info : kMenus) {
    if (info.menu == menu) return &info;
  }
  return nullptr;
}

/// The commands of the placement modes, 5..9.
constexpr bool IsPlacement(int c) { return c >= CmdAddIntegrator && c <= CmdAddInput; }
/// The mode buttons that step 3 of DoCommand presses and releases, which are also the commands
/// whose mode a click on the canvas carries out: 5..16 less the separators 11 and 14.
constexpr bool IsModeButton(int c) { return c >= 5 && c <= 16 && c != 11 && c != 14; }

}  // namespace orbalis
