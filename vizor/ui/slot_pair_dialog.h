#pragma once
// The measures' dialog of two slots: which loaded slot is A and which is B (X and Y of the phase
// plane), and where the result goes.
//
// Object names: SlotPairDialog, LabelA, ComboBoxA, LabelB, ComboBoxB, LabelResult, ButtonOK,
// ButtonCancel.

#include <QDialog>
#include <optional>

#include "vizor/ui/window_dialogs.h"

class QComboBox;
class QLabel;

namespace vizor {

class SlotPairDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SlotPairDialog(QWidget* parent = nullptr);

  /// Shows the question's caption, labels and slots, the defaults chosen.
  void Fill(const SlotPairQuestion& question);
  /// The slots chosen now.
  SlotPair Chosen() const;
  /// Fill, then modal; the chosen slots on "&OK", nothing on "Отмена" or the close box.
  std::optional<SlotPair> Choose(const SlotPairQuestion& question);

 private:
  QLabel* labelA_ = nullptr;
  QLabel* labelB_ = nullptr;
  QComboBox* comboA_ = nullptr;
  QComboBox* comboB_ = nullptr;
  QLabel* result_ = nullptr;
};

}  // namespace vizor
