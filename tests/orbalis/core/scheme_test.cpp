/*
 * Drives a Scheme through its editing operations and compares the resulting blocks, slots,
 * counters and messages with worked examples. SchemeOf builds a scheme by appending blocks,
 * SetSlots plants slot patterns directly, and InputsOf reads a block's slots back as one array.
 * Many tests finish with ExpectConsistent, which recounts lines and watches from the blocks and
 * compares them with the counters the Scheme keeps. Block and slot numbers start at 1, and a slot
 * holding 0 is free. A table of cases covers sorting, and a scripted file step lets the adding of
 * an external input succeed, be cancelled or fail on demand.
 */
#include "orbalis/core/scheme.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orbalis {
namespace {

using Slots = std::array<int, SlotCount>;

// Slot s lands at index s - 1, so a test compares the whole row at once and also notices a source
// that sits in the wrong slot.
Slots InputsOf(const Scheme& scheme, int number) {
  Slots slots{};
  for (int s = 1; s <= SlotCount; ++s) slots[s - 1] = scheme.BlockAt(number).GetInputs(s);
  return slots;
}

// Bypasses AddLine, so a test can plant gaps, repeats and any order of sources. LineCount is kept
// in step by hand: writing {1, 4, 1, 0, 0} over empty slots raises it by 3, and writing zeros over
// that lowers it by 3 again.
void SetSlots(Scheme& scheme, int number, const Slots& slots) {
  Block& block = scheme.BlockAt(number);
  for (int s = 1; s <= SlotCount; ++s) {
    // The old source has to be read before SetInputs overwrites it, or a replaced line would stay
    // counted.
    scheme.LineCount -= block.GetInputs(s) != 0 ? 1 : 0;
    block.SetInputs(s, static_cast<std::uint8_t>(slots[s - 1]));
    scheme.LineCount += slots[s - 1] != 0 ? 1 : 0;
  }
}

// Types become blocks 1, 2, 3 and so on in list order. No file step is passed, so ExternalInput
// does not fit here: AddBlock refuses it without one.
Scheme SchemeOf(std::vector<BlockType> types) {
  Scheme scheme;
  for (BlockType type : types) {
    EXPECT_TRUE(scheme.AddBlock(scheme.BlockCount + 1, type, false, nullptr));
  }
  return scheme;
}

// Checks the invariants every operation keeps: sources exist, LineCount counts them, watch
// numbers are exactly 1..WatchCount.
void ExpectConsistent(const Scheme& scheme) {
  int lines = 0;
  // One extra element keeps index 0 unused, so watch w is counted in watches[w].
  std::vector<int> watches(scheme.BlockCount + 1, 0);
  for (int n = 1; n <= scheme.BlockCount; ++n) {
    const Block& block = scheme.BlockAt(n);
    EXPECT_EQ(block.GetPosition(), n);
    for (int s = 1; s <= SlotCount; ++s) {
      // A free slot holds 0 and passes the range check, so just sources past the last block are
      // reported.
      const int r = block.GetInputs(s);
      EXPECT_LE(r, scheme.BlockCount) << "block " << n << " slot " << s;
      lines += r != 0 ? 1 : 0;
    }
    if (block.GetWatchNum() != 0) {
      // An ASSERT, because the number indexes watches on the next line. It leaves this helper but
      // not the test that called it.
      ASSERT_LE(block.GetWatchNum(), scheme.WatchCount);
      ++watches[block.GetWatchNum()];
    }
  }
  EXPECT_EQ(scheme.LineCount, lines);
  // A missing watch number shows as 0 and a duplicate as 2, so a count of exactly 1 rules out
  // both.
  for (int w = 1; w <= scheme.WatchCount; ++w) EXPECT_EQ(watches[w], 1) << "watch " << w;
}

// NewBlock and the default constructor differ on purpose: a new block has coefficients and an
// upper bound of 1, while a default one is zero throughout with no name, which is also how a
// position past BlockCount reads in the tests below.
TEST(BlockTest, NewBlockHasTheDefaultValuesAndEmptyBlockIsAllZero) {
  const Block fresh = Block::NewBlock(3, BlockType::Limitator);
  EXPECT_EQ(fresh.GetPosition(), 3);
  EXPECT_EQ(fresh.GetBlockName(), "№ 3");
  EXPECT_EQ(fresh.GetBlockType(), BlockType::Limitator);
  for (int s = 1; s <= SlotCount; ++s) {
    EXPECT_EQ(fresh.GetK(s), 1.0);
    EXPECT_EQ(fresh.GetInputs(s), 0);
  }
  EXPECT_EQ(fresh.GetBlockMax(), 1.0);
  EXPECT_EQ(fresh.GetBlockMin(), 0.0);
  EXPECT_EQ(fresh.GetNU(), 0.0);
  EXPECT_EQ(fresh.GetWatchNum(), 0);
  EXPECT_EQ(fresh.GetFileNameType(), 0);

  const Block empty;
  EXPECT_EQ(empty.GetK(1), 0.0);
  EXPECT_EQ(empty.GetBlockMax(), 0.0);
  EXPECT_EQ(empty.GetBlockName(), "");
  // Slot indexes outside 1..5 neither write nor read out of range.
  Block block;
  // Neither 0 nor 6 is a slot number. The setters ignore such an index and the getters answer 0
  // for it.
  block.SetK(0, 7.0);
  block.SetK(6, 7.0);
  block.SetInputs(6, 2);
  EXPECT_EQ(block.GetK(6), 0.0);
  EXPECT_EQ(block.GetInputs(0), 0);
  EXPECT_EQ(BlockTypeLabel(BlockType::ExternalInput), "Внешний вход");
  // A value without a label gives an empty text.
  EXPECT_EQ(BlockTypeLabel(static_cast<BlockType>(9)), "");
}

// The scheme is first given blocks, a line, a watch and parameters that differ from the defaults,
// so a field that NewScheme forgot would show. The separator passed in shapes the default steps:
// ',' gives "0,01" and "0,1".
TEST(SchemeTest, NewSchemeEmptiesEverythingAndResetsTheRunParameters) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(1, 2, false));
  ASSERT_TRUE(scheme.AddWatch(2));
  scheme.SchemeFileName = "/tmp/lab.skm";
  scheme.Parameters.TEnd = "5";
  scheme.Parameters.SaveData = false;
  scheme.Parameters.OutputFormat = FileFormat::Text;
  scheme.NewScheme(',');
  EXPECT_EQ(scheme.BlockCount, 0);
  EXPECT_EQ(scheme.LineCount, 0);
  EXPECT_EQ(scheme.WatchCount, 0);
  EXPECT_EQ(scheme.SchemeFileName, "Untitled.skm");
  // Position 1 can still be read with no blocks left, and its former name must be gone.
  EXPECT_EQ(scheme.BlockAt(1).GetBlockName(), "");
  EXPECT_EQ(scheme.Parameters.TStart, "0");
  EXPECT_EQ(scheme.Parameters.TEnd, "10");
  EXPECT_EQ(scheme.Parameters.ComputeStep, "0,01");
  EXPECT_EQ(scheme.Parameters.DisplayStep, "0,1");
  EXPECT_TRUE(scheme.Parameters.SaveData);
  EXPECT_EQ(scheme.Parameters.OutputFormat, FileFormat::Binary);
}

// Inserting at position 2 moves old blocks 2 and 3 to 3 and 4, and a reference to either of them
// rises by one with it. The slots {3}, {1} and {2} of old blocks 1, 2 and 3 therefore become {4},
// {1} and {3}.
TEST(SchemeTest, AddBlockInTheMiddleRenumbersNamesAndReferences) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor, BlockType::Limitator});
  scheme.BlockAt(3).SetBlockName("выход");
  scheme.BlockAt(3).SetK(2, 4.5);
  ASSERT_TRUE(scheme.AddLine(3, 1, false));  // block 1 fed by block 3
  ASSERT_TRUE(scheme.AddLine(1, 2, false));  // block 2 fed by block 1
  ASSERT_TRUE(scheme.AddLine(2, 3, false));
  ASSERT_TRUE(scheme.AddWatch(3));
  ASSERT_TRUE(scheme.AddWatch(1));

  ASSERT_TRUE(scheme.AddBlock(2, BlockType::Determinator, false, nullptr));
  EXPECT_EQ(scheme.BlockCount, 4);
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "№ 2");
  EXPECT_EQ(scheme.BlockAt(2).GetBlockType(), BlockType::Determinator);
  // A default name follows the block's new number, while the name set by hand on the last block
  // moves along unchanged.
  EXPECT_EQ(scheme.BlockAt(3).GetBlockName(), "№ 3");
  EXPECT_EQ(scheme.BlockAt(3).GetBlockType(), BlockType::Invertor);
  EXPECT_EQ(scheme.BlockAt(4).GetBlockName(), "выход");
  EXPECT_EQ(scheme.BlockAt(4).GetK(2), 4.5);
  EXPECT_EQ(InputsOf(scheme, 1), (Slots{4, 0, 0, 0, 0}));
  EXPECT_EQ(InputsOf(scheme, 3), (Slots{1, 0, 0, 0, 0}));
  EXPECT_EQ(InputsOf(scheme, 4), (Slots{3, 0, 0, 0, 0}));
  // Watch numbers travel with their blocks and keep the order in which they were set, whatever the
  // new positions are.
  EXPECT_EQ(scheme.BlockAt(4).GetWatchNum(), 1);
  EXPECT_EQ(scheme.BlockAt(1).GetWatchNum(), 2);
  EXPECT_EQ(scheme.LineCount, 3);
  EXPECT_EQ(scheme.WatchCount, 2);
  ExpectConsistent(scheme);
}

TEST(SchemeTest, AddBlockAtTheEndMovesNothingAndPreconditionsAreGuarded) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(2, 1, false));
  ASSERT_TRUE(scheme.AddBlock(3, BlockType::Integrator, false, nullptr));
  EXPECT_EQ(InputsOf(scheme, 1), (Slots{2, 0, 0, 0, 0}));
  EXPECT_EQ(scheme.BlockAt(3).GetBlockName(), "№ 3");

  // Position 5 would leave a hole after block 3. The refusal carries no message, so the caller has
  // nothing to show.
  const OperationResult beyond = scheme.AddBlock(5, BlockType::Integrator, false, nullptr);
  EXPECT_FALSE(beyond);
  EXPECT_EQ(beyond.message, "");
  EXPECT_EQ(scheme.BlockCount, 3);
  while (scheme.BlockCount < MaxBlocks) {
    // Inserting at 1 shifts the whole scheme every time, so the one line is renumbered again and
    // again until the limit; the closing consistency check covers that.
    ASSERT_TRUE(scheme.AddBlock(1, BlockType::Invertor, false, nullptr));
  }
  EXPECT_FALSE(scheme.AddBlock(1, BlockType::Invertor, false, nullptr));
  EXPECT_EQ(scheme.BlockCount, MaxBlocks);
  ExpectConsistent(scheme);
}

// Deleting block 2 frees the slots that read it and lowers references above 2 by one: block 1 goes
// from {3} to {2}, and old block 3 from {2} to empty. Of the four lines, two are inputs of block 2
// itself and one feeds block 3, which leaves one. The self line is both an input and a reference,
// yet may be subtracted once only.
TEST(SchemeTest, DeleteBlockFreesItsLinesAndRenumbersTheRest) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor, BlockType::Integrator});
  ASSERT_TRUE(scheme.AddLine(3, 1, false));
  ASSERT_TRUE(scheme.AddLine(2, 3, false));
  ASSERT_TRUE(scheme.AddLine(1, 2, false));  // discarded with block 2
  ASSERT_TRUE(scheme.AddLine(2, 2, false));  // a self line, discarded too
  ASSERT_EQ(scheme.LineCount, 4);
  scheme.BlockAt(3).SetK(1, 2.5);

  scheme.DeleteBlock(2, false);
  EXPECT_EQ(scheme.BlockCount, 2);
  EXPECT_EQ(InputsOf(scheme, 1), (Slots{2, 0, 0, 0, 0}));
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{0, 0, 0, 0, 0}));
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "№ 2");
  EXPECT_EQ(scheme.BlockAt(2).GetK(1), 2.5);
  EXPECT_EQ(scheme.LineCount, 1);
  // The position vacated at the end must be emptied, not left holding a copy of the block that
  // moved down.
  EXPECT_EQ(scheme.BlockAt(3).GetBlockName(), "");
  ExpectConsistent(scheme);
}

// Freed slots become 0 where they are and do not close up, unlike after DeleteLine: source 2 stays
// in slot 2. Five lines shrink to one because the repeated references to block 3 are counted
// separately.
TEST(SchemeTest, DeleteLastBlockFreesEverySlotThatReferredToIt) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor, BlockType::Integrator});
  SetSlots(scheme, 1, {3, 2, 3, 0, 3});
  SetSlots(scheme, 2, {3, 0, 0, 0, 0});
  scheme.DeleteBlock(3, false);
  EXPECT_EQ(InputsOf(scheme, 1), (Slots{0, 2, 0, 0, 0}));
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{0, 0, 0, 0, 0}));
  EXPECT_EQ(scheme.LineCount, 1);
  ExpectConsistent(scheme);
}

// Watches 1, 2 and 3 sit on blocks 2, 3 and 1. Removing block 2 takes watch 1 with it, so the
// others drop to 1 and 2, and old block 3 carries its watch to position 2.
TEST(SchemeTest, DeleteWatchedBlockRenumbersTheOtherWatches) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor, BlockType::Integrator});
  ASSERT_TRUE(scheme.AddWatch(2));
  ASSERT_TRUE(scheme.AddWatch(3));
  ASSERT_TRUE(scheme.AddWatch(1));
  scheme.DeleteBlock(2, false);
  EXPECT_EQ(scheme.WatchCount, 2);
  EXPECT_EQ(scheme.BlockAt(1).GetWatchNum(), 2);
  EXPECT_EQ(scheme.BlockAt(2).GetWatchNum(), 1);
  ExpectConsistent(scheme);
}

// Sources 1 and 2 lie below the deleted block 3 and keep their numbers, so any change in the slots
// here comes from the sorting.
TEST(SchemeTest, DeleteBlockSortsWhenAsked) {
  Scheme scheme = SchemeOf(
      {BlockType::Integrator, BlockType::Invertor, BlockType::Integrator, BlockType::Integrator});
  SetSlots(scheme, 4, {1, 2, 0, 0, 0});
  scheme.DeleteBlock(3, true);
  // Block 3 (old 4) reads 1 and 2; sorted with the left neighbour 2 first, then spread.
  EXPECT_EQ(InputsOf(scheme, 3), (Slots{0, 2, 0, 1, 0}));
}

TEST(SchemeTest, AddLineFillsTheFirstFreeSlotAndAcceptsSelfAndRepeatedLines) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor, BlockType::Integrator});
  ASSERT_TRUE(scheme.AddLine(3, 3, false));
  ASSERT_TRUE(scheme.AddLine(1, 2, false));
  ASSERT_TRUE(scheme.AddLine(1, 2, false));
  EXPECT_EQ(InputsOf(scheme, 3), (Slots{3, 0, 0, 0, 0}));
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{1, 1, 0, 0, 0}));
  // A gap in the middle shows that the new line takes slot 2, the first free one, and not the slot
  // after the last source.
  SetSlots(scheme, 1, {2, 0, 3, 0, 0});
  ASSERT_TRUE(scheme.AddLine(1, 1, false));
  EXPECT_EQ(InputsOf(scheme, 1), (Slots{2, 1, 3, 0, 0}));
  // Three lines came through AddLine, two through SetSlots and one more through AddLine.
  EXPECT_EQ(scheme.LineCount, 6);
  // With sorting on, the new line goes through SortLines(true).
  ASSERT_TRUE(scheme.AddLine(2, 3, true));
  EXPECT_EQ(InputsOf(scheme, 3), (Slots{0, 2, 0, 3, 0}));
  ExpectConsistent(scheme);
}

TEST(SchemeTest, AddLineRefusalsLeaveTheSchemeUnchanged) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor});
  // All five slots are taken, with repeats, so there is no free slot. Sorting is asked for in the
  // refused call and must still not touch them.
  SetSlots(scheme, 2, {1, 1, 2, 1, 2});
  const OperationResult full = scheme.AddLine(1, 2, true);
  EXPECT_FALSE(full);
  EXPECT_EQ(full.message, "Все входы блока \"№ 2\" заняты.\r\nПровести соединение невозможно.");
  EXPECT_EQ(full.buttons, MessageButtons::Ok);
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{1, 1, 2, 1, 2}));
  EXPECT_EQ(scheme.LineCount, 5);

  // The type is changed directly, which gives an external input without any file. Its slots are
  // free, so the refusal can only come from the type.
  scheme.BlockAt(1).SetBlockType(BlockType::ExternalInput);
  scheme.BlockAt(1).SetBlockName("sine");
  const OperationResult input = scheme.AddLine(2, 1, false);
  EXPECT_FALSE(input);
  EXPECT_EQ(input.message,
            "Блок \"sine\" является внешним входом, а потому не может иметь собственных "
            "входов.\r\nПровести соединение невозможно.");
  // The two refusals offer different buttons: Ok alone for a full block, OkCancel here.
  EXPECT_EQ(input.buttons, MessageButtons::OkCancel);
  EXPECT_EQ(InputsOf(scheme, 1), (Slots{0, 0, 0, 0, 0}));
  // An external input may still feed other blocks.
  SetSlots(scheme, 2, {0, 0, 0, 0, 0});
  EXPECT_TRUE(scheme.AddLine(1, 2, false));
}

// Only the first matching slot goes: {1, 4, 1} without one line from block 1 is {4, 1}, and the
// second line from block 1 survives. Coefficients belong to slots, not to lines, so source 4,
// multiplied by 3 in slot 2, is multiplied by 2 once it has moved to slot 1.
TEST(SchemeTest, DeleteLineClosesUpSlotsAndLeavesCoefficientsInPlace) {
  Scheme scheme = SchemeOf(
      {BlockType::Integrator, BlockType::Invertor, BlockType::Integrator, BlockType::Integrator});
  SetSlots(scheme, 2, {1, 4, 1, 0, 0});
  const double k[] = {2, 3, 5, 1, 1};
  for (int s = 1; s <= SlotCount; ++s) scheme.BlockAt(2).SetK(s, k[s - 1]);
  ASSERT_TRUE(scheme.DeleteLine(1, 2, false));
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{4, 1, 0, 0, 0}));
  for (int s = 1; s <= SlotCount; ++s) EXPECT_EQ(scheme.BlockAt(2).GetK(s), k[s - 1]);
  EXPECT_EQ(scheme.LineCount, 2);

  const OperationResult missing = scheme.DeleteLine(3, 2, false);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.message,
            "Соединение от блока \"№ 3\" до блока \"№ 2\" не существует.\r\nУдалить соединение "
            "невозможно.");
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{4, 1, 0, 0, 0}));
  EXPECT_EQ(scheme.LineCount, 2);
}

// Numbers are handed out in the order of the calls, not of the blocks. Removing watch 1 from block
// 3 closes the gap, so the watches on blocks 1 and 2 drop from 2 and 3 to 1 and 2.
TEST(SchemeTest, WatchesAreNumberedInOrderAndRefusalsNameTheBlock) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor, BlockType::Integrator});
  ASSERT_TRUE(scheme.AddWatch(3));
  ASSERT_TRUE(scheme.AddWatch(1));
  ASSERT_TRUE(scheme.AddWatch(2));
  EXPECT_EQ(scheme.BlockAt(3).GetWatchNum(), 1);
  EXPECT_EQ(scheme.BlockAt(1).GetWatchNum(), 2);
  EXPECT_EQ(scheme.BlockAt(2).GetWatchNum(), 3);

  const OperationResult again = scheme.AddWatch(1);
  EXPECT_EQ(again.message, "Блок \"№ 1\" уже имеет метку.\r\nУстановить новую метку невозможно.");
  EXPECT_EQ(scheme.WatchCount, 3);

  ASSERT_TRUE(scheme.DeleteWatch(3));
  EXPECT_EQ(scheme.BlockAt(3).GetWatchNum(), 0);
  EXPECT_EQ(scheme.BlockAt(1).GetWatchNum(), 1);
  EXPECT_EQ(scheme.BlockAt(2).GetWatchNum(), 2);
  EXPECT_EQ(scheme.WatchCount, 2);
  const OperationResult none = scheme.DeleteWatch(3);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.message, "Блок \"№ 3\" не имеет метки.\r\nУдалить метку невозможно.");
  ExpectConsistent(scheme);
}

// One sorting example: the slots planted in a block, whether the result is spread for display, and
// the slots expected afterwards.
struct SortCase {
  int block;
  Slots before;
  bool visual;
  Slots after;
};

class SortLinesTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortLinesTest, OrdersSourcesAndSpreadsThem) {
  const SortCase& c = GetParam();
  // Five blocks make each source number from 1 to 5 valid. The blocks that are not under test have
  // no inputs.
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Integrator, BlockType::Integrator,
                            BlockType::Integrator, BlockType::Integrator});
  SetSlots(scheme, c.block, c.before);
  // Distinct coefficients would betray a sort that moved them along with the sources.
  const double k[] = {1, 2, 3, 4, 5};
  for (int s = 1; s <= SlotCount; ++s) scheme.BlockAt(c.block).SetK(s, k[s - 1]);
  scheme.SortLines(c.visual);
  EXPECT_EQ(InputsOf(scheme, c.block), c.after);
  for (int s = 1; s <= SlotCount; ++s) EXPECT_EQ(scheme.BlockAt(c.block).GetK(s), k[s - 1]);
  ExpectConsistent(scheme);
}

// In these cases the left neighbour comes first, the block's own number last and the others
// between them in ascending order: block 4 turns {5, 4, 1, 3, 2} into {3, 1, 2, 5, 4}. Without
// spreading, sources are packed from slot 1. With it, one source goes to slot 3, two to slots 2
// and 4, and four leave slot 3 free.
INSTANTIATE_TEST_SUITE_P(Cases, SortLinesTest,
                         ::testing::Values(SortCase{3, {5, 1, 0, 2, 3}, true, {2, 1, 0, 5, 3}},
                                           SortCase{3, {5, 1, 0, 2, 3}, false, {2, 1, 5, 3, 0}},
                                           SortCase{1, {1, 4, 0, 0, 0}, false, {4, 1, 0, 0, 0}},
                                           SortCase{1, {0, 0, 0, 0, 1}, true, {0, 0, 1, 0, 0}},
                                           SortCase{4, {4, 0, 3, 0, 0}, true, {0, 3, 0, 4, 0}},
                                           SortCase{4, {5, 4, 1, 3, 2}, true, {3, 1, 2, 5, 4}},
                                           SortCase{5, {1, 5, 1, 0, 4}, false, {4, 1, 1, 5, 0}},
                                           SortCase{5, {1, 5, 1, 0, 4}, true, {4, 1, 0, 1, 5}},
                                           SortCase{2, {0, 0, 0, 0, 0}, true, {0, 0, 0, 0, 0}}));

// A fake of the external-input file step that reports a scripted outcome.
class FakeInputStep : public InputFileStep {
 public:
  explicit FakeInputStep(Result result) : result_(std::move(result)) {}
  // Renames the block just for Loaded, the way a loaded file would show in the scheme; for the
  // other outcomes it leaves the block for AddBlock to deal with.
  Result ChooseAndLoad(Scheme& scheme, int blockNumber) override {
    calls.push_back(blockNumber);
    if (result_.outcome == Outcome::Loaded) scheme.BlockAt(blockNumber).SetBlockName("sine");
    return result_;
  }
  // Block numbers received, in order, so a test can check that the step ran once and for the block
  // just inserted.
  std::vector<int> calls;

 private:
  Result result_;
};

TEST(SchemeTest, AddExternalInputLoadsDeletesOnCancelAndReportsAFailedFile) {
  Scheme scheme = SchemeOf({BlockType::Integrator, BlockType::Invertor});
  ASSERT_TRUE(scheme.AddLine(2, 1, false));

  FakeInputStep loaded({InputFileStep::Outcome::Loaded, "/data/sine.dbn"});
  ASSERT_TRUE(scheme.AddBlock(1, BlockType::ExternalInput, false, &loaded));
  EXPECT_EQ(loaded.calls, std::vector<int>{1});
  EXPECT_EQ(scheme.BlockCount, 3);
  EXPECT_EQ(scheme.BlockAt(1).GetBlockName(), "sine");
  // The insertion at 1 turned the line from 2 to 1 into one from 3 to 2.
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{3, 0, 0, 0, 0}));

  // Cancelling has to undo the insertion at 2 completely: the old block 2 is back at its number
  // and still reads block 3. There is no message, since the user chose this.
  FakeInputStep cancelled({InputFileStep::Outcome::Cancelled, ""});
  const OperationResult cancel = scheme.AddBlock(2, BlockType::ExternalInput, false, &cancelled);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(cancel.message, "");
  EXPECT_EQ(scheme.BlockCount, 3);
  EXPECT_EQ(InputsOf(scheme, 2), (Slots{3, 0, 0, 0, 0}));
  EXPECT_EQ(scheme.BlockAt(2).GetBlockName(), "№ 2");

  // A failed file also removes the block, but it is the one outcome here with a message, which
  // names the file.
  FakeInputStep failed({InputFileStep::Outcome::Failed, "/data/синус.txt"});
  const OperationResult failure = scheme.AddBlock(4, BlockType::ExternalInput, false, &failed);
  EXPECT_FALSE(failure);
  EXPECT_EQ(failure.message,
            "Файл " + FileNameInMessage("/data/синус.txt") + " имеет неправильный формат.");
  EXPECT_EQ(scheme.BlockCount, 3);
  EXPECT_EQ(scheme.BlockAt(4).GetBlockName(), "");
  ExpectConsistent(scheme);

  // Without a file step there is no file: the block goes as if cancelled.
  EXPECT_FALSE(scheme.AddBlock(1, BlockType::ExternalInput, false, nullptr));
  EXPECT_EQ(scheme.BlockCount, 3);
}

// Letters such as ё, ў and ґ lie outside the contiguous а to я range and need handling of their
// own. An accented Latin é stays as it is, and bytes that are not valid UTF-8, including a lead
// byte cut off by the end of the text, pass through unchanged.
TEST(UpperTextTest, UpperCasesLatinAndCyrillicOnly) {
  EXPECT_EQ(UpperText("d:/лаб/ёж-1.dbn"), "D:/ЛАБ/ЁЖ-1.DBN");
  EXPECT_EQ(UpperText("№ абвгдежзийклмнопрстуфхцчшщъыьэюя"), "№ АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  EXPECT_EQ(UpperText("ўїєіґ é"), "ЎЇЄІҐ é");
  EXPECT_EQ(UpperText("\xff\xc3"), "\xff\xc3");
}

}  // namespace
}  // namespace orbalis
