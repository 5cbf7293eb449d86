// TForm1: the measures. "&Вид" holds "Курсоры" (the two cursors over the picture and their
// panel below it) and "Фазовая плоскость..."; "&Операции" the sum and the difference; "&Помощь"
// the About box; the slot menu "Сохранить функцию...". The arithmetic is vizor/measure's.

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "vizor/measure/combine.h"
#include "vizor/measure/cursors.h"
#include "vizor/store/save_signal.h"
#include "vizor/ui/cursor_panel.h"
#include "vizor/ui/main_window.h"

namespace vizor {
namespace {

// Ties the menu commands, mouse and keys to two time cursors and to calculations on the loaded
// slots. Cursor input changes cursors_ first, then refreshes the panel's readings and repaints the
// picture, so the two agree. BuildMeasures creates the actions and the hidden panel, and N31Click
// switches both cursors and panel on and off. The sum, difference and phase plane share one path:
// find a free slot, ask for two operands, compute, then hand the result to field_ like a loaded
// signal.
constexpr int kPanelTop = 398;
constexpr int kStatusBarTop = 403;
constexpr int kStatusBarHeight = 19;
/// How near a press must come to a cursor's column to take that cursor.
constexpr int kGrabPixels = 3;

// The menu owns the returned action, so callers keep a plain pointer. Captions and hints hold
// Cyrillic and arrows and must be read as UTF-8.
QAction* MeasureItem(QMenu* menu, const char* name, const char* caption, const char* hint) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setStatusTip(QString::fromUtf8(hint));
  return action;
}

// Holds pointers only, which is enough because CaptionsOf fills them with string literals that
// live as long as the program.
struct PairCaptions {
  const char* caption;
  const char* labelA;
  const char* labelB;
};

PairCaptions CaptionsOf(Combination combination) {
  switch (combination) {
    case Combination::Sum:
      return {"Суммирование", "Первое слагаемое (A):", "Второе слагаемое (B):"};
    case Combination::Difference:
      return {"Вычитание", "Уменьшаемое (A):", "Вычитаемое (B):"};
    // Leaves the switch for the return below it, so the function returns a value on every path.
    case Combination::PhasePlane:
      break;
  }
  return {"Фазовая плоскость", "По горизонтали (X):", "По вертикали (Y):"};
}

}  // namespace

// Needs client_ and popupMenu1_ to exist already, since the panel is placed in the one and N33 is
// added to the other.
void TForm1::BuildMeasures(QMenu* n8, QMenu* n11, QMenu* n12) {
  n31_ = MeasureItem(n8, "N31", "Курсоры",
                     "Два курсора: значения функций, Δt и 1/Δt (клавиши ← → и Shift)");
  n31_->setCheckable(true);
  // Connected to toggled rather than triggered, so a setChecked from code reaches N31Click as well
  // as a click.
  connect(n31_, &QAction::toggled, this, &TForm1::N31Click);
  n32_ = MeasureItem(n8, "N32", "Фазовая плоскость...",
                     "Построить по двум функциям вида x(t) функцию вида f(x,y) в свободной "
                     "ячейке...");
  connect(n32_, &QAction::triggered, this, &TForm1::N32Click);
  n9_ = MeasureItem(n11, "N9", "&Суммирование", "Сложить две функции в свободную ячейку...");
  connect(n9_, &QAction::triggered, this, &TForm1::N9Click);
  n10_ =
      MeasureItem(n11, "N10", "&Вычитание", "Вычесть одну функцию из другой в свободную ячейку...");
  connect(n10_, &QAction::triggered, this, &TForm1::N10Click);
  QAction* n15 = MeasureItem(n12, "N15", "&О программе", "Сведения о программе");
  connect(n15, &QAction::triggered, this, &TForm1::N15Click);
  n33_ = MeasureItem(popupMenu1_, "N33", "Сохранить функцию...",
                     "Записать функцию этой ячейки в файл .dbn, .dxt или .csv...");
  connect(n33_, &QAction::triggered, this, &TForm1::N33Click);

  cursorPanel_ = new CursorPanel(client_);
  cursorPanel_->move(8, kPanelTop);
  cursorPanel_->hide();
  // A time typed for a cursor also makes that cursor active, so the arrow keys then move the one
  // just edited.
  cursorPanel_->timeTyped = [this](int cursor, double t) {
    cursors_.SetActive(cursor);
    cursors_.MoveTo(cursor, t);
    UpdateCursorPanel();
    PictureWidget()->update();
  };
  UpdateMeasureItems();
}

void TForm1::UpdateMeasureItems() {
  // A null n9_ means BuildMeasures has not got as far as the actions, so an early call does
  // nothing.
  if (n9_ == nullptr) return;
  bool loaded = false;
  for (int slot = 1; slot <= kSlotCount; ++slot) loaded = loaded || field_.Loaded(slot);
  // One loaded slot is enough, because CombineSlots lets the same slot serve as both A and B.
  for (QAction* action : {n9_, n10_, n32_}) action->setEnabled(loaded);
  UpdateCursorPanel();
}

// Gives an empty string for an empty slot.
std::string TForm1::SlotName(int slot) const {
  const TFunction* function = field_.Function(slot);
  if (function == nullptr) return std::string();
  return DisplayName(*function, slotLabels_[slot]->text().toStdString(), slot);
}

// ---- The cursors ----------------------------------------------------------------------------

void TForm1::N31Click(bool checked) {
  // Stops the recursion from setChecked below: that call emits toggled, which comes back here with
  // cursorsShown_ already equal to checked.
  if (checked == cursorsShown_) return;
  cursorsShown_ = checked;
  dragging_ = false;
  if (checked) cursors_.Place(field_.Position);
  // The panel's height plus a gap of 5. The status bar top goes from 403 to 408 + kHeight, and the
  // client area grows by the same amount.
  const int extra = checked ? CursorPanel::kHeight + 5 : 0;
  cursorPanel_->setVisible(checked);
  statusBar1_->move(0, kStatusBarTop + extra);
  client_->setFixedSize(client_->width(), kStatusBarTop + kStatusBarHeight + extra);
  // Lifts the previous fixed size so that the layout can settle around the resized client area;
  // the window is then fixed again at its new size hint.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (layout() != nullptr) layout()->activate();
  setFixedSize(sizeHint());
  if (n31_->isChecked() != checked) n31_->setChecked(checked);
  UpdateCursorPanel();
  // Key presses go to the widget with focus, so the arrows work at once without a click on the
  // picture.
  if (checked) PictureWidget()->setFocus();
  PictureWidget()->update();
}

void TForm1::UpdateCursorPanel() {
  if (!cursorsShown_ || cursorPanel_ == nullptr) return;
  // Slots count from 1, so index 0 stays empty, as do the names of empty slots.
  std::array<std::string, kSlotCount + 1> names;
  std::vector<std::pair<int, std::string>> stepSlots;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const TFunction* function = field_.Function(slot);
    if (function == nullptr) continue;
    names[slot] = SlotName(slot);
    // Functions of two variables are named for the readings but not offered for stepping by
    // samples.
    if (!function->TwoVariable) stepSlots.emplace_back(slot, names[slot]);
  }
  cursorPanel_->SetStepSlots(stepSlots);
  cursorPanel_->Show(ReadCursors(field_, names, cursors_, decimalSeparator_), cursors_.Active());
}

void TForm1::Image1MouseDown(int x, int y, bool shift) {
  if (!cursorsShown_ || tools_.State() != ToolState::Idle) {
    tools_.MouseDown(x, y);
    return;
  }
  // A press on a cursor takes it; anywhere else it brings the active cursor there.
  dragging_ = true;
  // Near gives 0 when neither cursor is within reach. Without Shift a grabbed cursor stays where
  // it is until dragged; with Shift it goes on to DragCursorTo and snaps at once.
  if (const int near = cursors_.Near(field_.Position, x, kGrabPixels)) {
    cursors_.SetActive(near);
    if (!shift) {
      UpdateCursorPanel();
      PictureWidget()->update();
      return;
    }
  }
  DragCursorTo(x, shift);
}

void TForm1::Image1MouseDrag(int x, int, bool shift) {
  // A drag that began as a tool's press leaves the cursors alone, since only a press taken for
  // them sets dragging_.
  if (dragging_) DragCursorTo(x, shift);
}

void TForm1::Image1MouseUp() { dragging_ = false; }

void TForm1::DragCursorTo(int x, bool shift) {
  // With the button held the mouse may leave the plot; x = -5 becomes 0, and anything past the
  // right edge becomes kPlotWidth - 1.
  x = std::clamp(x, 0, kPlotWidth - 1);
  cursors_.MoveTo(cursors_.Active(), PixelMiddleTime(field_.Position, x));
  if (shift) {
    if (const TFunction* function = field_.Function(cursorPanel_->StepSlot()))
      cursors_.SnapToSample(*function);
  }
  UpdateCursorPanel();
  PictureWidget()->update();
}

// Returns true when the key was used here and false when the caller may still handle it. Shift
// takes precedence over Control, and with no function in the step slot Shift and an arrow move
// nothing but still count as used.
bool TForm1::Image1KeyDown(int key, bool shift, bool control) {
  if (!cursorsShown_) return false;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int direction = key == Qt::Key_Right ? 1 : -1;
      if (shift) {
        if (const TFunction* function = field_.Function(cursorPanel_->StepSlot()))
          cursors_.MoveBySamples(*function, direction);
      } else {
        // Control makes the step ten pixels: Control with Left gives -10.
        cursors_.MoveByPixels(field_.Position, control ? 10 * direction : direction);
      }
      break;
    }
    case Qt::Key_Space:
      cursors_.SwitchActive();
      break;
    case Qt::Key_1:
    case Qt::Key_2:
      cursors_.SetActive(key == Qt::Key_1 ? 1 : 2);
      break;
    default:
      return false;
  }
  UpdateCursorPanel();
  PictureWidget()->update();
  return true;
}

void TForm1::PaintCursors(QPainter& painter) const {
  if (!cursorsShown_) return;
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  for (const int cursor : {1, 2}) {
    const std::int32_t x = PixelColumn(field_.Position, cursors_.Position(cursor));
    // A cursor outside the visible time range is skipped but keeps its time, so it reappears when
    // the view covers it again.
    if (x < 0 || x >= kPlotWidth) continue;
    const bool active = cursor == cursors_.Active();
    QPen pen(active ? QColor(0, 0, 0) : QColor(96, 96, 96));
    pen.setStyle(active ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(x, 0, x, kPlotHeight - 1);
    const QRect label(x + 2, 1, 9, 12);
    // The white cell keeps the digit readable over traces and axes.
    painter.fillRect(label, Qt::white);
    painter.drawText(label, Qt::AlignCenter, QString::number(cursor));
  }
}

// ---- Sum, difference, phase plane -----------------------------------------------------------

void TForm1::N9Click() { CombineSlots(Combination::Sum); }

void TForm1::N10Click() { CombineSlots(Combination::Difference); }

void TForm1::N32Click() { CombineSlots(Combination::PhasePlane); }

void TForm1::CombineSlots(Combination combination) {
  // Looked for before the question is asked, so nobody chooses operands for a result that has
  // nowhere to go.
  const int result = field_.FirstFreeSlot();
  if (result == 0) {
    dialogs_.ShowNotice(kNoFreeSlot);
    return;
  }
  const PairCaptions captions = CaptionsOf(combination);
  SlotPairQuestion question;
  question.Caption = captions.caption;
  question.LabelA = captions.labelA;
  question.LabelB = captions.labelB;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (field_.Loaded(slot)) question.Slots.emplace_back(slot, SlotName(slot));
  }
  if (question.Slots.empty()) return;
  question.DefaultA = question.Slots[0].first;
  // With slots 2 and 5 loaded the defaults are A = 2 and B = 5; with only slot 2 loaded both are
  // 2.
  question.DefaultB = question.Slots.size() > 1 ? question.Slots[1].first : question.DefaultA;
  question.ResultSlot = result;
  const std::optional<SlotPair> pair = dialogs_.ChooseSlotPair(question);
  if (!pair) return;
  const TFunction* a = field_.Function(pair->A);
  const TFunction* b = field_.Function(pair->B);
  if (a == nullptr || b == nullptr) return;
  // Operand order matters: for the difference A is the minuend and B the subtrahend, as the
  // dialog's labels say.
  CombineResult made =
      Combine(combination, *a, pair->A, SlotName(pair->A), *b, pair->B, SlotName(pair->B));
  if (made.function == nullptr) {
    dialogs_.ShowNotice(made.refusal);
    return;
  }
  // Copied before the move below, which leaves made.function null.
  const std::string legend = made.function->Remark;
  field_.AdoptFunction(result, std::move(made.function));
  SlotLoaded(result, legend);
  // Declining the rescale skips only the fit; ReScale still runs.
  if (AskRescale()) field_.FitToFunction(result);
  ReScale();
}

// ---- Saving a slot, the About box -----------------------------------------------------------

void TForm1::N33Click() {
  const TFunction* function = field_.Function(currentSlot_);
  if (function == nullptr) return;
  const std::string name = SlotName(currentSlot_);
  // The suggested name ends in .dbn, and the path chosen passes through SignalSavePath before
  // writing. Cancelling ends the command silently, while a failed save shows its message.
  const std::optional<std::string> path =
      dialogs_.ChooseSignalSaveFile(SaveFileNameFor(name) + ".dbn");
  if (!path) return;
  const signalfile::IoResult saved =
      SaveSignal(*function, SignalSavePath(*path), decimalSeparator_, name);
  if (!saved) dialogs_.ShowNotice(saved.message);
}

void TForm1::N15Click() { dialogs_.ShowAbout(); }

}  // namespace vizor
