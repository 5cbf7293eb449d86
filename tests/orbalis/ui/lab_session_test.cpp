// A lab session in the real window, offscreen, on a system with either decimal separator: the
// numbers typed with either separator, the default texts, the external inputs named without a
// folder, the question before unsaved work is dropped, and the keyboard of the calculation panel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <string>

#include "orbalis/core/run_parameters.h"
#include "orbalis/core/scheme_files.h"
#include "tests/orbalis/ui/workbench_window.h"
#include "tests/support/temp_dir.h"

namespace {

using orbalis::BlockType;
using orbalis::MessageAnswer;
using testsupport::ReadFileBytes;
using testsupport::WorkbenchWindow;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// ---- decimal separators -------------------------------------------------------------------

class SeparatorTest : public ::testing::TestWithParam<char> {};

// The default texts are written with the system's separator, at start-up and after "New".
TEST_P(SeparatorTest, DefaultTextsFollowTheSystemSeparator) {
  const char sep = GetParam();
  WorkbenchWindow w(sep);
  const QString step = Q(std::string("0") + sep + "01");
  const QString display = Q(std::string("0") + sep + "1");
  EXPECT_EQ(w.Field("txtT0")->text(), step);
  EXPECT_EQ(w.Field("txtT3")->text(), display);
  EXPECT_EQ(w.scheme().Parameters.ComputeStep, step.toStdString());

  w.Append(BlockType::Integrator);
  w.Button(orbalis::CmdCalculate)->trigger();
  w.Type(w.Field("txtT0"), "0,5");
  w.Type(w.Field("txtT3"), "0.5");
  w.Button(orbalis::CmdCalculate)->trigger();
  w.Button(orbalis::CmdNewScheme)->trigger();
  EXPECT_EQ(w.Field("txtT0")->text(), step);
  EXPECT_EQ(w.Field("txtT3")->text(), display);
}

// The watch file of a ramp (block 1 integrates the constant 1 of block 2) run through the
// calculation panel with its times typed with the separator `typed`, on a system whose
// separator is `system`, in the binary or the text layout.
std::string TypedRun(char system, char typed, bool text) {
  WorkbenchWindow w(system);
  w.Append(BlockType::Integrator);
  w.Append(BlockType::Integrator);
  w.scheme().BlockAt(2).SetNU(-1.0);
  w.Connect(2, 1);
  w.Watch(1);
  w.scheme().SchemeFileName = w.folder.File("lab.skm");
  const std::string t(1, typed);
  w.Button(orbalis::CmdCalculate)->trigger();
  w.Type(w.Field("txtT1"), Q("0" + t + "015"));
  w.Type(w.Field("txtT2"), Q("0" + t + "5"));
  w.Type(w.Field("txtT0"), Q("0" + t + "01"));
  w.Type(w.Field("txtT3"), Q("0" + t + "03"));
  if (text) w.Find<QRadioButton>("optFText")->click();
  w.Press("cmdStart");
  EXPECT_EQ(w.dialogs.messages.back().text, "Вычисления закончены.");
  // The run writes the times back in the system's own form.
  const std::string s(1, system);
  EXPECT_EQ(w.Field("txtT1")->text(), Q("0" + s + "015"));
  EXPECT_EQ(w.Field("txtT3")->text(), Q("0" + s + "03"));
  return ReadFileBytes(w.folder.File(text ? "lab-1.dxt" : "lab-1.dbn"));
}

// A comma and a point typed into the time fields give the same run and the same files on a
// system with either separator: the binary files are the same bytes everywhere, the text files
// the same bytes on one system (their "Freq=" and "StartTime=" lines are written for people,
// with the system's separator).
TEST(TypedSeparators, GiveTheSameRunAndFilesOnEitherSystem) {
  const std::string binary = TypedRun(',', ',', false);
  ASSERT_EQ(binary.size(), 107u + 18 * 4);  // 0,015 .. 0,5 every 0,03: 18 samples
  EXPECT_EQ(binary.substr(100, 2), testsupport::Le16(33));
  for (const char system : {',', '.'}) {
    const std::string text = TypedRun(system, system, true);
    const std::string s(1, system);
    EXPECT_NE(text.find("Freq=33" + s + "3333333333333\r\nStartTime=0" + s + "015\r\n"),
              std::string::npos)
        << text;
    for (const char typed : {',', '.'}) {
      SCOPED_TRACE(std::string("system ") + system + ", typed " + typed);
      EXPECT_EQ(TypedRun(system, typed, false), binary);
      EXPECT_EQ(TypedRun(system, typed, true), text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, SeparatorTest, ::testing::Values(',', '.'));

// ---- external inputs named without a folder -----------------------------------------------

// A binary signal of 1001 samples of `value` at 100 Hz from 0, with the remark `remark`.
std::string ConstantSignal(const std::string& remark, float value) {
  std::string bytes = remark + std::string(100 - remark.size(), ' ') + testsupport::Le16(100) +
                      std::string(1, '\0') + testsupport::LeFloat(0.0f);
  for (int i = 0; i < 1001; ++i) bytes += testsupport::LeFloat(value);
  return bytes;
}

// A lab copied with its signal file beside its scheme, opened from a workbench whose work folder
// holds a stray file of the same name from another lab: the load, the check of "Вычислить" and
// the run all take the file beside the scheme, and the panel keeps the stored name.
TEST(BareInputNames, TheFileBesideTheSchemeIsTakenAndThePanelHintsItsPath) {
  WorkbenchWindow w(',');
  testsupport::TempDir lab;
  testsupport::WriteFileBytes(lab.File("sine5.dbn"), ConstantSignal("beside", 1.0f));
  testsupport::WriteFileBytes(w.folder.File("sine5.dbn"), ConstantSignal("stray", 2.0f));
  orbalis::Scheme stored;
  ASSERT_TRUE(stored.AddBlock(1, BlockType::Invertor, false, nullptr));
  stored.BlockAt(1).SetBlockType(BlockType::ExternalInput);
  stored.BlockAt(1).SetBlockName("");
  stored.BlockAt(1).SetFileName("sine5.dbn");
  ASSERT_TRUE(stored.AddWatch(1));
  testsupport::WriteFileBytes(lab.File("lab.skm"), orbalis::SchemeFileBytes(stored));

  w.dialogs.paths = {lab.File("lab.skm")};
  w.Button(orbalis::CmdLoadScheme)->trigger();
  EXPECT_TRUE(w.dialogs.messages.empty());
  ASSERT_EQ(w.scheme().BlockCount, 1);
  EXPECT_EQ(w.scheme().BlockAt(1).GetBlockName(), "beside");
  w.Click(1);
  EXPECT_EQ(w.Field("txtInputFileName")->text(), QStringLiteral("sine5.dbn"));
  EXPECT_EQ(w.Field("txtInputFileName")->toolTip(), Q(lab.File("sine5.dbn")));

  w.Button(orbalis::CmdCalculate)->trigger();
  EXPECT_TRUE(w.dialogs.messages.empty());
  ASSERT_EQ(w.scheme().BlockCount, 1);
  w.Press("cmdStart");
  const std::string written = ReadFileBytes(lab.File("lab-1.dbn"));
  ASSERT_EQ(written.size(), 107u + 101 * 4);
  EXPECT_EQ(written.substr(107 + 4 * 50, 4), testsupport::LeFloat(1.0f));
  w.Button(orbalis::CmdCalculate)->trigger();

  // Saved again, the scheme still names the file without a folder, so the lab moves whole.
  w.dialogs.paths = {lab.File("lab.skm")};
  w.dialogs.answers = {MessageAnswer::Yes};  // overwrite
  w.Button(orbalis::CmdSaveScheme)->trigger();
  EXPECT_NE(ReadFileBytes(lab.File("lab.skm")).find(testsupport::Le16(9) + "sine5.dbn"),
            std::string::npos);

  // Without the file beside it the work folder's is the one in use, at the check too.
  std::filesystem::remove(testsupport::Utf8Path(lab.File("sine5.dbn")));
  w.Button(orbalis::CmdCalculate)->trigger();
  EXPECT_EQ(w.scheme().BlockCount, 1);
  w.Click(1);
  EXPECT_EQ(w.Field("txtInputFileName")->toolTip(), Q(w.folder.File("sine5.dbn")));
}

// ---- the question before unsaved work is dropped ------------------------------------------

enum class Way { New, Load, Exit, Close };

struct LeavingCase {
  Way way;
  MessageAnswer answer;
  bool saveChosen;  ///< for Yes: a file is chosen in the save dialog (or it is cancelled)
  bool goesOn;      ///< the way out is taken
  bool saved;       ///< the scheme was written
};

class UnsavedWorkTest : public ::testing::TestWithParam<LeavingCase> {};

TEST_P(UnsavedWorkTest, IsAskedForAndTheAnswerFollowed) {
  const LeavingCase& c = GetParam();
  WorkbenchWindow w(',');
  orbalis::Scheme other;
  ASSERT_TRUE(other.AddBlock(1, BlockType::Invertor, false, nullptr));
  ASSERT_TRUE(other.AddBlock(2, BlockType::Invertor, false, nullptr));
  testsupport::WriteFileBytes(w.folder.File("other.skm"), orbalis::SchemeFileBytes(other));
  w.Append(BlockType::Integrator);
  const std::string lab = w.folder.File("lab.skm");

  w.dialogs.answers = {c.answer};
  if (c.answer == MessageAnswer::Yes) w.dialogs.paths.push_back(c.saveChosen ? lab : "");
  if (c.way == Way::Load) w.dialogs.paths.push_back(w.folder.File("other.skm"));
  switch (c.way) {
    case Way::New:
      w.Action("mnuNewScheme")->trigger();
      break;
    case Way::Load:
      w.Action("mnuLoadScheme")->trigger();
      break;
    case Way::Exit:
      w.Action("mnuExit")->trigger();
      break;
    case Way::Close:
      w.window.close();
      break;
  }
  ASSERT_FALSE(w.dialogs.messages.empty());
  const testsupport::RecordedMessage& asked = w.dialogs.messages[0];
  EXPECT_EQ(asked.caption, "Сообщение");
  EXPECT_EQ(asked.text, "Схема изменена. Сохранить изменения?");
  EXPECT_EQ(asked.icon, orbalis::MessageIcon::Exclamation);
  EXPECT_EQ(asked.buttons, orbalis::MessageButtons::YesNoCancel);
  EXPECT_EQ(w.dialogs.messages.size(), 1u);

  EXPECT_EQ(std::filesystem::exists(testsupport::Utf8Path(lab)), c.saved);
  const bool closing = c.way == Way::Exit || c.way == Way::Close;
  if (!c.goesOn) {
    EXPECT_TRUE(w.window.isVisible());
    ASSERT_EQ(w.scheme().BlockCount, 1);
    EXPECT_EQ(w.scheme().BlockAt(1).GetBlockType(), BlockType::Integrator);
  } else if (closing) {
    EXPECT_FALSE(w.window.isVisible());
  } else {
    EXPECT_EQ(w.scheme().BlockCount, c.way == Way::Load ? 2 : 0);
  }
  if (c.saved) {
    EXPECT_EQ(ReadFileBytes(lab).size(), 112u);
    if (!closing) w.dialogs.messages.clear();
  }
}

constexpr auto Yes = MessageAnswer::Yes;
constexpr auto No = MessageAnswer::No;
constexpr auto Cancel = MessageAnswer::Cancel;

INSTANTIATE_TEST_SUITE_P(Table, UnsavedWorkTest,
                         ::testing::Values(LeavingCase{Way::New, Yes, true, true, true},
                                           LeavingCase{Way::New, Yes, false, false, false},
                                           LeavingCase{Way::New, No, false, true, false},
                                           LeavingCase{Way::New, Cancel, false, false, false},
                                           LeavingCase{Way::Load, Yes, true, true, true},
                                           LeavingCase{Way::Load, Yes, false, false, false},
                                           LeavingCase{Way::Load, No, false, true, false},
                                           LeavingCase{Way::Load, Cancel, false, false, false},
                                           LeavingCase{Way::Exit, Yes, true, true, true},
                                           LeavingCase{Way::Exit, Yes, false, false, false},
                                           LeavingCase{Way::Exit, No, false, true, false},
                                           LeavingCase{Way::Exit, Cancel, false, false, false},
                                           LeavingCase{Way::Close, Yes, true, true, true},
                                           LeavingCase{Way::Close, Yes, false, false, false},
                                           LeavingCase{Way::Close, No, false, true, false},
                                           LeavingCase{Way::Close, Cancel, false, false, false}));

// Nothing is asked where nothing would be lost: a scheme just saved, loaded or made new, one
// undone back to its saved state, one only run, an empty one.
TEST(UnsavedWork, IsNotAskedForWhenTheFileHoldsTheScheme) {
  WorkbenchWindow w(',');
  w.Button(orbalis::CmdNewScheme)->trigger();
  w.Append(BlockType::Integrator);
  w.Watch(1);
  const std::string lab = w.folder.File("lab.skm");
  w.dialogs.paths = {lab};
  w.Button(orbalis::CmdSaveScheme)->trigger();
  w.Button(orbalis::CmdNewScheme)->trigger();  // saved: no question
  EXPECT_EQ(w.scheme().BlockCount, 0);
  w.dialogs.paths = {lab};
  w.Button(orbalis::CmdLoadScheme)->trigger();
  ASSERT_EQ(w.scheme().BlockCount, 1);
  w.Button(orbalis::CmdCalculate)->trigger();
  w.Type(w.Field("txtT0"), "0.01");  // the same time, typed with a point
  w.Press("cmdStart");
  w.Button(orbalis::CmdCalculate)->trigger();
  w.Append(BlockType::Invertor);
  w.Action("mnuUndo")->trigger();
  w.dialogs.messages.clear();
  w.dialogs.paths = {lab};
  w.Button(orbalis::CmdLoadScheme)->trigger();  // run and undone back: no question
  EXPECT_TRUE(w.dialogs.messages.empty());
  w.Button(orbalis::CmdDeleteBlock)->trigger();
  w.Click(1);
  w.window.close();  // an empty scheme: nothing to save
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_FALSE(w.window.isVisible());
}

// ---- the keyboard ---------------------------------------------------------------------------

// The key that a mnemonic "&X" in `caption` gives, lower-cased; 0 for none.
QChar Mnemonic(const QString& caption) {
  const qsizetype at = caption.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

// "Вычислить все" has a letter of its own: none of the menu bar's titles, the other buttons of
// the calculation panel or the other items in view carries it; Enter in a time field presses it.
TEST(CalculationKeyboard, TheRunButtonHasAFreeLetterAndEnterInATimeFieldPressesIt) {
  WorkbenchWindow w(',');
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  w.Append(BlockType::Integrator);
  w.Watch(1);
  w.scheme().SchemeFileName = w.folder.File("lab.skm");
  w.Button(orbalis::CmdCalculate)->trigger();

  auto* start = w.Find<QPushButton>("cmdStart");
  const QChar letter = Mnemonic(start->text());
  ASSERT_FALSE(letter.isNull()) << start->text().toStdString();
  EXPECT_EQ(QString(start->text()).remove(QLatin1Char('&')), QStringLiteral("Вычислить все"));
  for (QMenu* menu : w.window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_NE(Mnemonic(menu->title()), letter) << menu->title().toStdString();
  }
  for (QAction* action : w.window.menuBar()->actions()) {
    EXPECT_NE(Mnemonic(action->text()), letter) << action->text().toStdString();
  }
  for (const char* other : {"cmdStep", "cmdStop"}) {
    EXPECT_NE(Mnemonic(w.Find<QPushButton>(other)->text()), letter) << other;
  }

  // Enter in a time field runs the scheme; once it has finished the button is off, and so is
  // Enter.
  QLineEdit* end = w.Field("txtT2");
  w.Type(end, "1");
  end->setFocus();
  QTest::keyClick(end, Qt::Key_Return);
  EXPECT_EQ(w.window.Run().GetRunState(), orbalis::RunState::Finished);
  EXPECT_EQ(ReadFileBytes(w.folder.File("lab-1.dbn")).size(), 107u + 11 * 4);
  const std::size_t messages = w.dialogs.messages.size();
  QTest::keyClick(w.Field("txtT0"), Qt::Key_Return);
  EXPECT_EQ(w.dialogs.messages.size(), messages);

  // Alt with the button's letter runs it too, where Alt+В opens the "&Вычислить" menu's letter.
  w.Button(orbalis::CmdCalculate)->trigger();
  w.Button(orbalis::CmdCalculate)->trigger();
  ASSERT_EQ(w.window.Run().GetRunState(), orbalis::RunState::NotStarted);
  w.Field("txtT2")->setFocus();
  // QTest spells out the text of ASCII keys only: a Cyrillic key's text is given here.
  QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                      static_cast<Qt::Key>(letter.toUpper().unicode()), QString(letter),
                      Qt::AltModifier);
  // A mnemonic presses its button visibly first and clicks it a moment later.
  for (int wait = 0; wait < 40 && w.window.Run().GetRunState() != orbalis::RunState::Finished;
       ++wait)
    QTest::qWait(25);
  EXPECT_EQ(w.window.Run().GetRunState(), orbalis::RunState::Finished);
}

// The usual shortcuts where the workbench's own letters leave them free.
TEST(WindowKeyboard, CtrlNOAndSCreateLoadAndSave) {
  WorkbenchWindow w(',');
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  EXPECT_EQ(w.Action("mnuNewScheme")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_EQ(w.Action("mnuLoadScheme")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(w.Action("mnuSaveScheme")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

  w.Append(BlockType::Integrator);
  const std::string lab = w.folder.File("lab.skm");
  w.dialogs.paths = {lab};
  QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFileBytes(lab).size(), 112u);
  QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(w.scheme().BlockCount, 0);
  w.dialogs.paths = {lab};
  QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(w.scheme().BlockCount, 1);
  EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Orbalis - [lab]"));
}

}  // namespace
