#pragma once
// The cursors' panel below the picture, shown while "Курсоры" is checked: for each cursor its
// time (typed in with "," or "." as the separator to move it there), every loaded slot's value
// at it in the slot's colour, the differences, 1/|Δt| in Hz, and the slot whose samples the
// keys step through and Shift snaps to.
//
// Object names: CursorPanel, CursorHeader1, CursorHeader2, CursorTime1, CursorTime2,
// CursorDeltaT, CursorFrequency, CursorSlotN{Chip,Name,Value1,Value2,Delta} for slot N,
// CursorStepSlot, CursorKeys.

#include <QFrame>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vizor/measure/cursors.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vizor {

class CursorPanel : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 657;
  static constexpr int kHeight = 218;

  explicit CursorPanel(QWidget* parent);

  /// Shows the readouts; the header of the `active` cursor is bold.
  void Show(const CursorReadouts& readouts, int active);
  /// The slots to step through: the loaded one-variable ones with their names. The choice
  /// stays while its slot is among them, else the first is chosen.
  void SetStepSlots(const std::vector<std::pair<int, std::string>>& choices);
  /// The slot chosen to step through; 0 when there is none.
  int StepSlot() const;

  /// A time typed into cursor 1's or 2's field and accepted with Enter.
  std::function<void(int cursor, double t)> timeTyped;

 private:
  struct SlotRow {
    QFrame* chip = nullptr;
    QLabel* name = nullptr;
    QLineEdit* value1 = nullptr;
    QLineEdit* value2 = nullptr;
    QLineEdit* delta = nullptr;
  };

  void TimeEntered(int cursor);

  std::array<QLabel*, 2> headers_{};
  std::array<QLineEdit*, 2> times_{};
  std::array<std::string, 2> shownTimes_;
  QLineEdit* deltaT_ = nullptr;
  QLineEdit* frequency_ = nullptr;
  std::array<SlotRow, kSlotCount + 1> rows_{};
  QComboBox* stepSlot_ = nullptr;
};

}  // namespace vizor
