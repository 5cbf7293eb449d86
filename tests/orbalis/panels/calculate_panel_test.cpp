// The calculation panel through its real widgets and a real run: the parameters it edits and the
// states it passes through from the first press to the end of the run.
#include "orbalis/panels/calculate_panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "apps/orbalis-run/run_options.h"
#include "orbalis/panels/number_line_edit.h"
#include "tests/support/quiet_run_observer.h"
#include "tests/support/scripted_dialogs.h"

namespace orbalis {
namespace {

// Drives a calculation panel by simulated typing and clicks against a real SimulationRun, then
// checks the widgets and the Scheme parameters behind them. The run and the panel work on the same
// Scheme, so what is typed in a field reaches the run through scheme.Parameters. The tests that
// run a calculation call PrepareRun before pressing a run button, and the messages shown to the
// user are read back from the scripted dialogs.
class CalculatePanelTest : public ::testing::Test {
 protected:
  CalculatePanelTest() {
    scheme.AddBlock(1, BlockType::Integrator, false, nullptr);
    scheme.Parameters.SaveData = false;  // nothing written to disk
    // Shown only after the scheme is set up: the panel was built before this body ran, and it is
    // showing it that brings SaveData = false into the check box.
    panel.show();
  }

  // Clears first because keyClicks adds to the text already there. The characters arrive as key
  // events, so the field's own filtering applies to them.
  void Type(int index, const QString& text) {
    panel.txtT(index)->clear();
    QTest::keyClicks(panel.txtT(index), text);
  }
  // True only when all four fields are read-only, so a false result means at least one is
  // editable.
  bool TimesReadOnly() const {
    bool all = true;
    for (int i = 0; i < 4; ++i) all = all && panel.txtT(i)->isReadOnly();
    return all;
  }
  bool ChoicesEnabled() const {
    return panel.chkSaveData()->isEnabled() && panel.optFBinary()->isEnabled() &&
           panel.optFText()->isEnabled();
  }

  // Members are built in this order and destroyed in reverse, so the scheme and dialogs outlive
  // the run, and the run outlives the panel that uses it.
  Scheme scheme;
  testsupport::ScriptedDialogs dialogs;
  testsupport::QuietRunObserver observer;
  SimulationRun run{scheme, dialogs, observer, ','};
  PanelContext context{&scheme, &dialogs, ',', ""};
  CalculatePanel panel{context, run};
};

TEST_F(CalculatePanelTest, ShowsAndEditsTheRunParameters) {
  EXPECT_EQ(panel.txtT(1)->text(), QStringLiteral("0"));
  EXPECT_EQ(panel.txtT(2)->text(), QStringLiteral("10"));
  EXPECT_EQ(panel.txtT(0)->text(), QStringLiteral("0,01"));
  EXPECT_EQ(panel.txtT(3)->text(), QStringLiteral("0,1"));
  EXPECT_FALSE(panel.chkSaveData()->isChecked());
  EXPECT_TRUE(panel.optFBinary()->isChecked());

  // The field drops the "x" as it is typed but keeps the minus sign and the comma.
  Type(1, QStringLiteral("-0,5x"));
  // A point is accepted too and stored as typed; the parameter stays text until a run checks it.
  Type(3, QStringLiteral("0.2"));
  panel.optFText()->click();
  QTest::mouseClick(panel.chkSaveData(), Qt::LeftButton, {}, QPoint(100, 30));  // on the caption
  EXPECT_EQ(scheme.Parameters.TStart, "-0,5");
  EXPECT_EQ(scheme.Parameters.DisplayStep, "0.2");
  EXPECT_EQ(scheme.Parameters.OutputFormat, FileFormat::Text);
  EXPECT_TRUE(scheme.Parameters.SaveData);

  // Parameters changed elsewhere (a new scheme) show when asked and whenever the panel shows.
  scheme.Parameters = RunParameters{};
  // Hiding and showing makes the panel read the parameters again: the start time goes from "-0,5"
  // back to "0" and the format from text to binary.
  panel.hide();
  panel.show();
  EXPECT_EQ(panel.txtT(1)->text(), QStringLiteral("0"));
  EXPECT_TRUE(panel.optFBinary()->isChecked());
  EXPECT_TRUE(panel.chkSaveData()->isChecked());
}

// orbalis-run's help names the run buttons as the panel shows them, letters and all.
TEST_F(CalculatePanelTest, OrbalisRunsHelpNamesTheRunButtonsAsTheyAre) {
  RunArguments arguments;
  const std::string help = ParseRunArguments({"--help"}, arguments).output;
  for (const QPushButton* button : {panel.cmdStart(), panel.cmdStep()}) {
    // The quotes are part of the search, so the bare word elsewhere in the help does not count.
    const std::string caption = "\"" + button->text().toStdString() + "\"";
    EXPECT_NE(help.find(caption), std::string::npos) << caption << " in\n" << help;
  }
}

TEST_F(CalculatePanelTest, StatesThroughARunAndBackAfterCancel) {
  Type(2, QStringLiteral("0.3"));
  ASSERT_TRUE(run.PrepareRun());
  panel.ShowRunState(run.GetRunState());
  EXPECT_FALSE(TimesReadOnly());
  EXPECT_TRUE(ChoicesEnabled());

  // The first press checks the parameters and starts the run, but one step does not reach the end
  // time of 0.3, so both run buttons stay enabled.
  QTest::mouseClick(panel.cmdStep(), Qt::LeftButton);
  EXPECT_EQ(run.GetRunState(), RunState::Recording);
  EXPECT_TRUE(TimesReadOnly());
  EXPECT_FALSE(ChoicesEnabled());
  EXPECT_TRUE(panel.cmdStart()->isEnabled());
  EXPECT_TRUE(panel.cmdStep()->isEnabled());
  EXPECT_EQ(panel.txtT(2)->text(), QStringLiteral("0,3"));  // normalised by the check

  // Continues the stepped run to its end; the checks below need it to be over when the click
  // returns.
  QTest::mouseClick(panel.cmdStart(), Qt::LeftButton);
  EXPECT_EQ(run.GetRunState(), RunState::Finished);
  EXPECT_FALSE(panel.cmdStart()->isEnabled());
  EXPECT_FALSE(panel.cmdStep()->isEnabled());
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, "Вычисления закончены.");

  // The panel only signals the wish to cancel. Its controls come back through RestoreRunControls,
  // which the test calls itself.
  QSignalSpy cancel(&panel, &CalculatePanel::cancelRequested);
  QTest::mouseClick(panel.cmdStop(), Qt::LeftButton);
  EXPECT_EQ(cancel.count(), 1);
  panel.RestoreRunControls();
  EXPECT_FALSE(TimesReadOnly());
  EXPECT_TRUE(ChoicesEnabled());
  EXPECT_TRUE(panel.cmdStart()->isEnabled());
  EXPECT_TRUE(panel.cmdStep()->isEnabled());
}

TEST_F(CalculatePanelTest, RefusedParametersLeaveTheFieldsEditable) {
  Type(1, QStringLiteral("5"));
  Type(2, QStringLiteral("1"));
  ASSERT_TRUE(run.PrepareRun());
  // PrepareRun accepts an end time of 1 before a start time of 5; the refusal comes with this
  // press, and the run stays NotStarted.
  QTest::mouseClick(panel.cmdStart(), Qt::LeftButton);
  EXPECT_EQ(run.GetRunState(), RunState::NotStarted);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "t конечное меньше чем t начальное !");
  EXPECT_FALSE(TimesReadOnly());
  EXPECT_TRUE(ChoicesEnabled());
}

}  // namespace
}  // namespace orbalis
