// The generator's windows driven through their real widgets, offscreen, on scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "apps/zel/zel_options.h"
#include "tests/support/process.h"
#include "tests/support/system_locale.h"
#include "tests/support/temp_dir.h"
#include "zel/core/installed_data.h"
#include "zel/description/formula_description.h"
#include "zel/ui/about_dialog.h"
#include "zel/ui/dialog_folders.h"
#include "zel/ui/failed_point_dialog.h"
#include "zel/ui/file_type_dialog.h"
#include "zel/ui/main_window.h"
#include "zel/ui/parameters_window.h"
#include "zel/ui/program_icon.h"

namespace {

using testsupport::Le16;
using testsupport::LeFloat;

// Answers the program's dialogs from queues, so no modal window waits for a user. Requests and
// messages are recorded for the tests to check. Answers must be queued before the click that needs
// them; an answer is used once, and one that was not asked for stays for the next question.
class ScriptedZelDialogs : public zel::ZelDialogs {
 public:
  std::vector<std::string> messages;
  std::vector<zel::FileRequest> saveRequests;
  std::vector<zel::FileRequest> openRequests;
  std::deque<std::string> savePaths;  ///< empty: cancel
  std::deque<std::string> openPaths;  ///< empty: cancel
  std::deque<bool> fileTypes;         ///< empty: "Двоичный"
  // Counted because the answer alone would not show whether the question was asked at all.
  int fileTypeQuestions = 0;
  std::vector<std::string> failedPoints;
  std::deque<zel::ErrorChoice> choices;  ///< empty: "Закончить"
  std::vector<std::string> shownInOscilloscope;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // The request is recorded before the answer is looked up, so cancelled dialogs can be checked
  // too.
  std::optional<std::string> SaveFile(const zel::FileRequest& request) override {
    saveRequests.push_back(request);
    return Next(savePaths);
  }
  std::optional<std::string> OpenFile(const zel::FileRequest& request) override {
    openRequests.push_back(request);
    return Next(openPaths);
  }
  // True stands for the binary layout and false for the text layout.
  bool ChooseFileType() override {
    ++fileTypeQuestions;
    if (fileTypes.empty()) return true;
    const bool binary = fileTypes.front();
    fileTypes.pop_front();
    return binary;
  }
  void ShowInOscilloscope(const std::string& path) override { shownInOscilloscope.push_back(path); }
  zel::ErrorChoice AskFailedPoint(const std::string& message) override {
    failedPoints.push_back(message);
    // With no answer queued the run ends at its first failed point, so a test that expects no
    // failure does not go on past one.
    if (choices.empty()) return zel::ErrorChoice::Finish;
    const zel::ErrorChoice choice = choices.front();
    choices.pop_front();
    return choice;
  }

 private:
  // The path is copied before pop_front, which destroys the element that front() refers to.
  static std::optional<std::string> Next(std::deque<std::string>& queue) {
    if (queue.empty()) return std::nullopt;
    std::string path = queue.front();
    queue.pop_front();
    return path;
  }
};

// Fills text up to a fixed field of the binary header: "Sin(t)" in 40 gets 34 spaces. The text
// must not be longer than width, because the unsigned difference would wrap round to a huge count.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Drives the real windows by the object names of their widgets, with the scripted dialogs behind
// them. A test calls New, or opens a description, before it uses Find, SetText or Click, since
// these look inside the parameters window.
class ZelWindowsTest : public ::testing::Test {
 protected:
  template <typename T>
  T* Find(const char* name) {
    zel::Parameters* parameters = main.ParametersWindow();
    // The check for null allows a readable failure with the widget's name when the parameters
    // window does not exist yet.
    T* widget =
        parameters == nullptr ? nullptr : parameters->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Sets the text from the program, without key presses or a change of focus. The source texts are
  // UTF-8, which the Cyrillic remarks need.
  void SetText(const char* edit, const char* text) {
    Find<QLineEdit>(edit)->setText(QString::fromUtf8(text));
  }
  // click() runs the button's action but does not move the focus to it, which matters where a test
  // checks the focus afterwards.
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  // Queues the output name and then the file type, the two questions File → New asks, and runs the
  // command. The ASSERT leaves this helper only, not the test that called it.
  void New(const std::string& path, bool binary = true) {
    dialogs.savePaths.push_back(path);
    dialogs.fileTypes.push_back(binary);
    main.cmdNew_Click();
    ASSERT_NE(main.ParametersWindow(), nullptr);
  }

  // The order of these members matters: main uses dialogs and so is declared after it. It is
  // destroyed first, while the dialogs and the folder still exist.
  testsupport::TempDir dir;
  ScriptedZelDialogs dialogs;
  zel::ZelMain main{ZEL_TABLE_DIR, dialogs};
};

TEST_F(ZelWindowsTest, CancellingTheOutputNameAsksNothingMore) {
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Генератор"));
  // No path is queued, so the save dialog is cancelled.
  main.cmdNew_Click();
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{zel::kNeedOutputName});
  // The type is asked for after the name, so a cancelled name must leave this count at 0.
  EXPECT_EQ(dialogs.fileTypeQuestions, 0);
  EXPECT_EQ(main.ParametersWindow(), nullptr);
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Имя и тип выходного файла");
  // The leading space belongs to the proposed name.
  EXPECT_EQ(dialogs.saveRequests[0].fileName, " Untitled.dbn");
  EXPECT_EQ(dialogs.saveRequests[0].filter, "Двоичный  (*.dbn)|*.dbn|Текстовый (*.dxt)|*.dxt");
  EXPECT_EQ(dialogs.saveRequests[0].folder, ZEL_TABLE_DIR);
}

TEST_F(ZelWindowsTest, ParametersWindowOpensWithItsDefaults) {
  New(dir.File("a.dbn"));
  zel::Parameters* parameters = main.ParametersWindow();
  EXPECT_TRUE(parameters->isVisible());
  EXPECT_EQ(parameters->windowTitle(), QStringLiteral("Подготовка к моделированию"));
  EXPECT_EQ(Find<QLineEdit>("FuncX")->text(), QStringLiteral("Cos(t)+Sin(2*t)"));
  // The Y box exists from the start but is hidden until two variables are chosen, and it is hidden
  // again on the way back.
  EXPECT_FALSE(Find<QLineEdit>("FuncY")->isVisible());
  EXPECT_EQ(Find<QComboBox>("Frequency")->currentText(), QStringLiteral("100"));
  EXPECT_EQ(Find<QComboBox>("Frequency")->count(), 5);
  EXPECT_EQ(Find<QLineEdit>("starttime")->text(), QStringLiteral("0"));
  EXPECT_EQ(Find<QLineEdit>("finishtime")->text(), QStringLiteral("1"));
  EXPECT_FALSE(Find<QProgressBar>("PBar")->isVisible());
  EXPECT_FALSE(Find<QLabel>("DiskWrite")->isVisible());
  // The default button is what Enter presses from a text box, which the test of comma times relies
  // on.
  EXPECT_TRUE(Find<QPushButton>("cmdGenerate")->isDefault());
  EXPECT_EQ(Find<QLineEdit>("Remark")->toolTip(), QStringLiteral("Выводятся в углу Осцилографа"));
  Find<QRadioButton>("optTwo")->click();
  EXPECT_TRUE(Find<QLineEdit>("FuncY")->isVisible());
  Find<QRadioButton>("optOne")->click();
  EXPECT_FALSE(Find<QLineEdit>("FuncY")->isVisible());
}

TEST_F(ZelWindowsTest, SecondNewBringsTheSameWindowWithItsValues) {
  New(dir.File("first.dbn"));
  zel::Parameters* first = main.ParametersWindow();
  SetText("FuncX", "Sin(t)");
  // Hiding is not unloading: the next New must show this same window with "Sin(t)" still in it.
  first->hide();
  New(dir.File("second.dxt"), false);
  EXPECT_EQ(main.ParametersWindow(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(Find<QLineEdit>("FuncX")->text(), QStringLiteral("Sin(t)"));
  // The boxes keep their values, but the output name and the layout are those of the latest New.
  EXPECT_EQ(first->OutFileName(), dir.File("second.dxt"));
  EXPECT_FALSE(first->IsBinary());
  // A second window hidden behind the first would be found here.
  EXPECT_EQ(main.findChildren<zel::Parameters*>().size(), 1);

  // "Отмена" unloads the window: the next New loads it afresh.
  Click("cmdCancel");
  EXPECT_FALSE(first->isVisible());
  New(dir.File("third.dbn"));
  // The object is the same after "Отмена"; unloading resets its boxes to the defaults and does not
  // delete it.
  EXPECT_EQ(main.ParametersWindow(), first);
  EXPECT_EQ(Find<QLineEdit>("FuncX")->text(), QStringLiteral("Cos(t)+Sin(2*t)"));
}

TEST_F(ZelWindowsTest, EscAndTheCloseBoxKeepWhatWasTyped) {
  New(dir.File("kept.dbn"));
  zel::Parameters* parameters = main.ParametersWindow();
  SetText("FuncX", "Sin(t)");
  SetText("Remark", "опыт 1");
  SetText("finishtime", "5");
  // The key goes to the box the user would be typing in, so Esc travels the way it does in use. It
  // must neither hide the window nor unload it.
  Find<QLineEdit>("FuncX")->setFocus();
  QTest::keyClick(Find<QLineEdit>("FuncX"), Qt::Key_Escape);
  EXPECT_TRUE(parameters->isVisible());
  EXPECT_TRUE(parameters->IsLoaded());
  EXPECT_EQ(Find<QLineEdit>("FuncX")->text(), QStringLiteral("Sin(t)"));

  parameters->close();  // the close box hides the window without unloading it
  EXPECT_FALSE(parameters->isVisible());
  // Unlike after "Отмена", the values typed before the close box must still be there.
  New(dir.File("kept.dbn"));
  EXPECT_TRUE(parameters->isVisible());
  EXPECT_EQ(Find<QLineEdit>("FuncX")->text(), QStringLiteral("Sin(t)"));
  EXPECT_EQ(Find<QLineEdit>("Remark")->text(), QStringLiteral("опыт 1"));
  EXPECT_EQ(Find<QLineEdit>("finishtime")->text(), QStringLiteral("5"));
}

TEST_F(ZelWindowsTest, StoppedRunLeavesOnlyTheHeader) {
  const std::string path = dir.File("stopped.dbn");
  New(path);
  // Division by zero at the first point, t = 0; with no choice queued the dialog answers
  // "Закончить".
  SetText("FuncX", "2/t");
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.failedPoints, std::vector<std::string>{"Произошло деление на 0"});
  // A stopped run does not say "Done".
  EXPECT_TRUE(dialogs.messages.empty());
  // The whole file, field by field: a remark of 20 bytes, the X and Y formulas of 40 each, the
  // frequency in 2, a zero byte and the start time in 4, which makes 107. No sample follows.
  EXPECT_EQ(testsupport::ReadFileBytes(path), std::string(20, ' ') + Padded("2/t", 40) +
                                                  std::string(40, ' ') + Le16(100) +
                                                  std::string(1, '\0') + LeFloat(0.0f));
  EXPECT_FALSE(Find<QProgressBar>("PBar")->isVisible());
}

TEST_F(ZelWindowsTest, CompletedRunWritesEverySampleAndSaysDone) {
  // The layout follows the file-type dialog, not the name.
  const std::string path = dir.File("sine.dbn");
  // The name ends in .dbn but the dialog answers text, and the answer wins.
  New(path, false);
  SetText("FuncX", "Sin(t)");
  // Types a frequency that need not be in the list of the box.
  Find<QComboBox>("Frequency")->setEditText(QStringLiteral("10"));
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Done"});
  const std::string text = testsupport::ReadFileBytes(path);
  EXPECT_EQ(text.substr(0, 8), "[Init]\r\n");
  // At 10 Hz the first two values are Sin(0) = 0 and Sin(0.1) = .09983342. A space takes the place
  // of the sign, and the zero before the point is left out.
  EXPECT_NE(text.find("[data]\r\n 0\r\n .09983342\r\n"), std::string::npos) << text;
  EXPECT_FALSE(Find<QLabel>("DiskWrite")->isVisible());
  EXPECT_FALSE(Find<QProgressBar>("PBar")->isVisible());
}

TEST_F(ZelWindowsTest, OnlyAFinishedRunGoesToTheOscilloscopeAndOnlyWithTheBoxChecked) {
  const std::string path = dir.File("shown.dbn");
  New(path);
  // Checked by default, so the first run is shown without any preparation.
  ASSERT_TRUE(Find<QCheckBox>("chkImage")->isChecked());
  SetText("FuncX", "Sin(t)");
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.shownInOscilloscope, std::vector<std::string>{path});
  // The run without the tick still says "Done", but the count of shown files stays at 1.
  Find<QCheckBox>("chkImage")->setChecked(false);
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.shownInOscilloscope.size(), 1u);
  Find<QCheckBox>("chkImage")->setChecked(true);
  // The box is ticked again here, so what keeps the next two runs from being shown is that they do
  // not finish.
  SetText("FuncX", "2/t");  // stopped at the first point
  Click("cmdGenerate");
  SetText("FuncX", "Sin(t)");
  SetText("starttime", "-1");  // refused
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.shownInOscilloscope.size(), 1u);
  // Two finished runs and one refusal. The stopped run adds no message, because its failed point
  // is recorded in another list.
  EXPECT_EQ(dialogs.messages,
            (std::vector<std::string>{"Done", "Done",
                                      "Требуется числовое значение в поле \"Начальное время\""}));
}

// File → New, sine.dbn, "Двоичный", Sin(t) at the default 100 Hz from 0 to 1.
TEST_F(ZelWindowsTest, SineOfTheTypicalUseIsTheHeaderAndAHundredAndOneSamples) {
  const std::string path = dir.File("sine.dbn");
  New(path);
  SetText("FuncX", "Sin(t)");
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Done"});
  const std::string bytes = testsupport::ReadFileBytes(path);
  // The header and 101 samples of 4 bytes: 107 + 404 = 511.
  ASSERT_EQ(bytes.size(), 107u + 101u * 4u);
  EXPECT_EQ(bytes.substr(0, 107), std::string(20, ' ') + Padded("Sin(t)", 40) +
                                      std::string(40, ' ') + Le16(100) + std::string(1, '\0') +
                                      LeFloat(0.0f));
  // The samples for t = 0 and t = 0.01.
  EXPECT_EQ(bytes.substr(107, 8), LeFloat(0.0f) + LeFloat(0.00999983307f));
  // A hundred additions of 0.01 in single precision end at about 0.9999993, just inside the end
  // time. The last sample is therefore 0.841470659 and not the 0.841470985 of an exact 1.
  EXPECT_EQ(bytes.substr(107 + 100 * 4), LeFloat(0.841470659f));  // t = 1, accumulated
}

TEST_F(ZelWindowsTest, SkipOnceWritesZeroForThePointAndGoesOn) {
  const std::string path = dir.File("skip-one.dbn");
  New(path);
  SetText("FuncX", "2/t");
  // One answer is enough: t = 0 is the one point where 2/t fails. A second failure would find the
  // queue empty and stop the run.
  dialogs.choices = {zel::ErrorChoice::Skip};
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.failedPoints, std::vector<std::string>{"Произошло деление на 0"});
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Done"});
  const std::string bytes = testsupport::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 107u + 101u * 4u);
  // Zero stands in the file for the skipped point, so the later samples keep their places; the
  // next is 2/0.01 = 200.
  EXPECT_EQ(bytes.substr(107, 8), LeFloat(0.0f) + LeFloat(200.0f));
}

TEST_F(ZelWindowsTest, SkipAllHoldsForLaterRunsToo) {
  const std::string path = dir.File("skip.dbn");
  New(path);
  SetText("FuncX", "2/t");
  Find<QComboBox>("Frequency")->setEditText(QStringLiteral("10"));
  // A single answer for two runs. If the second run asked again it would get "Закончить" and not
  // say "Done", so the two messages prove that the choice was remembered.
  dialogs.choices = {zel::ErrorChoice::SkipAll};
  Click("cmdGenerate");
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.failedPoints.size(), 1u);
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Done", "Done"}));
  const std::string bytes = testsupport::ReadFileBytes(path);
  // Ten samples and not eleven: 0.1 added up ten times in single precision passes 1.
  ASSERT_EQ(bytes.size(), 107u + 10u * 4u);
  EXPECT_EQ(bytes.substr(107, 4), LeFloat(0.0f));  // the skipped point
}

TEST_F(ZelWindowsTest, RefusedRunPutsTheFocusIntoTheBox) {
  New(dir.File("refused.dbn"));
  zel::Parameters* parameters = main.ParametersWindow();
  // A widget has the focus only while its window is the active one, so the window is made active
  // before the focus is checked.
  QApplication::setActiveWindow(parameters);
  SetText("starttime", "-1");
  Click("cmdGenerate");
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Требуется числовое значение в поле \"Начальное время\""});
  EXPECT_TRUE(Find<QLineEdit>("starttime")->hasFocus());
}

TEST_F(ZelWindowsTest, LeavingTheFrequencyBoxChecksItsValue) {
  New(dir.File("f.dbn"));
  zel::Parameters* parameters = main.ParametersWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parameters));
  QApplication::setActiveWindow(parameters);
  QComboBox* frequency = Find<QComboBox>("Frequency");
  // The two messages separate a number that is out of range, such as 0 or -5, from a text that is
  // no number, such as "5 Гц" or an empty box.
  const std::string notPositive =
      "Требуется положительное значение в поле \"Частота дискретизации\"";
  const std::string noNumber = "Требуется числовое значение в поле \"Частота дискретизации\"";
  const std::pair<const char*, std::string> cases[] = {
      {"0", notPositive}, {"abc", noNumber}, {"-5", notPositive}, {"50", ""},
      {".5", ""},         {"0,5", ""},       {"5 Гц", noNumber},  {"", noNumber}};
  for (const auto& [text, message] : cases) {
    dialogs.messages.clear();
    // The box has to hold the focus first, because the check runs when the focus leaves it.
    frequency->setFocus(Qt::OtherFocusReason);
    frequency->setEditText(QString::fromUtf8(text));
    Find<QLineEdit>("starttime")->setFocus(Qt::TabFocusReason);
    // Lets work that was posted to the event loop finish before the result is looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages,
              message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message})
        << text;
    // A refused value brings the focus back to the frequency; an accepted one leaves it in the
    // start time box.
    EXPECT_EQ(frequency->hasFocus(), !message.empty()) << text;
  }
}

TEST_F(ZelWindowsTest, DescriptionRoundTripThroughTheWindows) {
  const std::string description = dir.File("lissajous.zel");
  New(dir.File("x.dbn"));
  // Shows the Y box and makes the description one of two variables, so FunctionY is written and
  // compared too.
  Find<QRadioButton>("optTwo")->click();
  SetText("FuncX", "Sin(t)");
  SetText("FuncY", "Cos(3*t)");
  SetText("Remark", "Фигура");
  Find<QComboBox>("Frequency")->setEditText(QStringLiteral("8000"));
  SetText("starttime", "0.5");
  SetText("finishtime", "2");
  // Taken from the boxes before saving; both the file and the second window are compared with it.
  const zel::FormulaDescription written = main.ParametersWindow()->Description();
  dialogs.savePaths.push_back(description);
  Click("cmdSaveDescription");
  EXPECT_EQ(dialogs.saveRequests.back().filter, "*.zel|*.zel");
  ASSERT_EQ(zel::ReadFormulaDescription(description).description, written);

  // A second main window with its own dialogs, so no value can come from the boxes of the first
  // one.
  ScriptedZelDialogs otherDialogs;
  zel::ZelMain other(ZEL_TABLE_DIR, otherDialogs);
  // One command uses all three answers: the description to open, the output name and the file
  // type.
  otherDialogs.openPaths.push_back(description);
  otherDialogs.savePaths.push_back(dir.File("out.dxt"));
  otherDialogs.fileTypes.push_back(false);
  other.cmdOpen_Click();
  EXPECT_TRUE(otherDialogs.messages.empty());
  ASSERT_EQ(otherDialogs.openRequests.size(), 1u);
  EXPECT_EQ(otherDialogs.openRequests[0].title, "Имя входного файла");
  EXPECT_EQ(otherDialogs.openRequests[0].filter, "*.zel|*.zel");
  EXPECT_EQ(otherDialogs.saveRequests.size(), 1u);  // then the output file is asked for
  EXPECT_EQ(other.InFileName(), description);
  ASSERT_NE(other.ParametersWindow(), nullptr);
  EXPECT_EQ(other.ParametersWindow()->Description(), written);
  // The number of variables from the file must also set the buttons, or the Y formula would be
  // loaded into a hidden box.
  EXPECT_TRUE(
      other.ParametersWindow()->findChild<QLineEdit*>(QStringLiteral("FuncY"))->isVisible());
  EXPECT_EQ(other.ParametersWindow()->OutFileName(), dir.File("out.dxt"));
}

TEST_F(ZelWindowsTest, MalformedDescriptionChangesNothing) {
  New(dir.File("x.dbn"));
  SetText("FuncX", "Sin(t)");
  const std::string bad = dir.File("bad.zel");
  testsupport::WriteFileBytes(bad, "[Init]\r\nRemark=x\r\n");
  dialogs.openPaths.push_back(bad);
  // Counted before the command, since New has already asked for one output name. A refused
  // description must not lead on to the output dialog.
  const std::size_t saves = dialogs.saveRequests.size();
  main.cmdOpen_Click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            "Файл описания функции " + bad + " не прочитан: первая строка должна быть [Zel]");
  EXPECT_EQ(dialogs.saveRequests.size(), saves);
  // The refused file does not become the current input, and the formula and the output name stay
  // as they were.
  EXPECT_EQ(main.InFileName(), "");
  EXPECT_EQ(Find<QLineEdit>("FuncX")->text(), QStringLiteral("Sin(t)"));
  EXPECT_EQ(main.OutFileName(), dir.File("x.dbn"));
}

TEST_F(ZelWindowsTest, DescriptionNamedAtStartOpensAsFileOpenDoes) {
  const std::string description = dir.File("wave.zel");
  const std::string bad = dir.File("bad.zel");
  New(dir.File("x.dbn"));
  SetText("FuncX", "Sin(2*t)");
  SetText("Remark", "Волна");
  const zel::FormulaDescription written = main.ParametersWindow()->Description();
  dialogs.savePaths.push_back(description);
  Click("cmdSaveDescription");
  testsupport::WriteFileBytes(bad, "[Init]\r\nRemark=x\r\n");

  // A good description, a malformed one and one that does not exist. For each, a window given the
  // path at start is compared with a window where the same path is chosen through File → Open.
  for (const std::string& path : {description, bad, dir.File("missing.zel")}) {
    zel::ZelArguments arguments;
    ASSERT_TRUE(zel::ParseZelArguments({path}, arguments).run);
    ScriptedZelDialogs namedDialogs;
    zel::ZelMain named(ZEL_TABLE_DIR, namedDialogs);
    // Both windows get the same output name, so the output dialog cannot cause a difference. After
    // a refused description this answer stays unused.
    namedDialogs.savePaths.push_back(dir.File("out.dbn"));
    named.OpenDescriptionFile(arguments.description);

    ScriptedZelDialogs menuDialogs;
    zel::ZelMain menu(ZEL_TABLE_DIR, menuDialogs);
    menuDialogs.openPaths.push_back(path);
    menuDialogs.savePaths.push_back(dir.File("out.dbn"));
    menu.cmdOpen_Click();

    // A path given at start replaces the open dialog and must not cause it to appear.
    EXPECT_TRUE(namedDialogs.openRequests.empty());
    EXPECT_EQ(namedDialogs.messages, menuDialogs.messages) << path;
    EXPECT_EQ(namedDialogs.saveRequests.size(), menuDialogs.saveRequests.size()) << path;
    EXPECT_EQ(named.InFileName(), menu.InFileName());
    EXPECT_EQ(named.ParametersWindow() != nullptr, menu.ParametersWindow() != nullptr) << path;
    if (path == description) {
      ASSERT_NE(named.ParametersWindow(), nullptr);
      EXPECT_EQ(named.ParametersWindow()->Description(), written);
      EXPECT_EQ(named.ParametersWindow()->OutFileName(), dir.File("out.dbn"));
    } else {
      ASSERT_EQ(namedDialogs.messages.size(), 1u);
      EXPECT_NE(namedDialogs.messages[0].find(path), std::string::npos);
      // No parameters window is created for a description that could not be read.
      EXPECT_EQ(named.ParametersWindow(), nullptr);
    }
  }
}

TEST_F(ZelWindowsTest, MainWindowCarriesTheInstalledIconAsItsWindowIcon) {
  for (const int size : {16, 32, 48}) {
    // Comparing two QImages takes in the pixel format as well as the pixels, so the window's icon
    // is converted before it is compared.
    EXPECT_EQ(main.windowIcon().pixmap(size).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              zel::GeneratorIcon(size))
        << size;
  }
}

TEST_F(ZelWindowsTest, TablesFromTheInstalledDataFolderWhenNotBesideTheProgram) {
  // An installed tree: the program in bin/, its tables in share/analog-suite.
  const std::string bin = dir.File("bin");
  const std::string data = zel::InstalledDataFolder(bin);
  // Compared as paths and not as strings, so the kind of separator does not matter.
  EXPECT_EQ(testsupport::Utf8Path(data), testsupport::Utf8Path(dir.File("share/analog-suite")));
  // The program's folder exists but stays empty, so the tables can be found in the data folder
  // alone.
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(data);
  for (const char* table : {zel::kSyntaxFileName, zel::kSemanticFileName}) {
    std::filesystem::copy_file(std::string(ZEL_TABLE_DIR) + "/" + table, data + "/" + table);
  }
  ScriptedZelDialogs installedDialogs;
  zel::ZelMain installed(bin, installedDialogs);
  installedDialogs.savePaths.push_back(dir.File("sine.dbn"));
  installed.cmdNew_Click();
  ASSERT_NE(installed.ParametersWindow(), nullptr);
  installed.ParametersWindow()->findChild<QPushButton*>(QStringLiteral("cmdGenerate"))->click();
  EXPECT_EQ(installedDialogs.messages, std::vector<std::string>{"Done"});
  // The default formula at the default times: 101 samples behind the header.
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("sine.dbn")).size(), 107u + 404u);

  // Neither place holds them: the message names both.
  std::filesystem::remove(data + "/" + zel::kSyntaxFileName);
  installed.ParametersWindow()->findChild<QPushButton*>(QStringLiteral("cmdGenerate"))->click();
  ASSERT_EQ(installedDialogs.messages.size(), 2u);
  EXPECT_EQ(installedDialogs.messages[1],
            "Не удаётся открыть файл таблицы транслятора: его нет ни в " + bin + "/syntax.dat" +
                ", ни в " + data + "/syntax.dat");
}

// A start time typed with a comma is half a second on a system with either decimal separator:
// the same file as with a point, and the same from a description holding "StartTime=0,5".
class ZelSeparatorTest : public ZelWindowsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The default QLocale belongs to the whole process; left Russian, it would affect the tests that
  // run later.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ZelSeparatorTest, AStartTimeWithACommaIsHalfASecond) {
  // Sets the locale of the system side; the QLocale below sets the one Qt uses. Both must name the
  // same separator for the test to imitate a real system.
  const testsupport::SystemLocale locale(GetParam());
  ASSERT_TRUE(locale.ok()) << GetParam();
  QLocale::setDefault(std::string(GetParam()) == testsupport::kCommaLocale
                          ? QLocale(QLocale::Russian, QLocale::Russia)
                          : QLocale::c());
  New(dir.File("comma.dbn"));
  zel::Parameters* parameters = main.ParametersWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parameters));
  QApplication::setActiveWindow(parameters);
  SetText("FuncX", "t");
  QLineEdit* start = Find<QLineEdit>("starttime");
  start->setFocus(Qt::OtherFocusReason);
  // The box already holds "0", so selecting it makes the typed text replace it. Real key presses
  // are used because a widget can refuse single characters, which setText would not show.
  start->selectAll();
  QTest::keyClicks(start, QStringLiteral("0,5"));
  SetText("finishtime", "1,5");
  QTest::keyClick(start, Qt::Key_Return);  // the default button "Сгенерировать..."
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Done"});
  const std::string comma = testsupport::ReadFileBytes(dir.File("comma.dbn"));
  // From 0.5 to 1.5 at 100 Hz there are 100 or 101 samples, depending on which side of 1.5 the
  // rounded sum ends. More than 99 samples is therefore the bound.
  ASSERT_GT(comma.size(), 107u + 99u * 4u);
  // Four bytes before and four after the end of the header at 107: the start time, and the first
  // sample. They are equal because the formula is t.
  EXPECT_EQ(comma.substr(103, 8), LeFloat(0.5f) + LeFloat(0.5f));

  // The same window comes back with the formula t still in it, so the times are all that has to be
  // typed again.
  New(dir.File("point.dbn"));
  SetText("starttime", "0.5");
  SetText("finishtime", "1.5");
  Click("cmdGenerate");
  // The whole files can be compared, since the header holds no file name.
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("point.dbn")), comma);

  const std::string description = dir.File("half.zel");
  testsupport::WriteFileBytes(description,
                              "[Zel]\r\nVariables=1\r\nFunctionX=t\r\nFunctionY=\r\nRemark=\r\n"
                              "Freq=100\r\nStartTime=0,5\r\nEndTime=1,5\r\n");
  dialogs.savePaths.push_back(dir.File("described.dbn"));
  // The description replaces the values left in the boxes, and the run that follows must give the
  // same bytes again.
  main.OpenDescriptionFile(description);
  Click("cmdGenerate");
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("described.dbn")), comma);
}

INSTANTIATE_TEST_SUITE_P(Locales, ZelSeparatorTest,
                         ::testing::Values(testsupport::kPointLocale, testsupport::kCommaLocale),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores alone, so the
                           // locale is named by its separator; the one that begins with C is the
                           // point locale.
                           return std::string(info.param[0] == 'C' ? "Point" : "Comma");
                         });

// The file dialogs start in the program's folder where it may be written, else in the work
// folder (an installed program), then where the user last chose a file; after NAME.zel was
// opened the output dialog proposes NAME.dbn beside it, or NAME.dxt after a text file.
TEST_F(ZelWindowsTest, FileDialogsStartInAWritableFolderThenWhereTheUserWasLast) {
  // The three folders are different, so the folder in a request tells which rule chose it.
  const std::string bin = dir.File("bin");
  const std::string work = dir.File("work");
  const std::string labs = dir.File("labs");
  // A folder as the file system names it: on Windows "\\" and "/" part its names alike.
  const auto folderOf = [](const std::string& path) { return testsupport::Utf8Path(path); };
  for (const std::string& folder : {bin, work, labs})
    std::filesystem::create_directories(testsupport::Utf8Path(folder));
  for (const bool installed : {true, false}) {
    ScriptedZelDialogs d;
    // The flag says whether the program's folder may be written: false imitates an installed
    // program, which falls back to the work folder.
    zel::ZelMain window(ZEL_TABLE_DIR, zel::DialogFolders(bin, !installed, work), d);
    // A cancelled dialog chooses no file, so the next one must still start in the first folder.
    window.cmdOpen_Click();  // cancelled
    d.savePaths.push_back(labs + "/first.dbn");
    window.cmdNew_Click();
    ASSERT_EQ(d.openRequests.size(), 1u);
    ASSERT_EQ(d.saveRequests.size(), 1u);
    const std::string first = installed ? work : bin;
    EXPECT_EQ(d.openRequests[0].folder, first) << installed;
    EXPECT_EQ(d.saveRequests[0].folder, first) << installed;
    EXPECT_EQ(d.saveRequests[0].fileName, " Untitled.dbn");

    // Where the output went, the description dialogs start too.
    d.savePaths.push_back(labs + "/wave.zel");
    window.ParametersWindow()
        ->findChild<QPushButton*>(QStringLiteral("cmdSaveDescription"))
        ->click();
    EXPECT_TRUE(folderOf(d.saveRequests.back().folder) == folderOf(labs))
        << d.saveRequests.back().folder;
    window.cmdOpen_Click();
    EXPECT_TRUE(folderOf(d.openRequests.back().folder) == folderOf(labs))
        << d.openRequests.back().folder;

    // Opening NAME.zel proposes NAME.dbn beside it, whatever folder was used last.
    const std::string other = dir.File("other");
    std::filesystem::create_directories(testsupport::Utf8Path(other));
    // Moves the last used folder away from labs. Without this, the proposal beside wave.zel could
    // not be told from the plain "last folder" rule.
    d.savePaths.push_back(other + "/x.dbn");
    window.cmdNew_Click();
    d.openPaths.push_back(labs + "/wave.zel");
    d.savePaths.push_back(labs + "/wave.dxt");
    d.fileTypes.push_back(false);
    window.cmdOpen_Click();
    EXPECT_TRUE(folderOf(d.saveRequests.back().folder) == folderOf(labs))
        << d.saveRequests.back().folder;
    // The proposal is made before the type is asked for, so it follows the previous output, which
    // was binary, though this time text is chosen.
    EXPECT_EQ(d.saveRequests.back().fileName, "wave.dbn");
    d.openPaths.push_back(labs + "/wave.zel");
    // No output name is queued, so the dialog is cancelled, but its request is recorded. The
    // proposal is now .dxt after the text output before it.
    window.cmdOpen_Click();  // the last output was text
    EXPECT_EQ(d.saveRequests.back().fileName, "wave.dxt");

    // A description named without a folder (zel wave.zel) lies in the current folder.
    d.savePaths.push_back(other + "/y.dbn");
    window.cmdNew_Click();
    const std::filesystem::path current = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is saved before and put back as soon
    // as the file was opened.
    std::filesystem::current_path(testsupport::Utf8Path(labs));
    window.OpenDescriptionFile("wave.zel");
    std::filesystem::current_path(current);
    // By now the current folder is the old one again, so the request must already hold the full
    // folder and not a relative one.
    EXPECT_TRUE(folderOf(d.saveRequests.back().folder) == folderOf(labs))
        << d.saveRequests.back().folder;
    EXPECT_EQ(d.saveRequests.back().fileName, "wave.dbn");
  }
}

TEST(DialogFolders, TheProgramsFolderCountsOnlyWhereItMayBeWritten) {
  testsupport::TempDir dir;
  EXPECT_TRUE(zel::FolderMayBeWritten(dir.path().string()));
  // A folder that does not exist counts as one that may not be written.
  EXPECT_FALSE(zel::FolderMayBeWritten(dir.File("missing")));
#ifndef _WIN32
  // As another user, the way an installed program's folder is for its users.
  const std::string open = dir.File("open");
  const std::string installed = dir.File("installed");
  std::filesystem::create_directory(open);
  std::filesystem::create_directory(installed);
  std::filesystem::permissions(open, std::filesystem::perms::all);
  // Mode 755: the owner may write, others may read and enter.
  std::filesystem::permissions(
      installed, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                     std::filesystem::perms::others_exec);
  // The check runs in a child without privileges because root, and the owner of the folders, may
  // write to both. The child returns one letter for each folder: "y" for the open one, "n" for the
  // installed one.
  EXPECT_EQ(
      testsupport::RunInChild({.unprivileged = true},
                              [&] {
                                return std::string(zel::FolderMayBeWritten(open) ? "y" : "n") +
                                       (zel::FolderMayBeWritten(installed) ? "y" : "n");
                              }),
      "yn");
#endif
  // The window's own choice: the program's folder, or the work folder.
  EXPECT_EQ(zel::DialogFolders("/opt/zel", true, "/home/u").Start(), "/opt/zel");
  EXPECT_EQ(zel::DialogFolders("/usr/bin", false, "/home/u").Start(), "/home/u");
  zel::DialogFolders folders("/usr/bin", false, "/home/u");
  // Takes the path of a chosen file and keeps its folder; from then on that folder goes before the
  // other two.
  folders.Chose("/home/u/labs/sine.dbn");
  EXPECT_EQ(folders.Start(), "/home/u/labs");
  EXPECT_EQ(zel::OutputNameFor("/home/u/labs/wave.zel", true), "wave.dbn");
  EXPECT_EQ(zel::OutputNameFor("/home/u/labs/wave.zel", false), "wave.dxt");
  // The last extension is replaced, in any letter case, and earlier dots stay in the name; a name
  // without an extension just gets one.
  EXPECT_EQ(zel::OutputNameFor("/home/u/labs/my.wave.ZEL", true), "my.wave.dbn");
  EXPECT_EQ(zel::OutputNameFor("/home/u/labs/wave", true), "wave.dbn");
}

// A one-variable description keeps its hidden Y formula out of the file; a two-variable one
// writes it.
TEST_F(ZelWindowsTest, AOneVariableDescriptionIsSavedWithAnEmptyFunctionY) {
  New(dir.File("x.dbn"));
  SetText("FuncX", "Sin(t)");
  dialogs.savePaths.push_back(dir.File("one.zel"));
  Click("cmdSaveDescription");
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("one.zel")),
            "[Zel]\r\nVariables=1\r\nFunctionX=Sin(t)\r\nFunctionY=\r\nRemark=\r\nFreq=100\r\n"
            "StartTime=0\r\nEndTime=1\r\n");
  // Opening it leaves the hidden box as it was, so "Двух переменных" still offers a formula.
  dialogs.openPaths.push_back(dir.File("one.zel"));
  dialogs.savePaths.push_back(dir.File("x.dbn"));
  main.cmdOpen_Click();
  // The empty FunctionY in the file is not copied into the box, which would have erased the "2/t"
  // it holds by default.
  EXPECT_EQ(Find<QLineEdit>("FuncY")->text(), QStringLiteral("2/t"));

  Find<QRadioButton>("optTwo")->click();
  dialogs.savePaths.push_back(dir.File("two.zel"));
  Click("cmdSaveDescription");
  // The untouched box is now in use, so its text goes into the file.
  EXPECT_NE(testsupport::ReadFileBytes(dir.File("two.zel")).find("\r\nFunctionY=2/t\r\n"),
            std::string::npos);
}

// After a syntax error the focus is in the formula at fault, and the bar that was shown for the
// run is hidden again.
TEST_F(ZelWindowsTest, ASyntaxErrorPutsTheFocusIntoTheFormulaAtFault) {
  New(dir.File("bad.dbn"));
  zel::Parameters* parameters = main.ParametersWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parameters));
  QApplication::setActiveWindow(parameters);
  struct Case {
    bool two;
    const char* x;
    const char* y;
    const char* focus;
  };
  // The X formula is at fault, then the Y formula, then X again with two variables. The box that
  // must get the focus changes from case to case, so a focus left from the last one does not pass.
  for (const Case& c : {Case{false, "Sin(", "", "FuncX"}, Case{true, "t", "t t", "FuncY"},
                        Case{true, "Sin(", "t", "FuncX"}}) {
    dialogs.messages.clear();
    Find<QRadioButton>(c.two ? "optTwo" : "optOne")->click();
    SetText("FuncX", c.x);
    SetText("FuncY", c.y);
    // Click does not move the focus, so it is put on the button first, as a mouse would do.
    Find<QPushButton>("cmdGenerate")->setFocus(Qt::MouseFocusReason);
    Click("cmdGenerate");
    EXPECT_EQ(dialogs.messages.size(), 1u) << c.x << " " << c.y;
    EXPECT_TRUE(Find<QLineEdit>(c.focus)->hasFocus()) << c.x << " " << c.y;
    EXPECT_FALSE(Find<QProgressBar>("PBar")->isVisible()) << c.x << " " << c.y;
    // The formulas are translated before the output is opened, so a syntax error leaves no file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.dbn")));
  }
}

// Paths in messages are the paths as they are, letter case and all.
TEST_F(ZelWindowsTest, MessagesShowPathsAsTheyAre) {
  // Mixed letter case on purpose: a path changed to lower or upper case would not be found in the
  // message.
  const std::string missing = dir.File("Labs/Sine5.Zel");
  main.OpenDescriptionFile(missing);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find(missing), std::string::npos) << dialogs.messages[0];

  // The folder does not exist, but New accepts the name; the failure comes when the run opens the
  // file.
  const std::string output = dir.File("Missing/Out.DBN");
  New(output);
  Click("cmdGenerate");
  // The message about the description is still in the list, so the new one is at index 1.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_NE(dialogs.messages[1].find(output), std::string::npos) << dialogs.messages[1];
}

// Ctrl+O opens a description as File → Open does.
TEST_F(ZelWindowsTest, CtrlOOpensADescription) {
  main.show();
  // A shortcut works in the active window, so the window is shown and made active before the key
  // is sent.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QApplication::setActiveWindow(&main);
  QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
  // The queue of open paths is empty, so the dialog is cancelled; the recorded request is proof
  // enough that the key reached the command.
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  EXPECT_EQ(dialogs.openRequests[0].title, "Имя входного файла");
}

// Help → About shows the generator's About box; its OK answers Enter and Esc.
TEST_F(ZelWindowsTest, AboutShowsTheGeneratorsAboutBox) {
  QAction* about = main.findChild<QAction*>(QStringLiteral("cmdAbout"));
  ASSERT_NE(about, nullptr);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    bool shown = false;
    // Showing the box blocks trigger() until it closes. The timer is therefore set beforehand, and
    // the event loop of the box runs it once the box is up.
    QTimer::singleShot(0, &main, [&shown, key] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->objectName(), QStringLiteral("frmAbout"));
      EXPECT_EQ(box->windowTitle(), QStringLiteral("О программе"));
      // Set after the checks for the box: a failed ASSERT leaves just the lambda, and the flag
      // then stays false for the check below.
      shown = true;
      QTest::keyClick(box, key);
    });
    about->trigger();
    EXPECT_TRUE(shown) << key;
  }
  // A second box, never shown, is enough to check the fixed texts and the icon.
  zel::frmAbout box;
  EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Zel."));
  EXPECT_TRUE(box.findChild<QLabel*>(QStringLiteral("lblVersion"))
                  ->text()
                  .startsWith(QStringLiteral("версия ")));
  EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("imgIcon"))->pixmap().isNull());
  EXPECT_TRUE(box.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isDefault());
}

TEST(FrmFileType, EnterAndEscBothConfirmAndItOpensOnBinary) {
  zel::frmFileType dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Тип выходного файла"));
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    // Queued before Ask, which blocks in its own event loop until the key closes the dialog.
    QTimer::singleShot(0, &dialog, [&dialog, key] {
      // The second pass uses the same dialog, where the first left the text button checked, so Ask
      // has to go back to binary each time.
      EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("optBin"))->isChecked());
      dialog.findChild<QRadioButton*>(QStringLiteral("optTxt"))->setChecked(true);
      QTest::keyClick(&dialog, key);
    });
    // False means text, the button chosen in the timer. Esc keeps that choice and gives Accepted,
    // where a QDialog would by default be rejected.
    EXPECT_FALSE(dialog.Ask()) << key;
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

TEST(FrmMistHandle, ButtonsGiveTheirChoicesAndTheFrameNone) {
  zel::frmMistHandle window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Обработка ошибок"));
  // The last row presses no button: reject() does what the close box of the frame does, and it has
  // a result of its own, apart from "Закончить".
  const std::pair<const char*, zel::ErrorChoice> cases[] = {
      {"cmdIgnore", zel::ErrorChoice::Skip},
      {"cmdIgnoreAll", zel::ErrorChoice::SkipAll},
      {"cmdFinish", zel::ErrorChoice::Finish},
      {nullptr, zel::ErrorChoice::Closed},
  };
  for (const auto& [button, choice] : cases) {
    // C++17 does not let a lambda capture a structured binding by its name, hence the copy "button
    // = button".
    QTimer::singleShot(0, &window, [&window, button = button] {
      EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Mist"))->text(), QStringLiteral("Ln(0)"));
      if (button != nullptr)
        window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
      else
        window.reject();
    });
    // Ask returns after the timer has closed the window. The same window serves all four cases, so
    // a choice left from the one before would show here.
    EXPECT_EQ(window.Ask(QStringLiteral("Ln(0)")), choice);
  }
}

}  // namespace
