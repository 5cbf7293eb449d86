/*
 * Shows and edits a scheme's run parameters and starts, steps, stops or cancels its run. Edits go
 * from the widgets' change handlers straight into the scheme's parameters, while ShowRunParameters
 * copies the other way with showing_ raised so that the handlers stay quiet. A run button goes
 * through RunPressed, either to the installed press handler or directly to the run. PressEnded
 * then rereads the parameters and sets the controls from the run's state. The scheme must exist
 * before the panel does, because the constructor already reads it.
 */
#include "orbalis/panels/calculate_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "orbalis/panels/number_line_edit.h"
#include "orbalis/panels/panel_layout.h"
#include "orbalis/panels/panel_widgets.h"
#include "orbalis/panels/wrapping_check_box.h"

namespace orbalis {
namespace {

// Positions in twips. The label shares the field's top, and the field width, 735 for all four, is
// given where the fields are made.
struct TimeField {
  int left, top;
  int labelLeft, labelWidth;
  const char* label;
};
// Indexed as txtT(0) .. txtT(3): compute step, start, end, display step.
constexpr TimeField kTimeFields[4] = {
    {1560, 800, 120, 1410, "шаг t для вычисл.="},
    {1560, 240, 120, 1410, "t начальное ="},
    {1560, 520, 120, 1410, "t конечное ="},
    {4080, 840, 2520, 1530, "шаг t для отображ.="},
};

// The parent owns the button. With autoDefault off, Enter pressed elsewhere in a dialog does not
// trigger it. The column fits the panel: 7320 + 1815 = 9135 of 9255 twips, and tops 320 apart
// leave 20 between buttons 300 high.
QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, int top) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  PlaceTwips(button, 7320, top, 1815, 300);
  return button;
}

}  // namespace

// The context is kept as a member, but the run only as a reference, so the run must outlive the
// panel.
CalculatePanel::CalculatePanel(const PanelContext& context, SimulationRun& run, QWidget* parent)
    : PanelFrame(QStringLiteral("Введите параметры расчётов : "), parent),
      context_(context),
      run_(run) {
  setObjectName(QStringLiteral("fraCalculate"));
  UseControlFont(this);
  resize(Twips(9255), Twips(1215));

  for (int index = 0; index < 4; ++index) {
    const TimeField& place = kTimeFields[index];
    const std::string field = "txtT" + std::to_string(index);
    const std::string label = "lblT" + std::to_string(index);
    AddLabel(this, label.c_str(), QString::fromUtf8(place.label), place.labelLeft, place.top,
             place.labelWidth);
    txtT_[static_cast<std::size_t>(index)] = AddNumberField(
        this, field.c_str(), NumberLineEdit::Keys::Signed, place.left, place.top, 735);
    // The text is stored as typed, without parsing, so an empty or half-written number also
    // reaches the parameters.
    connect(txtT(index), &QLineEdit::textChanged, this, [this, index](const QString& text) {
      if (showing_) return;
      *ParameterText(index) = text.toStdString();
    });
    connect(txtT(index), &QLineEdit::editingFinished, this, &CalculatePanel::editFinished);
    // Enter in a time field presses "Вычислить все", while the button is on.
    connect(txtT(index), &QLineEdit::returnPressed, this, [this] {
      // cmdStart_ is created further down; the lambda reads the member when Enter is pressed, by
      // which time it is set.
      if (cmdStart_->isEnabled()) cmdStart_->click();
    });
  }

  chkSaveData_ = new WrappingCheckBox(
      QStringLiteral("Записывать показания со всех меток в соответствующие файлы"), this);
  chkSaveData_->setObjectName(QStringLiteral("chkSaveData"));
  PlaceTwips(chkSaveData_, 2520, 240, 2295, 615);
  // toggled also fires when code sets the box, hence the showing_ test; clicked comes from a
  // press, so only that reports a finished edit.
  connect(chkSaveData_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!showing_) context_.scheme->Parameters.SaveData = checked;
  });
  connect(chkSaveData_, &QCheckBox::clicked, this, &CalculatePanel::editFinished);

  auto* lblFormat = new QLabel(QStringLiteral("Формат выходных файлов для осцилографа :"), this);
  lblFormat->setObjectName(QStringLiteral("lblFormat"));
  lblFormat->setWordWrap(true);
  lblFormat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceTwips(lblFormat, 5040, 210, 2160, 435);

  optFBinary_ = new QRadioButton(QStringLiteral("двоичный (*.dbn)"), this);
  optFBinary_->setObjectName(QStringLiteral("optFBinary"));
  PlaceTwips(optFBinary_, 5160, 660, 2040, 240);
  optFText_ = new QRadioButton(QStringLiteral("текстовый  (*.dxt)"), this);
  optFText_->setObjectName(QStringLiteral("optFText"));
  PlaceTwips(optFText_, 5160, 900, 2040, 240);
  // One handler serves both choices: sibling radio buttons exclude each other, so choosing the
  // text format switches this one off and arrives here with checked false.
  connect(optFBinary_, &QRadioButton::toggled, this, [this](bool checked) {
    if (showing_) return;
    context_.scheme->Parameters.OutputFormat = checked ? FileFormat::Binary : FileFormat::Text;
  });
  connect(optFBinary_, &QRadioButton::clicked, this, &CalculatePanel::editFinished);
  connect(optFText_, &QRadioButton::clicked, this, &CalculatePanel::editFinished);

  // Alt+В is the "&Вычислить" menu's: the button has a letter of its own.
  cmdStart_ = AddButton(this, "cmdStart", QStringLiteral("Вы&числить все"), 200);
  cmdStep_ = AddButton(this, "cmdStep", QStringLiteral("В&ычислить пошагово"), 520);
  cmdStop_ = AddButton(this, "cmdStop", QStringLiteral("&Отмена"), 840);
  connect(cmdStart_, &QPushButton::clicked, this, [this] { RunPressed(true); });
  connect(cmdStep_, &QPushButton::clicked, this, [this] { RunPressed(false); });
  // One button has two meanings, picked at the moment of the click: stop the press being computed,
  // or leave the calculation mode.
  connect(cmdStop_, &QPushButton::clicked, this, [this] {
    if (computing_) {
      emit stopRequested();
    } else {
      emit cancelRequested();
    }
  });

  AddEtchedLine(this, Qt::Vertical, 2430, 240, 855);
  AddEtchedLine(this, Qt::Vertical, 4950, 240, 855);
  AddEtchedLine(this, Qt::Vertical, 7230, 240, 855);

  // Must stay last, as it writes to every field and choice created above.
  ShowRunParameters();
}

// Returns a pointer into the live scheme, looked up anew on each call, so callers both read and
// write through it. Index 3 takes the default branch.
std::string* CalculatePanel::ParameterText(int index) {
  RunParameters& parameters = context_.scheme->Parameters;
  switch (index) {
    case 0:
      return &parameters.ComputeStep;
    case 1:
      return &parameters.TStart;
    case 2:
      return &parameters.TEnd;
    default:
      return &parameters.DisplayStep;
  }
}

void CalculatePanel::ShowRunParameters() {
  showing_ = true;
  for (int index = 0; index < 4; ++index) {
    txtT(index)->setText(QString::fromStdString(*ParameterText(index)));
  }
  const RunParameters& parameters = context_.scheme->Parameters;
  chkSaveData_->setChecked(parameters.SaveData);
  const bool binary = parameters.OutputFormat == FileFormat::Binary;
  optFBinary_->setChecked(binary);
  // Both calls are needed: an exclusive radio button that is checked ignores setChecked(false), so
  // the change from binary to text happens only when the other one is checked here.
  optFText_->setChecked(!binary);
  showing_ = false;
}

// Does not touch cmdStop_, so cancelling stays possible in whatever state the run is.
void CalculatePanel::ShowRunState(RunState state) {
  if (state == RunState::NotStarted) {
    RestoreRunControls();
    return;
  }
  for (NumberLineEdit* field : txtT_) field->setReadOnly(true);
  chkSaveData_->setEnabled(false);
  optFBinary_->setEnabled(false);
  optFText_->setEnabled(false);
  const bool finished = state == RunState::Finished;
  // Written for both outcomes, since an unfinished run must get back the buttons that
  // ShowComputing(true) switched off.
  cmdStart_->setEnabled(!finished);
  cmdStep_->setEnabled(!finished);
}

void CalculatePanel::RestoreRunControls() {
  for (NumberLineEdit* field : txtT_) field->setReadOnly(false);
  chkSaveData_->setEnabled(true);
  optFBinary_->setEnabled(true);
  optFText_->setEnabled(true);
  cmdStart_->setEnabled(true);
  cmdStep_->setEnabled(true);
}

void CalculatePanel::RunPressed(bool all) {
  // With a handler installed, this returns before PressEnded; the handler's side has to call it
  // once the press is over, or the controls keep their earlier state.
  if (press_) return press_(all);
  if (all) {
    run_.CalculateAll();
  } else {
    run_.CalculateStep();
  }
  PressEnded();
}

// If the run still reports NotStarted after the press, ShowRunState unlocks everything, so the
// user can correct the parameters and press again.
void CalculatePanel::PressEnded() {
  // The check writes the normalised times back; the states follow the run even when the
  // window's observer does not pass them on.
  ShowRunParameters();
  ShowRunState(run_.GetRunState());
}

// Switching off restores only the caption and meaning of cmdStop_. The other controls stay locked
// until PressEnded or RestoreRunControls, because what may be enabled depends on the run's state.
void CalculatePanel::ShowComputing(bool computing) {
  computing_ = computing;
  cmdStop_->setText(computing ? QStringLiteral("Остановить") : QStringLiteral("&Отмена"));
  if (computing) {
    for (NumberLineEdit* field : txtT_) field->setReadOnly(true);
    for (QWidget* control :
         std::initializer_list<QWidget*>{chkSaveData_, optFBinary_, optFText_, cmdStart_, cmdStep_})
      control->setEnabled(false);
  }
}

void CalculatePanel::showEvent(QShowEvent* event) {
  ShowRunParameters();
  PanelFrame::showEvent(event);
}

}  // namespace orbalis
