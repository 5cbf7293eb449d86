// The workbench's undo history when the memory for a step runs out: the history starts again
// from the scheme as it is, and an undo never goes back to a state the scheme did not have.

#include <gtest/gtest.h>

#include <string>

#include "orbalis/editor/edit_history.h"
#include "tests/limits/allocation_limit.h"

namespace {

using orbalis::BlockType;

TEST(EditHistoryMemory, AStepWithoutMemoryStartsTheHistoryAgain) {
  orbalis::Scheme scheme;
  scheme.AddBlock(1, BlockType::Integrator, false, nullptr);
  orbalis::EditHistory history;
  history.Reset(scheme);
  scheme.AddBlock(2, BlockType::Invertor, false, nullptr);
  ASSERT_TRUE(history.Record(scheme, 0));

  scheme.BlockAt(1).SetBlockName(std::string(1000, 'x'));  // a copy of it needs memory
  testsupport::FailNextAllocation();
  EXPECT_FALSE(history.Record(scheme, 1));
  testsupport::UnlimitAllocations();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());

  scheme.AddBlock(3, BlockType::Limitator, false, nullptr);
  ASSERT_TRUE(history.Record(scheme, 0));
  const orbalis::EditHistory::Target start = history.Undo();
  ASSERT_NE(start.scheme, nullptr);
  EXPECT_EQ(start.scheme->BlockCount, 2);
  EXPECT_EQ(start.scheme->BlockAt(1).GetBlockName(), std::string(1000, 'x'));
  EXPECT_FALSE(history.CanUndo());
}

}  // namespace
