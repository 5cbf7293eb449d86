// The oscilloscope's measures through the real window, offscreen: the cursors by mouse, keys and
// typed times, the statistics in the information dialog, the sum, difference and phase plane,
// saving a slot's signal, the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "signal/number_text.h"
#include "tests/support/process.h"
#include "tests/support/scripted_window_dialogs.h"
#include "tests/support/temp_dir.h"
#include "tests/vizor/store/signal_bytes.h"
#include "vizor/measure/cursors.h"
#include "vizor/measure/statistics.h"
#include "vizor/store/load_signal_file.h"
#include "vizor/ui/main_window.h"

namespace {

using testsupport::BinaryHeader;
using testsupport::Singles;

const double kPi = std::acos(-1.0);

// The window, field and dialogs are wired as one set for each test. Load opens a computed signal
// through the real menu item, so signals fill the slots in the order of the calls, starting with
// slot 1.
class MeasureWindowTest : public ::testing::Test {
 protected:
  // The members are built in the order of their declaration below, so the dialogs and the field
  // exist before the form is made from them.
  MeasureWindowTest() : field(dialogs), form(std::make_unique<vizor::TForm1>(field, dialogs)) {}

  template <typename T>
  T* Find(const QString& name) {
    T* widget = form->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  QString Text(const QString& edit) { return Find<QLineEdit>(edit)->text(); }
  void Trigger(const char* action) { Find<QAction>(QString::fromLatin1(action))->trigger(); }
  // A binary one-variable signal of `count` samples of `value` at `freq` Hz from `start`.
  void Load(const std::string& name, const std::string& remark, int freq, float start, int count,
            const std::function<double(double)>& value) {
    // The file holds single-precision numbers, so each value is rounded to float here.
    // Expectations on loaded samples must allow for that rounding.
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
      values.push_back(static_cast<float>(value(start + double(i) / freq)));
    const std::string path = dir.File(name);
    testsupport::WriteFileBytes(path, BinaryHeader(remark, "", freq, 0, start) + Singles(values));
    dialogs.paths.push_back(path);
    // Opens the queued file at once, into the first free slot. A rescale answer must be queued
    // before Load is called if the view is to be fitted.
    Trigger("N2");
  }
  void Mouse(QEvent::Type type, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* image = Find<QWidget>(QStringLiteral("Image1"));
    // Cursors are vertical lines, so only the column matters and the row is fixed at 100.
    const QPointF at(x, 100);
    // A press and a move carry the left button as held and a release carries none, so a sequence
    // of press, moves and release acts as one drag.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, image->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(image, &event);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Keys go straight to the picture, whichever widget has the focus.
    QTest::keyClick(Find<QWidget>(QStringLiteral("Image1")), key, modifiers);
  }
  int Column(int cursor) {
    // Turns a cursor's time into a pixel column through the current view, so results depend on how
    // the view was fitted.
    return vizor::PixelColumn(field.Position, form->Cursors().Position(cursor));
  }

  testsupport::TempDir dir;
  vizortest::ScriptedWindowDialogs dialogs;
  vizor::TField field;
  std::unique_ptr<vizor::TForm1> form;
};

TEST_F(MeasureWindowTest, CursorsAreDraggedAndMovedByKeys) {
  // 10 Hz samples of sin(2 pi t) over 0 ... 2 s, fitted: 230 pixels a second.
  dialogs.rescaleAnswers = {true};
  Load("sine.dbn", "sine", 10, 0.0f, 21, [](double t) { return std::sin(2 * kPi * t); });
  const QSize before = form->size();
  Trigger("N31");
  EXPECT_TRUE(form->CursorsShown());
  EXPECT_TRUE(Find<QWidget>(QStringLiteral("CursorPanel"))->isVisible() ||
              !form->isVisible());  // visible as soon as the window is
  EXPECT_GT(form->height(), before.height());
  // The cursors start at a third and two thirds of the picture: 460 / 3 = 153.3 and 920 / 3 =
  // 306.7, cut to whole columns.
  EXPECT_EQ(Column(1), 153);
  EXPECT_EQ(Column(2), 306);

  // The arrows move the active cursor by a pixel; Shift by a sample of the slot chosen.
  Key(Qt::Key_Right);
  EXPECT_EQ(Column(1), 154);
  // With Control the step is ten pixels, from 154 to 144.
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Column(1), 144);
  Key(Qt::Key_Right, Qt::ShiftModifier);  // 144 px = 0.626 s: the next sample, 0.7 s
  EXPECT_FLOAT_EQ(form->Cursors().Position(1), 0.7f);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  // One sample back from 0.7 s. The comparison is in single precision because sample times need
  // not be exact decimals.
  EXPECT_FLOAT_EQ(form->Cursors().Position(1), 0.6f);
  Key(Qt::Key_Space);
  EXPECT_EQ(form->Cursors().Active(), 2);
  Key(Qt::Key_Right);
  EXPECT_EQ(Column(2), 307);
  // After the switch to cursor 2 the arrows must leave cursor 1 where it was.
  EXPECT_FLOAT_EQ(form->Cursors().Position(1), 0.6f);

  // A press on cursor 1's column takes it; dragging with Shift snaps it to the nearest sample.
  Mouse(QEvent::MouseButtonPress, Column(1) + 2);
  EXPECT_EQ(form->Cursors().Active(), 1);
  Mouse(QEvent::MouseMove, 60);
  // The cursor goes to the mouse's column itself; the two pixels by which the press missed it are
  // not carried along.
  EXPECT_EQ(Column(1), 60);
  Mouse(QEvent::MouseMove, 60, Qt::ShiftModifier);  // 60 px = 0.26 s: the sample at 0.3 s
  // 60 / 230 = 0.261 s lies 0.039 from the sample at 0.3 s and 0.061 from the one at 0.2 s.
  EXPECT_FLOAT_EQ(form->Cursors().Position(1), 0.3f);
  EXPECT_EQ(Text(QStringLiteral("Edit11")).left(1), QStringLiteral("("));  // "Курсор:" as ever
  Mouse(QEvent::MouseButtonRelease, 60);
  Mouse(QEvent::MouseMove, 200);  // no button: the cursors stay
  EXPECT_FLOAT_EQ(form->Cursors().Position(1), 0.3f);

  // The readouts: t, Δt, 1/Δt and the slot's values at the cursors.
  Key(Qt::Key_2);
  form->findChild<QLineEdit*>(QStringLiteral("CursorTime2"))->setText(QStringLiteral("0.8"));
  // Setting the text alone moves nothing; Return makes the window take the typed time.
  QTest::keyClick(Find<QLineEdit>(QStringLiteral("CursorTime2")), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(form->Cursors().Position(2), 0.8);
  EXPECT_EQ(Text(QStringLiteral("CursorTime1")), QStringLiteral("0.3"));
  // 0.8 - 0.3 = 0.5 s between the cursors, and 1 / 0.5 = 2 for the frequency.
  EXPECT_EQ(Text(QStringLiteral("CursorDeltaT")), QStringLiteral("0.5"));
  EXPECT_EQ(Text(QStringLiteral("CursorFrequency")), QStringLiteral("2"));
  const std::string v1 = Text(QStringLiteral("CursorSlot1Value1")).toStdString();
  // The expected value goes through float first, as the sample did in the file, so that both are
  // turned into the same text.
  EXPECT_EQ(v1, vizor::MeasuredText(static_cast<float>(std::sin(2 * kPi * 0.3)), '.'));
  EXPECT_EQ(Find<QLineEdit>(QStringLiteral("CursorSlot1Value1"))->palette().color(QPalette::Text),
            QColor(128, 0, 0));  // slot 1's maroon

  Trigger("N31");
  EXPECT_FALSE(form->CursorsShown());
  // Hiding the panel must give back exactly the height that showing it added.
  EXPECT_EQ(form->size(), before);
  Key(Qt::Key_Right);  // the keys are the picture's own again
  EXPECT_FLOAT_EQ(form->Cursors().Position(1), 0.3f);
}

// Numbers typed into the cursors' fields take a comma or a point; the window writes the
// system's separator.
TEST_F(MeasureWindowTest, CursorTimesTakeEitherSeparator) {
  // Set before the panel appears; the default separator is the point, as the test above shows.
  form->SetDecimalSeparator(',');
  Load("sine.dbn", "sine", 10, 0.0f, 21, [](double t) { return t; });
  Trigger("N31");
  QLineEdit* time1 = Find<QLineEdit>(QStringLiteral("CursorTime1"));
  // The third entry combines surrounding spaces, a minus sign, a comma and an exponent: -2.5 * 0.1
  // = -0.25.
  const std::pair<QString, double> typings[] = {{QStringLiteral("0,25"), 0.25},
                                                {QStringLiteral("1.5"), 1.5},
                                                {QStringLiteral(" -2,5e-1 "), -0.25}};
  for (const auto& [typed, t] : typings) {
    time1->setText(typed);
    QTest::keyClick(time1, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(form->Cursors().Position(1), t) << typed.toStdString();
  }
  // The field is rewritten in the window's own form, so the exponent and the spaces are gone.
  EXPECT_EQ(time1->text(), QStringLiteral("-0,25"));
  time1->setText(QStringLiteral("abc"));
  QTest::keyClick(time1, Qt::Key_Return);
  // Text that is no number leaves the cursor at its last time.
  EXPECT_DOUBLE_EQ(form->Cursors().Position(1), -0.25);
  EXPECT_EQ(Text(QStringLiteral("CursorSlot1Value1")), QStringLiteral("—"));  // before the first
}

TEST_F(MeasureWindowTest, InformationShowsTheStatisticsInTheSystemsSeparator) {
  form->SetDecimalSeparator(',');
  // One full period of a sine raised by 0.5, sampled with both ends included: 101 samples over 0
  // to 1 s.
  Load("sine.dbn", "sine", 100, 0.0f, 101, [](double t) { return 0.5 + std::sin(2 * kPi * t); });
  dialogs.menuChoices = {"N22"};
  form->SlotButtonClick(1);
  ASSERT_EQ(dialogs.infos.size(), 1u);
  const vizor::SignalInfoTexts& info = dialogs.infos[0];
  EXPECT_EQ(info.Freq, "100,0");
  // 101 samples / 100 Hz = 1.01 s, one sample period more than the time between the first and
  // last.
  EXPECT_EQ(info.Duration, "1,01000 (в секундах)");
  // The rows are looked up by their labels. A label that is missing gives an empty text, which
  // fails the comparison.
  std::map<std::string, std::string> rows(info.Statistics.begin(), info.Statistics.end());
  EXPECT_EQ(rows["Отсчётов:"], "101");
  // The sine reaches 1 at a quarter of its period, so the peak is 0.5 + 1 = 1.5 at 0.25 s.
  EXPECT_EQ(rows["Максимум:"], "1,5 при t = 0,25 с");
  EXPECT_EQ(rows["Частота:"], "—");  // one rising crossing only, at 1 s
  // The same numbers as the library gives for the loaded signal.
  const vizor::SignalStatistics s = vizor::Statistics(*field.Function(1));
  // Compared with the library instead of a literal, because the second end sample and the rounding
  // to float shift the mean a little from 0.5.
  EXPECT_EQ(rows["Среднее:"], vizor::MeasuredText(s.Y.Mean, ','));
}

// vizor-calc prints the numbers the window shows: its lines, written as the window writes
// numbers, are the information dialog's rows.
TEST_F(MeasureWindowTest, VizorCalcGivesTheNumbersOfTheWindow) {
  form->SetDecimalSeparator(',');
  // Ten seconds of a 1 Hz sine decaying as exp(-0.2 t), which gives enough periods for a frequency
  // and a ratio of peaks.
  Load("damped.dbn", "damped", 100, 0.0f, 1001,
       [](double t) { return std::exp(-0.2 * t) * std::sin(2 * kPi * t); });
  dialogs.menuChoices = {"N22"};
  form->SlotButtonClick(1);
  ASSERT_EQ(dialogs.infos.size(), 1u);
  std::map<std::string, std::string> rows(dialogs.infos[0].Statistics.begin(),
                                          dialogs.infos[0].Statistics.end());
  testsupport::ProcessOptions options;
  options.outputFile = dir.File("calc.txt");
  ASSERT_EQ(testsupport::RunProcess(VIZOR_CALC, {dir.File("damped.dbn")}, options).exitCode, 0);
  std::map<std::string, double> calc;
  std::istringstream lines(testsupport::ReadFileBytes(options.outputFile));
  for (std::string line; std::getline(lines, line);) {
    // The lines have the form name=number. Those whose right side is not a number are left out of
    // the map; a name never printed reads as 0 further down.
    const std::size_t eq = line.find('=');
    double value = 0;
    if (signalfile::ReadTypedNumber(line.substr(eq + 1), value) == signalfile::TypedNumber::Number)
      calc[line.substr(0, eq)] = value;
  }
  auto shown = [](double value) { return vizor::MeasuredText(value, ','); };
  EXPECT_EQ(rows["Минимум:"], shown(calc["a.min"]) + " при t = " + shown(calc["a.min_t"]) + " с");
  EXPECT_EQ(rows["Максимум:"], shown(calc["a.max"]) + " при t = " + shown(calc["a.max_t"]) + " с");
  EXPECT_EQ(rows["Среднее:"], shown(calc["a.mean"]));
  EXPECT_EQ(rows["Среднеквадратичное:"], shown(calc["a.rms"]));
  EXPECT_EQ(rows["Частота:"], shown(calc["a.frequency"]) + " Гц");
  // Searching backwards from position 0 is a test for the beginning of the text: the row goes on
  // in brackets after the number, and only the number is compared.
  EXPECT_EQ(rows["Период:"].rfind(shown(calc["a.period"]) + " с (", 0), 0u) << rows["Период:"];
  EXPECT_EQ(rows["Отношение пиков:"].rfind(shown(calc["a.peak_ratio"]) + " (", 0), 0u)
      << rows["Отношение пиков:"];
  // Peaks one second apart differ by the factor exp(-0.2), about 0.8187. The tolerance allows for
  // peaks estimated from samples.
  EXPECT_NEAR(calc["a.peak_ratio"], std::exp(-0.2), 1e-4);
}

TEST_F(MeasureWindowTest, DifferenceGoesIntoTheFirstFreeSlot) {
  // The signals differ in rate and length: 10 Hz up to 10 s and 20 Hz up to 7.5 s, so the
  // subtraction has to match times instead of sample numbers.
  Load("x.dbn", "x", 10, 0.0f, 101, [](double t) { return std::cos(t); });
  Load("c.dbn", "cos t", 20, 0.0f, 151, [](double t) { return std::cos(t) + 0.01; });
  dialogs.pairAnswers = {{1, 2}};
  dialogs.rescaleAnswers = {true};
  // The two openings have asked their own rescale questions, so the count is taken after them.
  const int questionsBefore = dialogs.rescaleQuestions;
  Trigger("N10");
  ASSERT_EQ(dialogs.pairQuestions.size(), 1u);
  const vizor::SlotPairQuestion& q = dialogs.pairQuestions[0];
  EXPECT_EQ(q.Caption, "Вычитание");
  // The question lists the loaded slots with their remarks free of the padding the file has.
  EXPECT_EQ(q.Slots, (std::vector<std::pair<int, std::string>>{{1, "x"}, {2, "cos t"}}));
  EXPECT_EQ(q.DefaultA, 1);
  EXPECT_EQ(q.DefaultB, 2);
  EXPECT_EQ(q.ResultSlot, 3);
  ASSERT_TRUE(field.Loaded(3));
  EXPECT_EQ(Find<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("x − cos t"));
  EXPECT_EQ(dialogs.rescaleQuestions, questionsBefore + 1);
  const vizor::TFunction& d = *field.Function(3);
  // Samples 0 to 75 at 10 Hz cover 0 to 7.5 s, both ends included.
  EXPECT_EQ(d.Count(), 76);  // x's samples up to 7.5 s, where cos t ends
  EXPECT_EQ(d.Color, 0x000080u);
  for (int i = 0; i < d.Count(); ++i) EXPECT_NEAR(d.Sample(i).Y, -0.01, 1e-6) << i;
  EXPECT_NEAR(field.Position.TopValue(), -0.01, 1e-3);  // fitted to it
  EXPECT_TRUE(dialogs.notices.empty());

  // Refusals are notices, not faults to report.
  const std::string pairs = dir.File("pairs.dbn");
  // The 1 after the rate marks a signal of two variables, so the four numbers are two points (x,
  // y). It goes into slot 4, after the result in slot 3.
  testsupport::WriteFileBytes(pairs, BinaryHeader("xy", "", 10, 1, 0.0f) + Singles({1, 2, 3, 4}));
  dialogs.paths.push_back(pairs);
  Trigger("N2");
  dialogs.pairAnswers = {{4, 1}};
  Trigger("N9");
  EXPECT_EQ(
      dialogs.notices.back(),
      "Складывать и вычитать можно только функции вида x(t), а в ячейке 4 функция вида f(x,y)");
  // Starts at 50 s, long after slot 1 ends at 10 s, so the two share no time.
  Load("late.dbn", "late", 10, 50.0f, 10, [](double t) { return t; });
  dialogs.pairAnswers = {{1, 5}};
  Trigger("N10");
  EXPECT_EQ(dialogs.notices.back(),
            "Функции в ячейках 1 и 5 не перекрываются по времени: общих отсчётов нет");
  // A refusal must not fill the slot that the result would have taken.
  EXPECT_FALSE(field.Loaded(6));
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(MeasureWindowTest, PhasePlaneOfXAndItsDerivativeIsACircle) {
  // 315 samples at 50 Hz reach 314 / 50 = 6.28 s, just short of 2 pi, so the circle is gone round
  // once.
  Load("x.dbn", "x", 50, 0.0f, 315, [](double t) { return std::cos(t); });
  Load("v.dbn", "x'", 50, 0.0f, 315, [](double t) { return -std::sin(t); });
  dialogs.pairAnswers = {{1, 2}};
  Trigger("N32");
  ASSERT_EQ(dialogs.pairQuestions.size(), 1u);
  EXPECT_EQ(dialogs.pairQuestions[0].Caption, "Фазовая плоскость");
  ASSERT_TRUE(field.Loaded(3));
  const vizor::TFunction& p = *field.Function(3);
  EXPECT_TRUE(p.TwoVariable);
  EXPECT_EQ(Find<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("(x, x')"));
  // Both signals have the same times, so each pair of samples gives one point.
  ASSERT_EQ(p.Count(), 315);
  for (int i = 0; i < p.Count(); ++i)
    EXPECT_NEAR(std::hypot(p.Sample(i).X, p.Sample(i).Y), 1.0, 1e-6) << i;
  // Fitted, the circle fills the picture: its trace reaches near all four edges.
  ASSERT_TRUE(field.FitToFunction(3));
  EXPECT_NEAR(field.Position.LeftTime(), -1.0, 1e-3);
  EXPECT_NEAR(field.Position.TopValue(), 1.0, 1e-3);
}

TEST_F(MeasureWindowTest, SaveFunctionWritesWhatReadsBack) {
  // The start of 0.5 s is not zero, so a start time lost in saving would show in every X below.
  Load("x.dbn", "x", 10, 0.5f, 31, [](double t) { return t * t; });
  const std::string saved = dir.File("copy.dbn");
  dialogs.savePaths = {saved};
  dialogs.menuChoices = {"N33"};
  form->SlotButtonClick(1);
  ASSERT_EQ(dialogs.proposedSaveNames, std::vector<std::string>{"x.dbn"});
  vizor::TFunction back;
  ASSERT_TRUE(vizor::LoadSignalFile(back, saved, nullptr, dialogs));
  const vizor::TFunction& f = *field.Function(1);
  ASSERT_EQ(back.Count(), f.Count());
  for (int i = 0; i < f.Count(); ++i) {
    // Exact equality is right here: the samples were singles from the start, and the binary file
    // stores singles.
    EXPECT_EQ(back.Sample(i).X, f.Sample(i).X);
    EXPECT_EQ(back.Sample(i).Y, f.Sample(i).Y);
  }
  // Chosen as "COPY.DBN", it is written as "COPY.dbn", which opens again as binary.
  dialogs.savePaths = {dir.File("COPY.DBN")};
  dialogs.menuChoices = {"N33"};
  form->SlotButtonClick(1);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(dialogs.notices.empty()) << dialogs.notices.front();
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("COPY.dbn")), testsupport::ReadFileBytes(saved));
  form->SetDecimalSeparator(',');
  const std::string table = dir.File("copy.csv");
  dialogs.savePaths = {table};
  dialogs.menuChoices = {"N33"};
  form->SlotButtonClick(1);
  // 3 bytes of byte order mark, 7 of heading, 8 of numbers and two line ends of 2 make 22. The
  // first row is t = 0.5 with 0.5 * 0.5 = 0.25, with a semicolon between columns because the comma
  // is the decimal separator.
  EXPECT_EQ(testsupport::ReadFileBytes(table).substr(0, 22),
            "\xEF\xBB\xBF\"t\";\"x\"\r\n0,5;0,25\r\n");
  const std::string refused = dir.File("copy.txt");
  dialogs.savePaths = {refused};
  dialogs.menuChoices = {"N33"};
  form->SlotButtonClick(1);
  // The extension is refused with a notice naming the path; the three savings before it must have
  // left none.
  ASSERT_EQ(dialogs.notices.size(), 1u);
  EXPECT_NE(dialogs.notices[0].find(refused), std::string::npos);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(MeasureWindowTest, AboutBoxFromTheHelpMenu) {
  // The ampersand marks the letter after it as the menu's keyboard mnemonic and is part of the
  // text.
  EXPECT_EQ(Find<QAction>(QStringLiteral("N15"))->text(), QStringLiteral("&О программе"));
  Trigger("N15");
  EXPECT_EQ(dialogs.abouts, 1);
}

}  // namespace
