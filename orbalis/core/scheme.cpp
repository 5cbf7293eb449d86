/*
 * Edits the scheme's block table while keeping three kinds of number consistent: block positions,
 * the source numbers held in input slots, and watch numbers. Since slots refer to blocks by
 * position, inserting or deleting a block shifts table entries and then rewrites the references in
 * the remaining blocks. Operations on lines and watches adjust the matching counter along with the
 * slot or block they change. Where the caller asks for it, a change to the lines ends with a sort
 * that also spreads the sources over the slots.
 */
#include "orbalis/core/scheme.h"

#include <utility>

namespace orbalis {
namespace {

const std::string kCannotConnect = "Провести соединение невозможно.";

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Renames a default-named block that moves from number `from` to number `to`.
void MoveBlockNumber(Block& block, int from, int to) {
  block.SetPosition(static_cast<std::uint8_t>(to));
  // A name that differs from the default for the old number is kept; a default name follows the
  // block to its new number.
  if (block.GetBlockName() == DefaultBlockName(from)) block.SetBlockName(DefaultBlockName(to));
}

// The order key of source `r` in block `b`: the left neighbour first, then the lower numbers
// ascending, then the block itself and the higher numbers descending; free slots last.
int SortKey(int r, int b) {
  // Zero is tested first because for block 1 it would also match the left-neighbour case. For b =
  // 5, sources 3, 7, 4, 5, 1 get keys 3, 493, 0, 495, 1 and end up as 4, 1, 3, 7, 5.
  if (r == 0) return 1000;
  if (r == b - 1) return 0;
  if (r < b - 1) return r;
  return 500 - r;
}

}  // namespace

void Scheme::NewScheme(char decimalSeparator) {
  BlockTable.fill(Block());
  BlockCount = 0;
  LineCount = 0;
  WatchCount = 0;
  SchemeFileName = kUntitledSchemeFileName;
  Parameters = DefaultRunParameters(decimalSeparator);
}

OperationResult Scheme::AddBlock(int position, BlockType type, bool makeSortLines,
                                 InputFileStep* inputFile) {
  if (BlockCount >= MaxBlocks || position < 1 || position > BlockCount + 1) return {false, {}};
  const int oldCount = BlockCount;
  ++BlockCount;
  // Runs from the last block down so that each move lands on an entry already vacated; going
  // upwards would overwrite blocks not yet moved.
  for (int i = oldCount; i >= position; --i) {
    Block& moved = BlockAt(i + 1);
    moved = std::move(BlockAt(i));
    MoveBlockNumber(moved, i, i + 1);
  }
  // Every reference to a moved block rises by one; references below `position` stay.
  for (int n = 1; n <= BlockCount; ++n) {
    if (n == position) continue;
    Block& block = BlockAt(n);
    for (int s = 1; s <= SlotCount; ++s) {
      const int r = block.GetInputs(s);
      if (r != 0 && r >= position) block.SetInputs(s, static_cast<std::uint8_t>(r + 1));
    }
  }
  BlockAt(position) = Block::NewBlock(position, type);

  if (type != BlockType::ExternalInput) return OperationResult::Success();
  InputFileStep::Result step;
  // The block is already in the table, so the step can reach it by its number; a cancelled or
  // failed choice is undone by deleting it again.
  if (inputFile != nullptr) step = inputFile->ChooseAndLoad(*this, position);
  switch (step.outcome) {
    case InputFileStep::Outcome::Loaded:
      return OperationResult::Success();
    case InputFileStep::Outcome::Cancelled:
      DeleteBlock(position, makeSortLines);
      return {false, {}};
    case InputFileStep::Outcome::Failed:
      break;
  }
  DeleteBlock(position, makeSortLines);
  return OperationResult::Refusal("Файл " + FileNameInMessage(step.path) +
                                  " имеет неправильный формат.");
}

void Scheme::FreeSlot(Block& block, int slot) {
  block.SetInputs(slot, 0);
  if (LineCount > 0) --LineCount;
}

void Scheme::DeleteBlock(int number, bool makeSortLines) {
  if (!ValidBlock(number)) return;
  const int p = number;
  // Must run while the block still holds its number, so that the higher watch numbers close up
  // before the entry is overwritten.
  if (BlockAt(p).GetWatchNum() != 0) DeleteWatch(p);
  // Counts the lines into this block; those leaving it are subtracted one by one in FreeSlot. A
  // line from the block to itself is counted only here, since its slot vanishes with the entry.
  const int own = BlockAt(p).OccupiedSlots();
  LineCount = static_cast<std::uint8_t>(LineCount > own ? LineCount - own : 0);
  for (int i = p; i < BlockCount; ++i) {
    Block& moved = BlockAt(i);
    moved = std::move(BlockAt(i + 1));
    MoveBlockNumber(moved, i + 1, i);
  }
  BlockAt(BlockCount) = Block();
  --BlockCount;
  for (int n = 1; n <= BlockCount; ++n) {
    Block& block = BlockAt(n);
    for (int s = 1; s <= SlotCount; ++s) {
      const int r = block.GetInputs(s);
      // Slots still hold the old numbers here: after deleting block 2, a source 2 is freed, 3
      // becomes 2 and 1 stays.
      if (r == p) {
        FreeSlot(block, s);
      } else if (r > p) {
        block.SetInputs(s, static_cast<std::uint8_t>(r - 1));
      }
    }
  }
  if (makeSortLines) SortLines(true);
}

OperationResult Scheme::AddLine(int source, int target, bool makeSortLines) {
  if (!ValidBlock(source) || !ValidBlock(target)) return {false, {}};
  Block& block = BlockAt(target);
  if (block.GetBlockType() == BlockType::ExternalInput) {
    return OperationResult::Refusal("Блок " + Quoted(block.GetBlockName()) +
                                        " является внешним входом, а потому не может иметь "
                                        "собственных входов.\r\n" +
                                        kCannotConnect,
                                    MessageButtons::OkCancel);
  }
  for (int s = 1; s <= SlotCount; ++s) {
    if (block.GetInputs(s) != 0) continue;
    block.SetInputs(s, static_cast<std::uint8_t>(source));
    ++LineCount;
    if (makeSortLines) SortLines(true);
    return OperationResult::Success();
  }
  return OperationResult::Refusal("Все входы блока " + Quoted(block.GetBlockName()) +
                                  " заняты.\r\n" + kCannotConnect);
}

OperationResult Scheme::DeleteLine(int source, int target, bool makeSortLines) {
  if (!ValidBlock(source) || !ValidBlock(target)) return {false, {}};
  Block& block = BlockAt(target);
  for (int s = 1; s <= SlotCount; ++s) {
    if (block.GetInputs(s) != source) continue;
    // Sources 2, 4, 7, 0, 0 without the 4 become 2, 7, 0, 0, 0; the last slot is cleared
    // separately because nothing follows it to copy.
    for (int c = s; c < SlotCount; ++c) block.SetInputs(c, block.GetInputs(c + 1));
    block.SetInputs(SlotCount, 0);
    if (LineCount > 0) --LineCount;
    if (makeSortLines) SortLines(true);
    return OperationResult::Success();
  }
  return OperationResult::Refusal("Соединение от блока " + Quoted(BlockAt(source).GetBlockName()) +
                                  " до блока " + Quoted(block.GetBlockName()) +
                                  " не существует.\r\nУдалить соединение невозможно.");
}

OperationResult Scheme::AddWatch(int number) {
  if (!ValidBlock(number)) return {false, {}};
  Block& block = BlockAt(number);
  if (block.GetWatchNum() != 0) {
    return OperationResult::Refusal("Блок " + Quoted(block.GetBlockName()) +
                                    " уже имеет метку.\r\nУстановить новую метку невозможно.");
  }
  ++WatchCount;
  block.SetWatchNum(WatchCount);
  return OperationResult::Success();
}

OperationResult Scheme::DeleteWatch(int number) {
  if (!ValidBlock(number)) return {false, {}};
  Block& block = BlockAt(number);
  const int watch = block.GetWatchNum();
  if (watch == 0) {
    return OperationResult::Refusal("Блок " + Quoted(block.GetBlockName()) +
                                    " не имеет метки.\r\nУдалить метку невозможно.");
  }
  // With watches 1, 2 and 3, removing 2 turns 3 into 2, which keeps the numbers in use at
  // 1..WatchCount.
  for (int n = 1; n <= BlockCount; ++n) {
    Block& other = BlockAt(n);
    if (other.GetWatchNum() > watch)
      other.SetWatchNum(static_cast<std::uint8_t>(other.GetWatchNum() - 1));
  }
  block.SetWatchNum(0);
  if (WatchCount > 0) --WatchCount;
  return OperationResult::Success();
}

void Scheme::SortLines(bool visual) {
  for (int b = 1; b <= BlockCount; ++b) {
    Block& block = BlockAt(b);
    // Selection sort over slots 1..4, the first of equal keys winning.
    for (int i = 1; i < SlotCount; ++i) {
      int m = i;
      for (int j = i + 1; j <= SlotCount; ++j) {
        if (SortKey(block.GetInputs(j), b) < SortKey(block.GetInputs(m), b)) m = j;
      }
      if (m != i) {
        const auto held = block.GetInputs(i);
        block.SetInputs(i, block.GetInputs(m));
        block.SetInputs(m, held);
      }
    }
    if (!visual) continue;
    const int n = block.OccupiedSlots();
    // Row n lists the slots that n sources take: two sources 4 and 1 go from 4, 1, 0, 0, 0 to 0,
    // 4, 0, 1, 0. The sort has packed them into slots 1..n, which the copy below relies on.
    static constexpr int kSpread[SlotCount + 1][SlotCount] = {
        {}, {3}, {2, 4}, {1, 3, 5}, {1, 2, 4, 5}, {1, 2, 3, 4, 5}};
    if (n == 0 || n == SlotCount) continue;
    std::array<std::uint8_t, SlotCount> sources{};
    for (int s = 1; s <= n; ++s)
      sources[static_cast<std::size_t>(kSpread[n][s - 1] - 1)] = block.GetInputs(s);
    for (int s = 1; s <= SlotCount; ++s)
      block.SetInputs(s, sources[static_cast<std::size_t>(s - 1)]);
  }
}

}  // namespace orbalis
