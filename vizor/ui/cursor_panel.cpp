/*
 * Shows ready-made cursor readouts and hands typed times back to the owner. The constructor
 * creates the widgets of every slot once; Show then fills, reveals and stacks only the rows that
 * have a readout. Input goes the other way: Enter in a time field leads to TimeEntered, which
 * parses the text and calls timeTyped. The modified flag of the time fields links the two paths,
 * keeping a refresh from overwriting a half-typed number.
 */
#include "vizor/ui/cursor_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "signal/number_text.h"

namespace vizor {
namespace {

constexpr int kNameX = 8;
// Columns start 121 pixels apart, so a width of 115 leaves gaps of 6.
constexpr int kColumnX[4] = {164, 285, 406, 527};
constexpr int kColumnWidth = 115;
constexpr int kFirstRowY = 44;
constexpr int kRowHeight = 18;

QLineEdit* Field(QWidget* parent, const QString& name, int x, int y, int width, int height,
                 bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, width, height);
  edit->setReadOnly(readOnly);
  return edit;
}

QLabel* Label(QWidget* parent, const QString& name, const QString& text, int x, int y, int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, width, 16);
  return label;
}

// A slot's colour as text on white: the light yellow of slot 6 darkened so that it can be read.
QColor TextColour(std::uint32_t rgb) {
  const QColor colour = QColor::fromRgb(rgb);
  // Weighted brightness, 0 to 255. Pure yellow gives (299 * 255 + 587 * 255) / 1000 = 225, above
  // 180, and is darkened to half; pure red gives 76 and stays.
  const int brightness = (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
  return brightness > 180 ? colour.darker(200) : colour;
}

void SetText(QLineEdit* edit, const std::string& text) {
  edit->setText(QString::fromStdString(text));
  // setText leaves the cursor at the end, which would scroll a long text to its tail; at 0 the
  // leading digits show.
  edit->setCursorPosition(0);
}

}  // namespace

CursorPanel::CursorPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("CursorPanel"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFixedSize(kWidth, kHeight);

  for (int k = 0; k < 2; ++k) {
    headers_[k] = Label(this, QStringLiteral("CursorHeader%1").arg(k + 1),
                        QStringLiteral("Курсор %1").arg(k + 1), kColumnX[k], 2, kColumnWidth);
    times_[k] = Field(this, QStringLiteral("CursorTime%1").arg(k + 1), kColumnX[k], 20,
                      kColumnWidth, 21, false);
    times_[k]->setStatusTip(
        QStringLiteral("Время курсора %1 в секундах: введите число и нажмите Enter").arg(k + 1));
    // Arrays count the cursors from 0, names and callbacks from 1, hence k + 1.
    connect(times_[k], &QLineEdit::returnPressed, this, [this, k] { TimeEntered(k + 1); });
  }
  Label(this, QStringLiteral("CursorHeaderDelta"), QStringLiteral("Разность (2 − 1)"), kColumnX[2],
        2, kColumnWidth);
  Label(this, QStringLiteral("CursorHeaderFrequency"), QStringLiteral("1 / |Δt|, Гц"), kColumnX[3],
        2, kColumnWidth);
  Label(this, QStringLiteral("CursorTimeLabel"), QStringLiteral("t, с:"), kNameX, 23, 150);
  deltaT_ = Field(this, QStringLiteral("CursorDeltaT"), kColumnX[2], 20, kColumnWidth, 21, true);
  frequency_ =
      Field(this, QStringLiteral("CursorFrequency"), kColumnX[3], 20, kColumnWidth + 7, 21, true);

  for (int slot = 1; slot <= kSlotCount; ++slot) {
    // Indexed by slot number: entry 0 keeps its null pointers and must not be used.
    SlotRow& row = rows_[slot];
    const QString prefix = QStringLiteral("CursorSlot%1").arg(slot);
    row.chip = new QFrame(this);
    row.chip->setObjectName(prefix + QStringLiteral("Chip"));
    row.chip->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A child widget does not paint its palette's Window colour unless told to.
    row.chip->setAutoFillBackground(true);
    QPalette palette = row.chip->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(SlotColour(slot)));
    row.chip->setPalette(palette);
    row.name = Label(this, prefix + QStringLiteral("Name"), QString(), kNameX + 16, 0, 134);
    // Shown literally; by default QLabel would render a name that looks like HTML as rich text.
    row.name->setTextFormat(Qt::PlainText);
    row.value1 = Field(this, prefix + QStringLiteral("Value1"), kColumnX[0], 0, kColumnWidth,
                       kRowHeight, true);
    row.value2 = Field(this, prefix + QStringLiteral("Value2"), kColumnX[1], 0, kColumnWidth,
                       kRowHeight, true);
    row.delta = Field(this, prefix + QStringLiteral("Delta"), kColumnX[2], 0, kColumnWidth,
                      kRowHeight, true);
    QPalette text = row.value1->palette();
    text.setColor(QPalette::Text, TextColour(SlotColour(slot)));
    text.setColor(QPalette::WindowText, TextColour(SlotColour(slot)));
    for (QWidget* w : {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.value1),
                       static_cast<QWidget*>(row.value2), static_cast<QWidget*>(row.delta)})
      w->setPalette(text);
    // All rows are created at y = 0, so they stay hidden until Show gives them their places.
    for (QWidget* w : {static_cast<QWidget*>(row.chip), static_cast<QWidget*>(row.name),
                       static_cast<QWidget*>(row.value1), static_cast<QWidget*>(row.value2),
                       static_cast<QWidget*>(row.delta)})
      w->hide();
  }

  const int bottom = kFirstRowY + kSlotCount * kRowHeight + 4;
  Label(this, QStringLiteral("CursorStepLabel"), QStringLiteral("Отсчёты ячейки:"), kNameX,
        bottom + 3, 100);
  stepSlot_ = new QComboBox(this);
  stepSlot_->setObjectName(QStringLiteral("CursorStepSlot"));
  stepSlot_->setGeometry(kNameX + 100, bottom, 170, 22);
  stepSlot_->setStatusTip(QStringLiteral("Ячейка, по отсчётам которой ходят курсоры с Shift"));
  auto* keys = Label(this, QStringLiteral("CursorKeys"),
                     QStringLiteral("← →: на пиксель, Shift: на отсчёт, Ctrl: на 10 пикселей, "
                                    "пробел: другой курсор"),
                     kNameX + 284, bottom - 3, kWidth - kNameX - 292);
  keys->setWordWrap(true);
  keys->setFixedHeight(28);
}

void CursorPanel::Show(const CursorReadouts& readouts, int active) {
  for (int k = 0; k < 2; ++k) {
    QFont font = headers_[k]->font();
    font.setBold(k + 1 == active);
    headers_[k]->setFont(font);
    shownTimes_[k] = k == 0 ? readouts.T1 : readouts.T2;
    // A field with both focus and unaccepted typing keeps its text; one merely focused, or left
    // half-typed, takes the new time.
    if (!times_[k]->hasFocus() || !times_[k]->isModified()) {
      SetText(times_[k], shownTimes_[k]);
      times_[k]->setModified(false);
    }
  }
  SetText(deltaT_, readouts.DeltaT);
  SetText(frequency_, readouts.Frequency);
  // Pointers into readouts, used within this call only. Slot numbers out of range are skipped, and
  // of two rows for one slot the later counts.
  std::array<const CursorSlotRow*, kSlotCount + 1> shown{};
  for (const CursorSlotRow& row : readouts.Slots) {
    if (row.Slot >= 1 && row.Slot <= kSlotCount) shown[row.Slot] = &row;
  }
  int place = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SlotRow& row = rows_[slot];
    const CursorSlotRow* readout = shown[slot];
    const bool visible = readout != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(row.chip), static_cast<QWidget*>(row.name),
                       static_cast<QWidget*>(row.value1), static_cast<QWidget*>(row.value2),
                       static_cast<QWidget*>(row.delta)})
      w->setVisible(visible);
    if (!visible) continue;
    // Only visible rows take a place, so they close up: slots 2 and 5 alone stand at y = 44 and
    // 62.
    const int y = kFirstRowY + kRowHeight * place++;
    row.chip->setGeometry(kNameX, y + 4, 11, 11);
    row.name->move(kNameX + 16, y + 1);
    row.name->setText(QString::fromStdString(readout->Name));
    row.name->setToolTip(QString::fromStdString(readout->Name));
    row.value1->move(kColumnX[0], y);
    row.value2->move(kColumnX[1], y);
    row.delta->move(kColumnX[2], y);
    SetText(row.value1, readout->Value1);
    SetText(row.value2, readout->Value2);
    SetText(row.delta, readout->Delta);
  }
}

void CursorPanel::SetStepSlots(const std::vector<std::pair<int, std::string>>& choices) {
  // Must be read before clear(), which loses the choice.
  const int chosen = StepSlot();
  // Clearing and refilling changes the current index along the way; listeners get no signal of it.
  // When the old slot is gone, the first item stays current, as Qt selects the first one added to
  // an empty box.
  const QSignalBlocker quiet(stepSlot_);
  stepSlot_->clear();
  for (const auto& [slot, name] : choices) {
    stepSlot_->addItem(QStringLiteral("%1: %2").arg(slot).arg(QString::fromStdString(name)), slot);
    if (slot == chosen) stepSlot_->setCurrentIndex(stepSlot_->count() - 1);
  }
}

int CursorPanel::StepSlot() const {
  // The number comes from the item's data, as its index is only a position in the list. An empty
  // list has index -1.
  return stepSlot_->currentIndex() < 0 ? 0 : stepSlot_->currentData().toInt();
}

void CursorPanel::TimeEntered(int cursor) {
  QLineEdit* field = times_[cursor - 1];
  double t = 0.0;
  if (signalfile::ReadTypedNumber(field->text().toStdString(), t) ==
      signalfile::TypedNumber::Number) {
    // Cleared before the callback, so that a Show called from within it can replace the typed text
    // although the field still has focus.
    field->setModified(false);
    if (timeTyped) timeTyped(cursor, t);
    return;
  }
  // Not a number: the time stays, and so does the field's text until it is mended.
  QApplication::beep();
}

}  // namespace vizor
