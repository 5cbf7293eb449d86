// The workbench's live runs in the real window, offscreen: the repeated runs of "Повторять расчёт
// при изменениях" after every finished edit, their refusals, and runs long enough to compute away
// from the window's thread, which the window keeps answering until "Остановить" ends them.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/ui/main_window.h"
#include "orbalis/ui/scheme_view.h"
#include "signal/number_text.h"
#include "signal/oscilloscope_reader.h"
#include "signal/output_file.h"
#include "tests/support/process.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using orbalis::MainWindow;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Lets the window work until `condition` holds, for at most a minute (a sanitized build on a busy
// machine); false when it never did. (QTRY_ macros do not report to GoogleTest.)
bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition()) {
    if (waited.elapsed() > 60000) return false;
    QTest::qWait(10);
  }
  return true;
}

// What the oscilloscope reads of a signal file.
struct ReadSignal : signalfile::SignalSink {
  void Header(const signalfile::OscilloscopeHeader& h) override { header = h; }
  bool Sample(float x, float y) override {
    ++count;
    lastX = x;
    finite = finite && std::isfinite(y);
    return true;
  }
  void ReadError(const std::string& message) override { errors += message; }
  void Progress(std::int64_t, std::int64_t) override {}

  signalfile::OscilloscopeHeader header;
  std::size_t count = 0;
  float lastX = 0.0f;
  bool finite = true;
  std::string errors;
};

// Counts the paint events of a widget.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

class LiveRunsTest : public ::testing::Test {
 protected:
  LiveRunsTest() : window(dialogs, launcher, folder.path().string(), ',') {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    fs::copy_file(HARMONIC_SCHEME, folder.File("lab.skm"));
    window.LoadSchemeFile(folder.File("lab.skm"));
  }

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QAction* Action(const char* name) { return Find<QAction>(name); }
  QString Prompt() { return Find<QLabel>("sbrModePanel2")->text(); }
  orbalis::Scheme& scheme() { return window.GetScheme(); }
  std::string Watch(int n) {
    return ReadFileBytes(folder.File("lab-" + std::to_string(n) + ".dbn"));
  }

  // What orbalis-run writes for the window's scheme as it is now: watch n's bytes.
  std::string OrbalisRun(int n) {
    testsupport::TempDir other;
    testsupport::ScriptedDialogs quiet;
    orbalis::Options options;
    orbalis::InputFiles inputs(quiet, options, other.path().string(), ',');
    orbalis::SchemeFiles files(quiet, options, inputs);
    EXPECT_EQ(files.WriteSchemeFile(scheme(), other.File("lab.skm")), "");
    const testsupport::ProcessOutcome run =
        testsupport::RunProcess(ORBALIS_RUN_PATH, {"lab.skm"}, other.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return ReadFileBytes(other.File("lab-" + std::to_string(n) + ".dbn"));
  }

  // Types `text` over the text of the calculation panel's field `name` and finishes the edit by
  // leaving the field with Tab (Enter there presses "Вычислить все").
  void Type(const char* name, const char* text) {
    auto* field = Find<QLineEdit>(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(text));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus()) << name;
  }

  // Run parameters of about 10^9 steps: minutes of computing.
  void MakeLong() {
    scheme().Parameters.TEnd = "1000";
    scheme().Parameters.ComputeStep = "0,000001";
    scheme().Parameters.DisplayStep = "0,01";
  }

  testsupport::TempDir folder;
  testsupport::ScriptedDialogs dialogs;
  testsupport::RecordingLauncher launcher;
  MainWindow window;
};

TEST_F(LiveRunsTest, ACoefficientTypedDigitByDigitReRunsAtEachFinishedEdit) {
  QAction* repeat = Action("mnuRepeatRuns");
  EXPECT_EQ(repeat->text(), QStringLiteral("Повторять расчёт при изменениях"));
  EXPECT_TRUE(repeat->isCheckable());
  EXPECT_FALSE(repeat->isChecked());  // off at start
  EXPECT_TRUE(Find<QMenu>("mnuCalculateMenu")->actions().contains(repeat));
  EXPECT_TRUE(Watch(1).empty());

  repeat->trigger();  // turning it on runs the scheme as it is
  EXPECT_TRUE(window.Repeating());
  EXPECT_EQ(window.WorkMode(), 0);  // no calculation mode
  EXPECT_TRUE(Watch(1) == OrbalisRun(1));
  EXPECT_TRUE(Watch(2) == OrbalisRun(2));

  QTest::mouseClick(window.findChild<orbalis::SchemeView*>("pbScheme")->Target(1), Qt::LeftButton);
  int slot = 1;  // the slot fed by block 3
  while (scheme().BlockAt(1).GetInputs(slot) != 3) ++slot;
  auto* k = Find<QLineEdit>(("txtInput" + std::to_string(slot)).c_str());
  ASSERT_TRUE(k->isVisible());
  k->setFocus();
  k->selectAll();
  std::string before = Watch(1);
  for (const char digit : {'2', '5'}) {
    QTest::keyClick(k, digit);
    EXPECT_TRUE(Watch(1) == before) << "a keystroke alone runs nothing";
    QTest::keyClick(k, Qt::Key_Return);  // the edit is finished
    ASSERT_TRUE(Watch(1) != before) << digit;
    EXPECT_TRUE(Watch(1) == OrbalisRun(1)) << digit;
    EXPECT_TRUE(Watch(2) == OrbalisRun(2)) << digit;
    before = Watch(1);
  }
  EXPECT_EQ(scheme().BlockAt(1).GetK(slot), 25.0);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  // The canvas shows the values at the end: those of the last samples.
  float last;
  std::memcpy(&last, before.data() + before.size() - 4, 4);
  EXPECT_EQ(static_cast<float>(scheme().BlockAt(1).GetCurState()), last);

  // A line removed and put back is a change too; undoing it another.
  window.DoCommand(orbalis::CmdUndo);
  EXPECT_EQ(scheme().BlockAt(1).GetK(slot), 2.0);
  EXPECT_TRUE(Watch(1) != before);
  EXPECT_TRUE(Watch(1) == OrbalisRun(1));

  repeat->trigger();  // off: edits no longer run
  before = Watch(1);
  window.DoCommand(orbalis::CmdRedo);
  EXPECT_TRUE(Watch(1) == before);
}

TEST_F(LiveRunsTest, RunParametersThatTheChecksRefuseChangeNoFileAndShowNothing) {
  Action("mnuRepeatRuns")->trigger();
  window.ModeButton(orbalis::CmdCalculate)->trigger();
  ASSERT_EQ(window.WorkMode(), orbalis::CmdCalculate);
  const std::string first = Watch(1);
  ASSERT_EQ(first.size(), 107u + 4u * 101u);
  const std::set<std::string> before = {"lab.skm", "lab-1.dbn", "lab-2.dbn"};

  // Each edit finished with Enter; every one leaves the parameters refused until the last.
  const struct {
    const char* field;
    const char* text;
  } edits[] = {
      {"txtT0", "0"}, {"txtT3", "0,015"}, {"txtT2", "-1"}, {"txtT0", "0,01"}, {"txtT3", "0,1"}};
  for (const auto& edit : edits) {
    Type(edit.field, edit.text);
    EXPECT_TRUE(Watch(1) == first) << edit.field << " " << edit.text;
    EXPECT_EQ(testsupport::NamesIn(folder.path()), before) << edit.field << " " << edit.text;
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  // Before the mode's own run starts, times the checks accept run again.
  Type("txtT2", "20");
  EXPECT_EQ(Watch(1).size(), 107u + 4u * 201u);
  EXPECT_TRUE(Watch(1) == OrbalisRun(1));
}

TEST_F(LiveRunsTest, AShortRunIsMadeWithinItsPressAsBefore) {
  window.ModeButton(orbalis::CmdCalculate)->trigger();
  QTest::mouseClick(Find<QPushButton>("cmdStart"), Qt::LeftButton);
  // Over when the click returns: no event loop ran meanwhile.
  EXPECT_FALSE(window.Computing());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Вычисления закончены.");
  EXPECT_TRUE(Watch(1) == OrbalisRun(1));
  EXPECT_TRUE(Watch(2) == OrbalisRun(2));
}

TEST_F(LiveRunsTest, ALongRunComputesWhileTheWindowAnswersAndEscStopsItWithCompleteFiles) {
  MakeLong();
  WriteFileBytes(folder.File("lab-1.dbn"), "earlier");
  window.ModeButton(orbalis::CmdCalculate)->trigger();
  const int windowWidth = window.width();
  auto* stop = Find<QPushButton>("cmdStop");
  QTest::mouseClick(Find<QPushButton>("cmdStart"), Qt::LeftButton);
  ASSERT_TRUE(window.Computing());
  EXPECT_EQ(stop->text(), QStringLiteral("Остановить"));
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled());
  EXPECT_TRUE(Action("mnuStopRun")->isEnabled());
  for (const char* name :
       {"mnuNewScheme", "mnuLoadScheme", "mnuSaveScheme", "mnuOptions", "tbrMode18", "mnuUndo"})
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  EXPECT_TRUE(Action("mnuAbout")->isEnabled());
  EXPECT_FALSE(Find("txtT2")->isEnabled() && !Find<QLineEdit>("txtT2")->isReadOnly());

  // The window answers meanwhile: the progress in t moves on in the status bar, which is painted
  // again, and the canvas follows a resize, drawn again from the outputs as the run began.
  PaintCounter paints(Find("sbrModePanel2"));
  ASSERT_TRUE(WaitFor([&] { return Prompt().contains(QStringLiteral(" t = ")); }));
  const QString first = Prompt();
  ASSERT_TRUE(WaitFor([&] { return Prompt() != first && paints.count >= 2; }));
  EXPECT_TRUE(Prompt().startsWith(QStringLiteral("Идут вычисления. Пожалуйста, ждите... t = ")))
      << Prompt().toStdString();
  EXPECT_TRUE(Prompt().endsWith(QStringLiteral(" из 1000 (Esc — остановить)")))
      << Prompt().toStdString();
  EXPECT_EQ(window.width(), windowWidth) << "the long prompt widened the window";
  QWidget* canvas = Find("pbScheme");
  const int width = canvas->width();
  window.resize(window.width() + 200, window.height());
  ASSERT_TRUE(WaitFor([&] { return canvas->width() == width + 200; }));
  EXPECT_TRUE(window.Computing());
  QTest::qWait(1000);
  ASSERT_TRUE(window.Computing());

  QTest::keyClick(&window, Qt::Key_Escape);  // "Остановить"
  ASSERT_TRUE(WaitFor([&] { return !window.Computing(); }));
  const double t = window.Run().CurrentTime();
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 1000.0);
  EXPECT_EQ(window.Run().GetRunState(), orbalis::RunState::Finished);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text,
            "Вычисления остановлены при t = " + signalfile::SystemNumberText(t, ',') + ".");
  EXPECT_EQ(stop->text(), QStringLiteral("&Отмена"));
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled());
  EXPECT_FALSE(Action("mnuStopRun")->isEnabled());
  EXPECT_EQ(Prompt(), QString());

  // Both watch files are complete and end at the stop time.
  for (const int n : {1, 2}) {
    ReadSignal read;
    ASSERT_TRUE(signalfile::LoadSignalFile(folder.File("lab-" + std::to_string(n) + ".dbn"), read));
    EXPECT_EQ(read.errors, "");
    EXPECT_EQ(read.header.Freq, 100);
    EXPECT_EQ(read.count, static_cast<std::size_t>(std::lround(t / 0.01)) + 1) << n;
    EXPECT_NEAR(read.lastX, t, 1e-3 * t) << n;
    EXPECT_TRUE(read.finite);
    EXPECT_EQ(Watch(n).size(), 107u + 4u * read.count);
  }
  // Leaving the mode gives everything back.
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_TRUE(Action("mnuNewScheme")->isEnabled());
}

// In the calculation mode, before its own run starts, a run parameter makes a repeated run; one
// that computes away and is stopped gives the panel back as the mode's own run left it.
TEST_F(LiveRunsTest, ALongRepeatedRunInTheCalculationModeGivesThePanelBack) {
  Action("mnuRepeatRuns")->trigger();
  window.ModeButton(orbalis::CmdCalculate)->trigger();
  Type("txtT3", "0,01");
  Type("txtT2", "1000");
  Type("txtT0", "0,000001");  // 10^9 steps
  ASSERT_TRUE(window.Computing());
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("cmdStop")->text(), QStringLiteral("Остановить"));
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !window.Computing(); }));
  EXPECT_EQ(window.Run().GetRunState(), orbalis::RunState::NotStarted);
  EXPECT_TRUE(Find<QPushButton>("cmdStart")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("cmdStep")->isEnabled());
  EXPECT_TRUE(Find("chkSaveData")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>("txtT2")->isReadOnly());
  EXPECT_EQ(Find<QPushButton>("cmdStop")->text(), QStringLiteral("&Отмена"));
  EXPECT_TRUE(dialogs.messages.empty());
  // The mode's own outputs stayed on the canvas; leaving the mode runs the scheme again (long:
  // stopped at once), whose values then show.
  EXPECT_EQ(scheme().BlockAt(1).GetCurState(), 1.0);
  QTest::mouseClick(Find<QPushButton>("cmdStop"), Qt::LeftButton);
  EXPECT_EQ(window.WorkMode(), 0);
  ASSERT_TRUE(window.Computing());
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !window.Computing(); }));
  EXPECT_NE(scheme().BlockAt(1).GetCurState(), 1.0);
}

TEST_F(LiveRunsTest, ALongRepeatedRunStopsAtEscAndAClosedWindowStopsItToo) {
  MakeLong();
  Action("mnuRepeatRuns")->trigger();
  ASSERT_TRUE(window.Computing());
  EXPECT_EQ(window.WorkMode(), 0);
  EXPECT_FALSE(Action("mnuAddIntegrator")->isEnabled());
  EXPECT_FALSE(window.findChild<orbalis::SchemeView*>("pbScheme")->Target(1)->isEnabled());
  window.DoCommand(orbalis::CmdDeleteBlock);  // refused while it computes
  EXPECT_EQ(window.WorkMode(), 0);
  ASSERT_TRUE(WaitFor([&] { return Prompt().contains(QStringLiteral(" t = ")); }));
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !window.Computing(); }));
  EXPECT_TRUE(dialogs.messages.empty());  // a repeated run says nothing
  EXPECT_TRUE(Action("mnuAddIntegrator")->isEnabled());
  ReadSignal read;
  ASSERT_TRUE(signalfile::LoadSignalFile(folder.File("lab-1.dbn"), read));
  EXPECT_GE(read.count, 1u);
  EXPECT_EQ(read.errors, "");

  // The next change runs again; closing the window ends that run at once, with whole files.
  scheme().BlockAt(1).SetK(1, 2.0);
  window.DoCommand(orbalis::CmdSaveScheme);
  ASSERT_TRUE(window.Computing());
  window.close();
  EXPECT_FALSE(window.Computing());
  ReadSignal closed;
  ASSERT_TRUE(signalfile::LoadSignalFile(folder.File("lab-1.dbn"), closed));
  EXPECT_EQ(closed.errors, "");
  EXPECT_TRUE(signalfile::TemporaryFilesOf(folder.File("lab-1.dbn")).empty());
}

}  // namespace
