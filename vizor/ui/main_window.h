#pragma once
// TForm1, the oscilloscope's main window "Осцилограф": the picture, the readouts, the legend of the
// eight slots with their menu, the tool buttons, the progress bar and the main menu. It calls
// the signal store and the viewport and redraws the whole picture after every change (ReScale).

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vizor/measure/combine.h"
#include "vizor/measure/cursors.h"
#include "vizor/picture_tools/picture_tools.h"
#include "vizor/store/file_follower.h"
#include "vizor/store/progress_sink.h"
#include "vizor/store/slot_dialogs.h"
#include "vizor/store/tfield.h"
#include "vizor/ui/window_dialogs.h"
#include "widgets/vizor_link.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QPainter;
class QTimer;
class QToolButton;

namespace vizor {

class CursorPanel;
class PictureBox;

/// The generator's executable, looked for beside the oscilloscope's own.
#ifdef _WIN32
inline constexpr const char* kGeneratorFileName = "zel.exe";
#else
inline constexpr const char* kGeneratorFileName = "zel";
#endif
inline constexpr const char* kGeneratorStartFailure = "Не удалось вызвать \"Генератор\" !";

class TForm1 : public QMainWindow, private PictureSurface, private SlotDialogs {
  Q_OBJECT

 public:
  /// `field` and `dialogs` must outlive the window.
  TForm1(TField& field, WindowDialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  /// The full redraw of the picture with progress, then the two size readouts.
  void ReScale() override;

  const QImage& Picture() const { return picture_; }
  const PictureTools& Tools() const { return tools_; }
  int CurrentSlot() const { return currentSlot_; }
  /// Where "&Сгенерировать" finds the generator (at start: beside this program's executable);
  /// the item is enabled while an executable file is there.
  void SetGeneratorPath(std::string path);

  // Handlers, named after control and event.
  void Image1MouseDown(int x, int y);
  void Image1MouseMove(int x, int y);
  void N2Click(QAction* sender);
  void N7Click(QAction* sender);
  void N13Click();
  void N14Click();
  void N20Click();
  void N22Click();
  void N6Click();
  /// "&Сгенерировать": starts the generator beside the oscilloscope, in the current folder.
  void N3Click();
  /// "&Сохранить": the picture of the loaded signals and the window, as a PNG file.
  void N4Click();
  void SlotButtonClick(int slot);

  /// "Следить за файлами" in "&Вид" (on at start): a loaded slot whose file is replaced or grows
  /// is read again (FileFollower), keeping the view, the slot, its colour and legend row.
  void N30Click(bool follow);
  bool FollowsFiles() const;
  /// "Печать...": the picture with its legend and readouts, through the print preview.
  void N34Click();
  /// "&Помощь" -> "Руководство" (F1): the user manual in the browser, or the error dialog
  /// naming the page looked for.
  void N40Click();
  /// A file the generator hands over through the link: taken ("ok") when a slot shows it (that
  /// slot is read again) or a slot is free (it is opened there as the menu's Open would), "full"
  /// otherwise (said in the error dialog); "error" for a path that is not an absolute path of a
  /// regular file. The opening happens after the answer, once no dialog is open.
  widgets::LinkAnswer TakeHandedFile(const std::string& path);
  // The measures (main_window_measure.cpp).
  /// The decimal separator of the numbers the window writes for people (the system's).
  void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }
  const CursorPair& Cursors() const { return cursors_; }
  bool CursorsShown() const { return cursorsShown_; }
  /// "&Суммирование", "&Вычитание", "Фазовая плоскость...": two loaded slots into the first free.
  void N9Click();
  void N10Click();
  void N32Click();
  /// "Курсоры": shows or hides the two cursors and their panel.
  void N31Click(bool checked);
  /// "Сохранить функцию..." of the slot menu.
  void N33Click();
  /// "&О программе".
  void N15Click();
  /// The picture's mouse and keys with the modifiers that matter: a press or a move with the
  /// button held drags a cursor (Shift: to the nearest sample); the arrows move the active one.
  void Image1MouseDown(int x, int y, bool shift);
  void Image1MouseDrag(int x, int y, bool shift);
  void Image1MouseUp();
  /// True when the key was the cursors'.
  bool Image1KeyDown(int key, bool shift, bool control);
  /// Draws the cursors over the picture on the screen (not into it).
  void PaintCursors(QPainter& painter) const;

  /// Opens signal files named beforehand (on the command line or dropped on the window), each
  /// as the menu's Open would into the first free slot, in order: read errors and refusals go
  /// through the error dialog, the rescale prompt comes once, for the last file opened, and the
  /// files beyond the free slots are named as not opened.
  void OpenFiles(const std::vector<std::string>& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // PictureSurface
  void InvertRect(const TPixelRect& rect) override;
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) override;
  void RefreshImage() override;
  void RefreshWindow() override;
  void SetCrossCursor(bool cross) override;
  void ShowCursorReadout(const std::string& text) override;
  // SlotDialogs
  std::optional<std::string> ChooseSignalFile() override;
  void SlotLoaded(int slot, const std::string& legendText) override;
  bool AskRescale() override;

  /// Shows the hint of the control or menu item under the mouse in the status bar at once.
  void AppHint(const QString& hint);
  void BuildControls(QWidget* client);
  void BuildMenus();
  void SlotCleared(int slot);
  void CheckGenerator();
  // Following the files (main_window_follow.cpp).
  void SetUpFollowing();
  /// Reads again the slots whose files changed and opens the files handed over, unless a dialog
  /// or menu is open (the timer comes back).
  void FollowFiles();
  /// Keeps the file watcher on the loaded slots' files and their folders.
  void WatchSlotFiles();
  void UpdateFollowTimer();
  /// The slot showing the file `path`, 0 when none.
  int SlotShowing(const std::string& path) const;
  void PrintPage(QPrinter& printer);
  // The measures (main_window_measure.cpp).
  /// The measures' menu items, the slot menu's "Сохранить функцию..." and the cursors' panel.
  void BuildMeasures(QMenu* n8, QMenu* n11, QMenu* n12);
  void UpdateMeasureItems();
  void UpdateCursorPanel();
  void CombineSlots(Combination combination);
  void DragCursorTo(int x, bool shift);
  /// Image1 as a widget.
  QWidget* PictureWidget() const;
  /// The name results and the cursor panel give a loaded slot.
  std::string SlotName(int slot) const;

  TField& field_;
  WindowDialogs& dialogs_;
  QImage picture_;
  PictureTools tools_;
  int currentSlot_ = 1;
  std::string generatorPath_;

  PictureBox* image1_ = nullptr;
  QLabel* statusBar1_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QLineEdit* edit11_ = nullptr;
  std::array<QLabel*, kSlotCount + 1> slotLabels_{};
  std::array<QToolButton*, kSlotCount + 1> slotButtons_{};
  QPixmap loadedGlyph_;
  QPixmap freeGlyph_;
  QProgressBar* progressBar1_ = nullptr;
  std::unique_ptr<ProgressSink> progress_;  ///< ProgressBar1 as loading and redraws drive it
  QMenu* popupMenu1_ = nullptr;
  QAction* n3_ = nullptr;
  QAction* n13_ = nullptr;
  QAction* n14_ = nullptr;
  QAction* n20_ = nullptr;
  QAction* n22_ = nullptr;
  QAction* n30_ = nullptr;

  FileFollower follower_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* checkSoon_ = nullptr;  ///< a look at the files as soon as the event loop is free
  QTimer* pollTimer_ = nullptr;  ///< the look that comes anyway, in case no change was reported
  QElapsedTimer clock_;
  std::vector<std::string> handed_;  ///< files handed over, not yet opened
  bool following_ = false;
  // The measures.
  char decimalSeparator_ = '.';
  CursorPair cursors_;
  bool cursorsShown_ = false;
  bool dragging_ = false;
  CursorPanel* cursorPanel_ = nullptr;
  QWidget* client_ = nullptr;
  QAction* n9_ = nullptr;
  QAction* n10_ = nullptr;
  QAction* n31_ = nullptr;
  QAction* n32_ = nullptr;
  QAction* n33_ = nullptr;
};

}  // namespace vizor
