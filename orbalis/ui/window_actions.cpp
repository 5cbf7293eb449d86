/*
 * Turns the command table into actions, hangs them in menus and toolbars, and keeps their enabled
 * and checked states. The constructor makes one Entry per command, and the other methods walk that
 * list, so CreateMenus and CreateToolbar only place actions that already exist. A triggered action
 * passes its command number to the handler. Enabled states come from three sources that meet on
 * the same actions: the Update methods and ShowTools through Enable, the calculation mode, and
 * SetBusy, which keeps its own list of what to restore.
 */
#include "orbalis/ui/window_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>

#include "orbalis/ui/mode_pictures.h"

namespace orbalis {
namespace {

// Splits a list such as "Ctrl+Z; Alt+Backspace" at the semicolons and trims the parts, which gives
// two keys here. Empty parts are dropped, so an empty text gives no shortcut.
QList<QKeySequence> Shortcuts(const char* text) {
  QList<QKeySequence> keys;
  for (const QString& part : QString::fromLatin1(text).split(u';', Qt::SkipEmptyParts)) {
    keys << QKeySequence(part.trimmed(), QKeySequence::PortableText);
  }
  return keys;
}

const char* ToolbarPrefix(Toolbar toolbar) {
  return toolbar == Toolbar::Mode ? "tbrMode" : "tbrCall";
}

}  // namespace

WindowActions::WindowActions(QMainWindow& window, std::function<void(int)> handler)
    : QObject(&window), window_(window), handler_(std::move(handler)) {
  for (const CommandInfo& info : kCommands) {
    Entry entry;
    // Points into kCommands, so the table has to outlive this object.
    entry.info = &info;
    const int number = info.number;
    if (info.toolbar != Toolbar::None) {
      auto* button = new QAction(ModePicture(info.picture), QString(), &window_);
      button->setObjectName(
          QStringLiteral("%1%2").arg(QLatin1String(ToolbarPrefix(info.toolbar))).arg(info.button));
      button->setToolTip(QString::fromUtf8(info.tooltip));
      button->setCheckable(info.check);
      connect(button, &QAction::triggered, this, [this, number] { handler_(number); });
      entry.button = button;
    }
    if (info.menuName) {
      auto* item = new QAction(QString::fromUtf8(info.menuCaption), &window_);
      item->setObjectName(QString::fromLatin1(info.menuName));
      item->setShortcuts(Shortcuts(info.shortcuts));
      // A command that also has a toolbar button shows its checked state there, so its menu item
      // stays a plain one.
      item->setCheckable(info.check && info.toolbar == Toolbar::None);
      // setChecked does not emit triggered, so pressing the button from here does not run the
      // handler a second time. CmdCalculate serves as a button index too, so the table must give
      // that command a mode button whose index equals its number.
      connect(item, &QAction::triggered, this, [this, number] {
        handler_(number);
        // The menu item of the calculation mode leaves its button pressed, as a click would.
        if (number == CmdCalculate) ModeButton(CmdCalculate)->setChecked(true);
      });
      entry.menuItem = item;
    }
    entries_.push_back(entry);
  }
}

void WindowActions::CreateMenus() {
  QMenuBar* bar = window_.menuBar();
  std::map<Menu, QMenu*> menus;
  for (const MenuInfo& info : kMenus) {
    // The row for Menu::Bar places single commands straight on the bar, at the point where the row
    // stands among the menus.
    if (info.menu == Menu::Bar) {
      for (const Entry& entry : entries_) {
        if (entry.info->menu == Menu::Bar) bar->addAction(entry.menuItem);
      }
      continue;
    }
    QMenu* menu = nullptr;
    const QString title = QString::fromUtf8(info.title);
    if (info.parent == Menu::None) {
      menu = bar->addMenu(title);
    } else {
      // Submenus follow their parent's own items, after a separator line.
      QMenu* parent = menus[info.parent];
      // Only the first submenu gets a separator: for the second, the last action is already a
      // submenu. The parent's row has to come earlier in kMenus, since that is when its menu is
      // created and filled.
      if (!parent->actions().isEmpty() && !parent->actions().constLast()->menu())
        parent->addSeparator();
      menu = parent->addMenu(title);
    }
    menu->setObjectName(QString::fromLatin1(info.name));
    if (info.itemName) menu->menuAction()->setObjectName(QString::fromLatin1(info.itemName));
    if (info.offInCalculation) menusOffInCalculation_.push_back(menu);
    menus[info.menu] = menu;
    for (const Entry& entry : entries_) {
      if (entry.info->menu != info.menu) continue;
      if (entry.info->separatorBefore) menu->addSeparator();
      menu->addAction(entry.menuItem);
    }
  }
}

QToolBar* WindowActions::CreateToolbar(Toolbar toolbar, const char* name, QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setIconSize(QSize(18, 18));
  bar->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; }"));
  bar->setMovable(false);
  // The map sorts the buttons by index, whatever their order in the command table.
  std::map<int, QAction*> buttons;
  for (const Entry& entry : entries_) {
    if (entry.info->toolbar == toolbar) buttons[entry.info->button] = entry.button;
  }
  const int last = buttons.empty() ? 0 : buttons.rbegin()->first;
  // Walks every index up to the highest one, so gaps show: buttons 1, 2 and 4 give a separator at
  // 3, named "tbrMode3" on the mode toolbar.
  for (int index = 1; index <= last; ++index) {
    const auto found = buttons.find(index);
    if (found != buttons.end()) {
      bar->addAction(found->second);
    } else {
      bar->addSeparator()->setObjectName(
          QStringLiteral("%1%2").arg(QLatin1String(ToolbarPrefix(toolbar))).arg(index));
    }
  }
  return bar;
}

// The returned pointer stays valid because entries_ grows only in the constructor.
const WindowActions::Entry* WindowActions::Find(int number) const {
  for (const Entry& entry : entries_) {
    if (entry.info->number == number) return &entry;
  }
  return nullptr;
}

// Looks up by position on the toolbar, not by command number.
QAction* WindowActions::ModeButton(int index) const {
  for (const Entry& entry : entries_) {
    if (entry.info->toolbar == Toolbar::Mode && entry.info->button == index) return entry.button;
  }
  return nullptr;
}

QAction* WindowActions::MenuItem(int number) const {
  const Entry* entry = Find(number);
  return entry ? entry->menuItem : nullptr;
}

void WindowActions::Enable(Enabling enabling, bool on) {
  for (const Entry& entry : entries_) {
    if (entry.info->enabling != enabling) continue;
    // Outside the calculation mode each rule counts as Kept, so `on` alone decides. Inside it,
    // MenuOff holds the item off while the button still follows `on`, and ButtonOff does the
    // reverse.
    const InCalculation rule = calculation_ ? entry.info->inCalculation : InCalculation::Kept;
    const bool itemOff = rule == InCalculation::Off || rule == InCalculation::MenuOff;
    const bool buttonOff = rule == InCalculation::Off || rule == InCalculation::ButtonOff;
    if (entry.menuItem) entry.menuItem->setEnabled(on && !itemOff);
    if (entry.button) entry.button->setEnabled(on && !buttonOff);
  }
}

void WindowActions::UpdateBlockCommands(const Scheme& scheme) {
  Enable(Enabling::AnyBlock, scheme.BlockCount != 0);
  Enable(Enabling::RoomForBlock, scheme.BlockCount != MaxBlocks);
}

void WindowActions::UpdateLineCommands(const Scheme& scheme) {
  const bool any = scheme.BlockCount != 0;
  // The scheme is full at SlotCount lines per block, so 3 blocks leave room for 3 * SlotCount
  // lines.
  Enable(Enabling::LineToAdd, any && scheme.LineCount != SlotCount * scheme.BlockCount);
  Enable(Enabling::LineToDelete, any && scheme.LineCount != 0);
}

void WindowActions::UpdateWatchCommands(const Scheme& scheme) {
  const bool any = scheme.BlockCount != 0;
  // Adding ends when there are as many watches as blocks: with 4 of each, only deleting stays on.
  Enable(Enabling::WatchToAdd, any && scheme.WatchCount != scheme.BlockCount);
  Enable(Enabling::WatchToDelete, any && scheme.WatchCount != 0);
}

void WindowActions::UpdateHistoryCommands(bool canUndo, bool canRedo) {
  Enable(Enabling::UndoStep, canUndo);
  Enable(Enabling::RedoStep, canRedo);
}

void WindowActions::ShowTools(const ToolAvailability& found) {
  Enable(Enabling::ZelFound, found.zel);
  Enable(Enabling::VizorFound, found.vizor);
}

void WindowActions::EnterCalculationMode() {
  // Set so that a later Enable call keeps these commands off when the scheme's counters or the
  // history change.
  calculation_ = true;
  for (const Entry& entry : entries_) {
    const InCalculation rule = entry.info->inCalculation;
    if (entry.menuItem && (rule == InCalculation::Off || rule == InCalculation::MenuOff))
      entry.menuItem->setEnabled(false);
    if (entry.button && (rule == InCalculation::Off || rule == InCalculation::ButtonOff))
      entry.button->setEnabled(false);
  }
  // The menu itself is switched off, not only its title: a menu follows its window's enabled
  // state, so a title switched off alone came back on when a modal box re-enabled the window.
  for (QMenu* menu : menusOffInCalculation_) menu->setEnabled(false);
}

void WindowActions::LeaveCalculationMode() {
  // Cleared first, so that the updates the caller makes next are no longer held back by the mode's
  // rules.
  calculation_ = false;
  for (const Entry& entry : entries_) {
    const InCalculation rule = entry.info->inCalculation;
    if (entry.menuItem && (rule == InCalculation::Off || rule == InCalculation::MenuOff))
      entry.menuItem->setEnabled(true);
    if (entry.button && entry.info->toolbar == Toolbar::Mode) entry.button->setEnabled(true);
  }
  // A change made by setChecked does not emit triggered, so the calculation command is not run
  // again.
  ModeButton(CmdCalculate)->setChecked(false);
  for (QMenu* menu : menusOffInCalculation_) menu->setEnabled(true);
}

void WindowActions::SetBusy(bool busy) {
  // Undoes the previous call first. A second SetBusy(true) therefore starts from the restored
  // states and does not lose track of what the first one switched off.
  for (QAction* action : offWhileBusy_) action->setEnabled(true);
  offWhileBusy_.clear();
  if (busy) {
    for (const Entry& entry : entries_) {
      if (entry.info->inCalculation == InCalculation::Kept) continue;
      for (QAction* action : {entry.menuItem, entry.button}) {
        // Only actions that are on now are recorded, so one that was already off is not switched
        // on afterwards.
        if (action && action->isEnabled()) {
          action->setEnabled(false);
          offWhileBusy_.push_back(action);
        }
      }
    }
  }
  // Comes last because the steps above may have switched the Computing commands too, and here they
  // must follow `busy`.
  Enable(Enabling::Computing, busy);
}

void WindowActions::PressModeButton(int c) {
  for (int index = 1; index <= kModeButtonCount; ++index) {
    // ModeButton returns null for an index without a button, so IsModeButton is asked before the
    // result is used.
    if (IsModeButton(index)) ModeButton(index)->setChecked(index == c);
  }
}

void WindowActions::ReleaseModeButton(int c) {
  if (QAction* button = ModeButton(c)) button->setChecked(false);
}

}  // namespace orbalis
