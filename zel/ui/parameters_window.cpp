/*
 * Holds the window in which a run is set up, and acts as the run's view while it works. The boxes
 * are the only store of the formula, frequency and times: Description() reads them, Fill() and
 * Form_Load() write them, and RunParameters() adds the output file that SetOutput() left. The
 * generate button passes these to RunGeneration() together with the window itself, through which
 * the run reports progress, messages and failed points. The frequency box is also checked on its
 * own when the focus leaves it.
 */
#include "zel/ui/parameters_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

namespace zel {
namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                 int h = 18) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(x, y, w, h);
  return label;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, w, 22);
  return edit;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, int x, int y,
                       int w) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, w, 27);
  return button;
}

// Both conversions use UTF-8, the encoding of the description's texts, so Cyrillic remarks pass
// through unchanged.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// The translator, error state, dialogs and folders are kept as references; the caller owns them
// and must keep them alive as long as this window is used. A folder chosen here is thereby seen by
// the main window's dialogs as well.
Parameters::Parameters(Translator& translator, ErrorHandlingState& errorState, ZelDialogs& dialogs,
                       DialogFolders& folders, QWidget* parent)
    : QDialog(parent),
      translator_(translator),
      errorState_(errorState),
      dialogs_(dialogs),
      folders_(folders) {
  setObjectName(QStringLiteral("Parameters"));
  setWindowTitle(QStringLiteral("Подготовка к моделированию"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Not modal, so the main window's menu stays usable and can set a new output or fill the boxes
  // while this window is open.
  setModal(false);
  setFixedSize(440, 452);

  auto* explanation = AddLabel(
      this, "lblExplanation",
      QStringLiteral("Здесь можно настроить параметры Генератора: указать функцию, значения "
                     "которой будут генерироваться, частоту генерации этих значений (знач/сек, т.е "
                     "Гц) и их разрядность"),
      12, 8, 416, 48);
  explanation->setWordWrap(true);

  auto* fraFunction = new QGroupBox(QStringLiteral("Функция"), this);
  fraFunction->setObjectName(QStringLiteral("fraFunction"));
  fraFunction->setGeometry(12, 60, 416, 112);
  optOne_ = new QRadioButton(QStringLiteral("Одной переменной"), fraFunction);
  optOne_->setObjectName(QStringLiteral("optOne"));
  optOne_->setGeometry(12, 22, 180, 20);
  optTwo_ = new QRadioButton(QStringLiteral("Двух переменных"), fraFunction);
  optTwo_->setObjectName(QStringLiteral("optTwo"));
  optTwo_->setGeometry(210, 22, 180, 20);
  // clicked is emitted for the user's clicks but not for setChecked(), so code that selects a
  // button has to call ShowY() itself, as Form_Load() and Fill() do.
  connect(optOne_, &QRadioButton::clicked, this, &Parameters::optOne_Click);
  connect(optTwo_, &QRadioButton::clicked, this, &Parameters::optTwo_Click);
  AddLabel(fraFunction, "lblX", QStringLiteral("X(t)="), 12, 55, 40);
  funcX_ = AddEdit(fraFunction, "FuncX", 56, 52, 348);
  lblY_ = AddLabel(fraFunction, "lblY", QStringLiteral("Y(t)="), 12, 83, 40);
  funcY_ = AddEdit(fraFunction, "FuncY", 56, 80, 348);

  AddLabel(this, "lblRemark", QStringLiteral("Примечания"), 12, 185, 190);
  remark_ = AddEdit(this, "Remark", 210, 182, 218);
  remark_->setToolTip(QStringLiteral("Выводятся в углу Осцилографа"));

  AddLabel(this, "lblFrequency", QStringLiteral("Частота дискретизации, Гц"), 12, 215, 190);
  frequency_ = new QComboBox(this);
  frequency_->setObjectName(QStringLiteral("Frequency"));
  frequency_->setGeometry(210, 212, 120, 24);
  frequency_->setEditable(true);
  // Typed frequencies are not added to the list, so the item indexes stay fixed; Form_Load()
  // relies on index 1 being "100".
  frequency_->setInsertPolicy(QComboBox::NoInsert);
  frequency_->addItems({QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("8000"),
                        QStringLiteral("11025"), QStringLiteral("44100")});
  // The box and its inner line edit are separate widgets and either may report the loss of focus,
  // so both are watched.
  frequency_->installEventFilter(this);
  frequency_->lineEdit()->installEventFilter(this);

  auto* fraTime = new QGroupBox(QStringLiteral("Временные параметры"), this);
  fraTime->setObjectName(QStringLiteral("fraTime"));
  fraTime->setGeometry(12, 244, 416, 84);
  AddLabel(fraTime, "lblStart", QStringLiteral("Начальное время"), 12, 25, 150);
  starttime_ = AddEdit(fraTime, "starttime", 170, 22, 100);
  AddLabel(fraTime, "lblStartUnit", QStringLiteral(",c"), 274, 25, 30);
  AddLabel(fraTime, "lblFinish", QStringLiteral("Конечное"), 12, 53, 150);
  finishtime_ = AddEdit(fraTime, "finishtime", 170, 50, 100);
  AddLabel(fraTime, "lblFinishUnit", QStringLiteral(",c"), 274, 53, 30);

  chkImage_ = new QCheckBox(QStringLiteral("Вывести на Осцилограф после генерирования"), this);
  chkImage_->setObjectName(QStringLiteral("chkImage"));
  chkImage_->setGeometry(12, 336, 416, 20);

  pBar_ = new QProgressBar(this);
  pBar_->setObjectName(QStringLiteral("PBar"));
  pBar_->setGeometry(12, 362, 416, 16);
  pBar_->setTextVisible(false);
  diskWrite_ = AddLabel(this, "DiskWrite", QStringLiteral("Запись в файл...."), 12, 382, 200);

  auto* save =
      AddButton(this, "cmdSaveDescription", QStringLiteral("Сохранить описание..."), 12, 412, 160);
  connect(save, &QPushButton::clicked, this, &Parameters::cmdSaveDescription_Click);
  cmdGenerate_ = AddButton(this, "cmdGenerate", QStringLiteral("Сгенерировать..."), 196, 412, 130);
  // Enter starts a run from the text boxes.
  cmdGenerate_->setDefault(true);
  connect(cmdGenerate_, &QPushButton::clicked, this, &Parameters::cmdGenerate_Click);
  auto* cancel = AddButton(this, "cmdCancel", QStringLiteral("Отмена"), 336, 412, 92);
  connect(cancel, &QPushButton::clicked, this, &Parameters::cmdCancel_Click);

  // Must come last, because it writes to widgets created above.
  Form_Load();
}

// Puts the window into its starting state, both at construction and when it is shown again after
// Cancel. The output file and layout are not touched; SetOutput() sets those.
void Parameters::Form_Load() {
  const FormulaDescription defaults;
  funcX_->setText(Q(defaults.FormulaX));
  funcY_->setText(Q(defaults.FormulaY));
  remark_->clear();
  frequency_->setCurrentIndex(1);
  // Sets the text as well as the index, so a frequency typed earlier is replaced even if item 1
  // was still the current one.
  frequency_->setEditText(frequency_->itemText(1));
  starttime_->setText(Q(defaults.StartText));
  finishtime_->setText(Q(defaults.EndText));
  optOne_->setChecked(true);
  // The Y box now holds its default but stays hidden until two variables are chosen.
  ShowY(false);
  chkImage_->setChecked(true);
  // The bar and the writing notice stay hidden until a run turns them on.
  pBar_->hide();
  diskWrite_->hide();
  loaded_ = true;
}

// Hiding does not clear the box, so a Y formula survives switching to one variable and back.
void Parameters::ShowY(bool show) {
  funcY_->setVisible(show);
  lblY_->setVisible(show);
}

void Parameters::optOne_Click() { ShowY(false); }

void Parameters::optTwo_Click() { ShowY(true); }

void Parameters::SetOutput(const std::string& outFileName, bool isBinary) {
  outFileName_ = outFileName;
  isBinary_ = isBinary;
}

// Takes the texts exactly as they stand in the boxes, without checking that they are numbers or
// valid formulas.
FormulaDescription Parameters::Description() const {
  FormulaDescription d;
  d.TwoVariables = optTwo_->isChecked();
  d.FormulaX = S(funcX_->text());
  // The hidden Y box of one variable is no part of the description.
  d.FormulaY = d.TwoVariables ? S(funcY_->text()) : std::string();
  d.Remark = S(remark_->text());
  d.FrequencyText = S(frequency_->currentText());
  d.StartText = S(starttime_->text());
  d.EndText = S(finishtime_->text());
  return d;
}

// Replaces the texts of the description only; the oscilloscope check box and the output file stay
// as they are.
void Parameters::Fill(const FormulaDescription& d) {
  funcX_->setText(Q(d.FormulaX));
  // A one-variable description without a Y formula leaves the hidden box as it is.
  if (d.TwoVariables || !d.FormulaY.empty()) funcY_->setText(Q(d.FormulaY));
  remark_->setText(Q(d.Remark));
  // The text is set without touching the list, so a frequency that is not among the items, such as
  // 250, is accepted too.
  frequency_->setEditText(Q(d.FrequencyText));
  starttime_->setText(Q(d.StartText));
  finishtime_->setText(Q(d.EndText));
  (d.TwoVariables ? optTwo_ : optOne_)->setChecked(true);
  ShowY(d.TwoVariables);
}

// Numbers are still passed as text here; RunGeneration() is the one to refuse them and name the
// box to return to.
GenerationParameters Parameters::RunParameters() const {
  const FormulaDescription d = Description();
  GenerationParameters p;
  p.FormulaX = d.FormulaX;
  p.FormulaY = d.FormulaY;
  p.TwoVariables = d.TwoVariables;
  p.Remark = d.Remark;
  p.FrequencyText = d.FrequencyText;
  p.StartText = d.StartText;
  p.EndText = d.EndText;
  p.OutFileName = outFileName_;
  p.layout = isBinary_ ? signalfile::Layout::Binary : signalfile::Layout::Text;
  return p;
}

// Only watches: the event is passed on to QDialog in either case, so the boxes handle their focus
// as usual.
bool Parameters::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == frequency_ || watched == frequency_->lineEdit()) &&
      event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window taking the focus, or the box's own list, is not leaving the box.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                         !frequency_->isAncestorOf(QApplication::focusWidget()) &&
                         QApplication::focusWidget() != frequency_;
    // The check runs once the focus has moved, so that it can put the focus back.
    if (leaving && !frequencyCheckPending_) {
      // One departure may be reported by both the box and its line edit; the flag keeps that to a
      // single check and so a single message.
      frequencyCheckPending_ = true;
      QTimer::singleShot(0, this, &Parameters::Frequency_LostFocus);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Parameters::Frequency_LostFocus() {
  // Cleared before anything can return, otherwise an early exit would block later checks.
  frequencyCheckPending_ = false;
  // The window may have been hidden between the focus event and this call; then there is nothing
  // to correct.
  if (!isVisible()) return;
  // Two kinds of refusal: text that cannot be read brings its own message, while a number that
  // reads well but is zero or negative gets the message about a positive value.
  const FieldNumber frequency = ReadFrequencyField(S(frequency_->currentText()));
  if (frequency.ok && frequency.value > 0.0) return;
  dialogs_.ShowMessage(frequency.ok ? InField(kNeedPositive, kFrequencyField) : frequency.message);
  frequency_->setFocus(Qt::OtherFocusReason);
}

void Parameters::cmdGenerate_Click() {
  // The call returns when the run is over; meanwhile the run calls back into this window's
  // progress, notice and question methods. The error state is shared between runs, so it is passed
  // in and not created here.
  const RunResult result = RunGeneration(RunParameters(), translator_, errorState_, *this);
  if (result.outcome == RunOutcome::Completed && chkImage_->isChecked())
    dialogs_.ShowInOscilloscope(outFileName_);
  // Only a refusal names a box to correct. After other outcomes the focus stays where it is.
  if (result.outcome != RunOutcome::Refused) return;
  switch (result.focus) {
    case FocusBox::Frequency:
      frequency_->setFocus(Qt::OtherFocusReason);
      break;
    case FocusBox::Start:
      starttime_->setFocus(Qt::OtherFocusReason);
      break;
    case FocusBox::End:
      finishtime_->setFocus(Qt::OtherFocusReason);
      break;
    case FocusBox::FormulaX:
      funcX_->setFocus(Qt::OtherFocusReason);
      break;
    case FocusBox::FormulaY:
      funcY_->setFocus(Qt::OtherFocusReason);
      break;
    case FocusBox::None:
      break;
  }
}

void Parameters::cmdCancel_Click() {
  // This is what sets Cancel apart from closing the window: the next ShowParameters() sees the
  // window as not loaded and restores the defaults.
  loaded_ = false;
  hide();
}

// Closing by the frame arrives here. The window is hidden but stays loaded, so the texts are there
// when it is shown again.
void Parameters::reject() { hide(); }

void Parameters::keyPressEvent(QKeyEvent* event) {
  // Esc is swallowed here; passed on, QDialog would call reject() and hide the window.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void Parameters::cmdSaveDescription_Click() {
  FileRequest request;
  request.title = "Сохранить описание функции";
  request.filter = "*.zel|*.zel";
  request.folder = folders_.Start();
  request.defaultSuffix = "zel";
  const std::optional<std::string> path = dialogs_.SaveFile(request);
  if (!path) return;
  folders_.Chose(*path);
  // The boxes are written as they are, so an unfinished formula can be saved as well. An empty
  // text means success.
  const std::string message = WriteFormulaDescription(*path, Description());
  if (!message.empty()) dialogs_.ShowMessage(message);
}

void Parameters::ShowMessage(const std::string& text) { dialogs_.ShowMessage(text); }

void Parameters::SetProgressRange(int minimum, int maximum) {
  pBar_->setRange(minimum, maximum);
  // Leaves the bar at its lower end, so the distance computed in SetProgressValue() starts from 0.
  pBar_->setValue(minimum);
  // No computed look is negative, so the first value after this is sure to be painted.
  paintedLook_ = -1;
}

void Parameters::SetProgressValue(int value) {
  pBar_->setValue(value);
  // The run sets the value every 50 samples; repaint only when the bar would look different
  // (its filled width or its percentage), so a long run is not slowed down by repainting.
  const qint64 span = std::max(1, pBar_->maximum() - pBar_->minimum());
  // Read back from the bar, since QProgressBar ignores a value outside its range.
  const qint64 done = static_cast<qint64>(pBar_->value()) - pBar_->minimum();
  // Packs the filled width and the percentage into one number; the percentage stays below 1000, so
  // the two cannot mix. With a range of 0 to 100000 and a bar 416 wide, 25000 gives 104 pixels and
  // 25 percent, thus 104025, and 25050 gives the same, so nothing is painted. The 64-bit type
  // keeps the products from overflowing on long runs.
  const qint64 look = (done * pBar_->width() / span) * 1000 + done * 100 / span;
  if (look == paintedLook_) return;
  paintedLook_ = look;
  // Paints at once; update() would wait for the event loop, to which the click handler has not yet
  // returned during a run.
  pBar_->repaint();
}

void Parameters::SetProgressVisible(bool visible) {
  pBar_->setVisible(visible);
  if (visible) pBar_->repaint();
}

void Parameters::SetWritingNotice(bool visible) {
  diskWrite_->setVisible(visible);
  // The whole window is painted immediately, so the notice appears before the writing it announces
  // takes up the thread.
  repaint();
}

ErrorChoice Parameters::AskFailedPoint(const std::string& message) {
  const ErrorChoice choice = dialogs_.AskFailedPoint(message);
  // Redraws the area the question may have covered, since the run goes on without a return to the
  // event loop here.
  repaint();
  return choice;
}

}  // namespace zel
