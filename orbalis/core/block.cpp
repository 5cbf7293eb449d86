/*
 * Builds the labels and starting values of a block and counts its used inputs, for which a source
 * number of 0 marks a free slot.
 */
#include "orbalis/core/block.h"

namespace orbalis {

std::string BlockTypeLabel(BlockType type) {
  switch (type) {
    case BlockType::Integrator:
      return "Интегратор";
    case BlockType::Invertor:
      return "Инвертор";
    case BlockType::Determinator:
      return "Детерминатор";
    case BlockType::Limitator:
      return "Ограничитель";
    case BlockType::ExternalInput:
      return "Внешний вход";
  }
  // Reached for a byte loaded from a file that matches no enumerator, such as 0 or 9.
  return {};
}

std::string DefaultBlockName(int number) { return "№ " + std::to_string(number); }

Block Block::NewBlock(int number, BlockType type) {
  Block block;
  // The number is stored in eight bits, so 256 would become 0.
  block.position_ = static_cast<std::uint8_t>(number);
  block.blockName_ = DefaultBlockName(number);
  block.blockType_ = type;
  block.k_.fill(1.0);
  block.blockMax_ = 1.0;
  return block;
}

int Block::OccupiedSlots() const {
  int count = 0;
  for (auto source : inputs_) count += source != 0 ? 1 : 0;
  return count;
}

}  // namespace orbalis
