#pragma once
// The one scheme of the workbench: up to 15 blocks numbered 1..BlockCount without gaps, the
// counters, the scheme file's name and the run parameters stored with it, and the operations
// that keep lines, watches and block numbers consistent.

#include <array>
#include <cstdint>
#include <string>

#include "orbalis/core/block.h"
#include "orbalis/core/input_file_step.h"
#include "orbalis/core/operation_result.h"
#include "orbalis/core/run_parameters.h"

namespace orbalis {

inline constexpr const char* kUntitledSchemeFileName = "Untitled.skm";

class Scheme {
 public:
  /// Entry n − 1 holds block n; entries past BlockCount are empty blocks.
  std::array<Block, MaxBlocks> BlockTable;
  std::uint8_t BlockCount = 0;
  std::uint8_t LineCount = 0;   ///< occupied input slots over all blocks
  std::uint8_t WatchCount = 0;  ///< watch numbers in use are 1..WatchCount
  std::string SchemeFileName = kUntitledSchemeFileName;
  RunParameters Parameters;

  /// Block `number` (1..15). The number must be in range.
  Block& BlockAt(int number) { return BlockTable[static_cast<std::size_t>(number - 1)]; }
  const Block& BlockAt(int number) const {
    return BlockTable[static_cast<std::size_t>(number - 1)];
  }

  /// Discards every block, zeroes the counters, names the scheme "Untitled.skm" and puts the
  /// run parameters back to their defaults, written with the system's `decimalSeparator`.
  void NewScheme(char decimalSeparator);

  /// Inserts a new block of `type` as block `position` (1..BlockCount + 1, BlockCount < 15),
  /// renumbering the blocks after it. For an external input, `inputFile` chooses and loads its
  /// file; on cancel the block is deleted silently, on failure it is deleted and the refusal
  /// "Файл <PATH> имеет неправильный формат." is returned. A null `inputFile` counts as cancel.
  /// `makeSortLines` applies to that deletion.
  OperationResult AddBlock(int position, BlockType type, bool makeSortLines,
                           InputFileStep* inputFile);

  /// Removes block `number` (its watch first), frees every slot it fed and renumbers the rest.
  void DeleteBlock(int number, bool makeSortLines);

  /// Puts `source` into the first free slot of `target`.
  OperationResult AddLine(int source, int target, bool makeSortLines);
  /// Removes the first line from `source` into `target`, closing up the slots after it.
  OperationResult DeleteLine(int source, int target, bool makeSortLines);
  /// Gives block `number` the next watch number.
  OperationResult AddWatch(int number);
  /// Removes block `number`'s watch; higher watch numbers move down by one.
  OperationResult DeleteWatch(int number);

  /// Orders every block's sources (the left neighbour first, then lower numbers ascending,
  /// then the block itself and higher numbers descending); with `visual`, spreads them
  /// symmetrically about slot 3. K stays with its slot.
  void SortLines(bool visual);

 private:
  bool ValidBlock(int number) const { return number >= 1 && number <= BlockCount; }
  void FreeSlot(Block& block, int slot);
};

}  // namespace orbalis
