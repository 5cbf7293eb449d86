// The block panel through its real widgets: filling, key filters, paste, the changes written
// into the block, and the limiter correction.
#include "orbalis/panels/block_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "orbalis/panels/number_line_edit.h"
#include "orbalis/panels/panel_layout.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/typing.h"

namespace orbalis {
namespace {

using testsupport::TypeText;

class BlockPanelTest : public ::testing::Test {
 protected:
  BlockPanelTest() { panel.show(); }

  /// Adds blocks of the given types, in order.
  void Build(std::initializer_list<BlockType> types) {
    // Each block goes to the end, past any editor. No input step is passed, which is enough
    // because these tests build no external inputs.
    for (BlockType type : types) {
      scheme.AddBlock(scheme.BlockCount + 1, type, false, nullptr);
    }
  }
  // A reference into the scheme itself, so reading it after typing shows what the panel has
  // written.
  Block& B(int n) { return scheme.BlockAt(n); }

  // The context points to the scheme and the dialogs, and the panel is built from the context, so
  // these members have to keep their order.
  Scheme scheme;
  testsupport::ScriptedDialogs dialogs;
  PanelContext context{&scheme, &dialogs, ',', ""};
  BlockPanel panel{context};
};

TEST_F(BlockPanelTest, CaptionCoefficientsAndTypeOfTheFilledBlock) {
  Build({BlockType::Integrator, BlockType::Invertor, BlockType::Integrator, BlockType::Invertor});
  // With false the line lands in slot 1, so in block 2 the first coefficient is in use and the
  // second is free.
  ASSERT_TRUE(scheme.AddLine(1, 2, false));
  B(2).SetK(1, 2.5);
  B(2).SetK(2, 0.25);  // a free slot keeps its coefficient
  panel.FillBlockPanel(2);

  EXPECT_EQ(panel.title(), QStringLiteral("Блок № 2 из 4"));
  EXPECT_EQ(panel.cmbBlock()->currentText(), QStringLiteral("Инвертор"));
  EXPECT_EQ(panel.txtBlockName()->text(), QStringLiteral("№ 2"));
  EXPECT_TRUE(panel.txtInput(1)->isEnabled());
  EXPECT_EQ(panel.txtInput(1)->text(), QStringLiteral("2,5"));
  EXPECT_EQ(panel.txtInput(1)->palette().color(QPalette::Base), kFieldWhite);
  // A free slot's field is disabled and grey but still shows its number, 0.25 written with the
  // context's decimal comma.
  EXPECT_FALSE(panel.txtInput(2)->isEnabled());
  EXPECT_EQ(panel.txtInput(2)->text(), QStringLiteral("0,25"));
  EXPECT_EQ(panel.txtInput(2)->palette().color(QPalette::Base), ButtonFaceColor());
  EXPECT_DOUBLE_EQ(B(2).GetK(2), 0.25);
}

TEST_F(BlockPanelTest, CoefficientFieldTakesDecimalCommaAndRefusesLettersAndMinus) {
  Build({BlockType::Integrator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(1, 2, false));
  panel.FillBlockPanel(2);
  QLineEdit* field = panel.txtInput(1);
  field->clear();
  EXPECT_DOUBLE_EQ(B(2).GetK(1), 0.0);  // an empty field reads as 0

  // The minus and both letters are refused one by one while the rest is kept, leaving "1,5".
  TypeText(field, QStringLiteral("-1a,5x"));
  EXPECT_EQ(field->text(), QStringLiteral("1,5"));
  EXPECT_DOUBLE_EQ(B(2).GetK(1), 1.5);

  QTest::keyClick(field, Qt::Key_Backspace);
  // A number ending in its decimal sign still counts and reads as 1.
  EXPECT_EQ(field->text(), QStringLiteral("1,"));
  EXPECT_DOUBLE_EQ(B(2).GetK(1), 1.0);
}

struct KeyCase {
  // The widget's Qt object name, by which the test finds the field.
  const char* field;
  const char* typed;
  const char* kept;
};

class KeyFilterTest : public BlockPanelTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilterTest, FieldKeepsOnlyItsAcceptedKeys) {
  Build({BlockType::Limitator, BlockType::Integrator});
  ASSERT_TRUE(scheme.AddLine(2, 1, false));
  // The initial condition belongs to the integrator, block 2. The other fields are tried on the
  // limiter, whose slot 1 is fed by that integrator.
  panel.FillBlockPanel(std::string(GetParam().field) == "txtInputNU" ? 2 : 1);
  auto* field = panel.findChild<QLineEdit*>(QString::fromLatin1(GetParam().field));
  ASSERT_NE(field, nullptr);
  field->clear();
  TypeText(field, QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(field->text(), QString::fromUtf8(GetParam().kept));
}

// Exponents and plus signs are dropped everywhere but in the name, so "-0.5e+3" leaves "0.53" in a
// coefficient. The limits and the initial condition also take a minus, and both point and comma
// pass.
INSTANTIATE_TEST_SUITE_P(Fields, KeyFilterTest,
                         ::testing::Values(KeyCase{"txtInput1", "-0.5e+3", "0.53"},
                                           KeyCase{"txtInput1", "1 2", "12"},
                                           KeyCase{"txtMin", "-0,5", "-0,5"},
                                           KeyCase{"txtMax", "+1E3", "13"},
                                           KeyCase{"txtInputNU", "-12.5ы", "-12.5"},
                                           KeyCase{"txtBlockName", "Сумма -1", "Сумма -1"}));

TEST_F(BlockPanelTest, PasteDropsTheRefusedCharacters) {
  Build({BlockType::Integrator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(1, 2, false));
  panel.FillBlockPanel(2);
  NumberLineEdit* coefficient = panel.txtInput(1);
  coefficient->clear();
  QApplication::clipboard()->setText(QStringLiteral("-2,5 kg"));
  QTest::keyClick(coefficient, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(coefficient->text(), QStringLiteral("2,5"));
  EXPECT_DOUBLE_EQ(B(2).GetK(1), 2.5);

  // The context menu's paste entry is filtered the same way.
  coefficient->clear();
  // The caller owns the returned menu, so the smart pointer deletes it.
  std::unique_ptr<QMenu> menu(coefficient->CreateFilteredContextMenu());
  QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  EXPECT_EQ(coefficient->text(), QStringLiteral("2,5"));

  // Text committed by an input method as well.
  coefficient->clear();
  // An input method delivers its text in an event of its own and not as key presses, so the key
  // filter alone would not see it.
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("-3a,5"));
  QApplication::sendEvent(coefficient, &composed);
  EXPECT_EQ(coefficient->text(), QStringLiteral("3,5"));

  NumberLineEdit* initial = panel.txtInputNU();
  // The clipboard is unchanged, but this field accepts a minus, so the same text now gives "-2,5".
  panel.FillBlockPanel(1);
  initial->clear();
  QTest::keyClick(initial, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(initial->text(), QStringLiteral("-2,5"));
  EXPECT_DOUBLE_EQ(B(1).GetNU(), -2.5);
}

TEST_F(BlockPanelTest, InverterSelectedAfterLimiterHasItsBoundsZeroed) {
  Build({BlockType::Limitator, BlockType::Invertor});
  B(1).SetBlockMin(-2);
  B(1).SetBlockMax(3);
  panel.FillBlockPanel(1);
  EXPECT_TRUE(panel.txtMin()->isEnabled());
  EXPECT_EQ(panel.txtMin()->text(), QStringLiteral("-2"));
  EXPECT_EQ(panel.txtMax()->text(), QStringLiteral("3"));

  // Merely showing a block that is no limiter writes zeros into its bounds.
  panel.FillBlockPanel(2);
  EXPECT_DOUBLE_EQ(B(2).GetBlockMin(), 0.0);
  EXPECT_DOUBLE_EQ(B(2).GetBlockMax(), 0.0);  // was 1, the new block's default
  for (NumberLineEdit* field : {panel.txtMin(), panel.txtMax()}) {
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(field->palette().color(QPalette::Base), ButtonFaceColor());
  }
  EXPECT_FALSE(panel.lblMin()->isEnabled());
  EXPECT_FALSE(panel.lblMax()->isEnabled());
  EXPECT_TRUE(panel.txtInputNU()->text().isEmpty());
  // Unlike the limits, the initial condition stays enabled for an inverter. It is only emptied and
  // greyed.
  EXPECT_TRUE(panel.txtInputNU()->isEnabled());
  EXPECT_EQ(panel.txtInputNU()->palette().color(QPalette::Base), ButtonFaceColor());
  // The limiter itself is untouched.
  EXPECT_DOUBLE_EQ(B(1).GetBlockMin(), -2.0);
  EXPECT_DOUBLE_EQ(B(1).GetBlockMax(), 3.0);
}

TEST_F(BlockPanelTest, ChangingLimiterToIntegratorEmptiesTheLimitsAndShowsTheInitialCondition) {
  Build({BlockType::Limitator});
  // A limiter does not use this value, but it is kept, and it appears once the type becomes
  // integrator.
  B(1).SetNU(4);
  B(1).SetBlockMin(-1);
  panel.FillBlockPanel(1);

  QSignalSpy changed(&panel, &BlockPanel::blockChanged);
  panel.cmbBlock()->setCurrentIndex(0);
  EXPECT_EQ(B(1).GetBlockType(), BlockType::Integrator);
  EXPECT_DOUBLE_EQ(B(1).GetBlockMin(), 0.0);
  EXPECT_DOUBLE_EQ(B(1).GetBlockMax(), 0.0);
  EXPECT_FALSE(panel.txtMax()->isEnabled());
  EXPECT_EQ(panel.txtInputNU()->text(), QStringLiteral("4"));
  EXPECT_EQ(panel.txtInputNU()->palette().color(QPalette::Base), kFieldWhite);
  // The change may be signalled more than once, so only the first signal's block number is
  // checked.
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_EQ(changed.first().at(0).toInt(), 1);
}

TEST_F(BlockPanelTest, EveryKeystrokeWritesTheBlockAndAsksForARedraw) {
  Build({BlockType::Integrator, BlockType::Integrator});
  panel.FillBlockPanel(2);
  // Attached after the filling, so the count below covers edits alone.
  QSignalSpy changed(&panel, &BlockPanel::blockChanged);
  panel.txtBlockName()->clear();
  TypeText(panel.txtBlockName(), QStringLiteral("Ток"));
  EXPECT_EQ(B(2).GetBlockName(), "Ток");
  TypeText(panel.txtInputNU(), QStringLiteral("5"));
  EXPECT_DOUBLE_EQ(B(2).GetNU(), 5.0);
  EXPECT_EQ(changed.count(), 1 + 3 + 1);  // the clearing, three letters, one digit
  for (const QList<QVariant>& call : changed) EXPECT_EQ(call.at(0).toInt(), 2);
  EXPECT_EQ(B(1).GetBlockName(), "№ 1");
}

TEST_F(BlockPanelTest, DigitsBeyondTheDoubleRangeKeepTheLastNumberTheFieldHeld) {
  Build({BlockType::Limitator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(2, 1, false));
  panel.FillBlockPanel(1);
  // 309 characters. With two more zeros the field holds 311, but 1E+309 is already beyond a
  // double, so the block keeps the 1E+308 read just before.
  const QString digits = QStringLiteral("1") + QString(308, QLatin1Char('0'));  // 1E+308
  for (NumberLineEdit* field : {panel.txtInput(1), panel.txtMax()}) {
    field->clear();
    TypeText(field, digits + QStringLiteral("00"));  // the last two digits pass the range
    EXPECT_EQ(field->text().size(), 311);
  }
  EXPECT_EQ(B(1).GetK(1), 1e308);
  EXPECT_EQ(B(1).GetBlockMax(), 1e308);
}

TEST_F(BlockPanelTest, ShowingABlockKeepsValuesTheirTextCannotHoldExactly) {
  Build({BlockType::Limitator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(2, 1, false));
  B(1).SetK(1, 1.0 / 3.0);
  B(1).SetBlockMax(0.1 + 0.2);
  panel.FillBlockPanel(1);
  EXPECT_EQ(B(1).GetK(1), 1.0 / 3.0);
  // Compared exactly on purpose: 0.1 + 0.2 differs from 0.3 only in the last bit, which
  // EXPECT_DOUBLE_EQ would let pass. Writing the shown text back would thus be noticed.
  EXPECT_EQ(B(1).GetBlockMax(), 0.1 + 0.2);
  EXPECT_EQ(panel.txtInput(1)->text(), QStringLiteral("0,333333333333333"));
}

TEST_F(BlockPanelTest, UnknownTypeFromADamagedFileShowsNoEntryAndIsKept) {
  Build({BlockType::Integrator});
  B(1).SetBlockType(static_cast<BlockType>(9));
  panel.FillBlockPanel(1);
  // An index of -1 is a combo box with nothing chosen. Setting it must not write a type back into
  // the block.
  EXPECT_EQ(panel.cmbBlock()->currentIndex(), -1);
  EXPECT_EQ(static_cast<int>(B(1).GetBlockType()), 9);
}

TEST_F(BlockPanelTest, FieldsOfABlockNoLongerInTheSchemeWriteNothing) {
  Build({BlockType::Integrator, BlockType::Integrator});
  panel.FillBlockPanel(2);
  // The panel still shows block 2 while the scheme now ends at 1, so the typing below has no block
  // to go to.
  scheme.DeleteBlock(2, false);
  QSignalSpy changed(&panel, &BlockPanel::blockChanged);
  TypeText(panel.txtBlockName(), QStringLiteral("x"));
  EXPECT_EQ(changed.count(), 0);
  // The cell past the last block can still be read. Its empty name shows that the typed letter did
  // not reach it.
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "");
}

}  // namespace
}  // namespace orbalis
