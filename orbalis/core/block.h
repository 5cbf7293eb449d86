#pragma once
// One block of the analog-computer scheme: its type, name, five weighted input slots, watch,
// limits, initial condition and, for external inputs, the signal file it replays.

#include <array>
#include <cstdint>
#include <string>

namespace orbalis {

/// Values are stored in scheme files; a loaded file may hold any other byte.
enum class BlockType : std::uint8_t {
  Integrator = 1,
  Invertor = 2,
  Determinator = 3,
  Limitator = 4,
  ExternalInput = 5,
};

inline constexpr int MaxBlocks = 15;
inline constexpr int SlotCount = 5;

/// The label of a block type in the property panels' type lists ("Интегратор" ...);
/// empty for a value outside 1..5.
std::string BlockTypeLabel(BlockType type);

/// "№ " followed by the block number: the default name of block `number`.
std::string DefaultBlockName(int number);

class Block {
 public:
  /// An empty block, as a scheme file's reader creates it: texts empty, every number 0.
  Block() = default;

  /// A newly added block of `type` at block number `number`: K 1.0 in every slot,
  /// BlockMax 1.0, the default name, everything else empty or 0.
  static Block NewBlock(int number, BlockType type);

  void SetPosition(std::uint8_t value) { position_ = value; }
  std::uint8_t GetPosition() const { return position_; }
  void SetBlockName(std::string value) { blockName_ = std::move(value); }
  const std::string& GetBlockName() const { return blockName_; }
  void SetInputFn(std::string value) { inputFn_ = std::move(value); }
  const std::string& GetInputFn() const { return inputFn_; }
  void SetFileName(std::string value) { fileName_ = std::move(value); }
  const std::string& GetFileName() const { return fileName_; }
  void SetBlockType(BlockType value) { blockType_ = value; }
  BlockType GetBlockType() const { return blockType_; }
  /// Slots are 1..5; a slot outside that range is ignored by Set and reads 0 in Get.
  void SetK(int slot, double value) {
    if (ValidSlot(slot)) k_[slot - 1] = value;
  }
  double GetK(int slot) const { return ValidSlot(slot) ? k_[slot - 1] : 0.0; }
  void SetNU(double value) { nu_ = value; }
  double GetNU() const { return nu_; }
  /// Source block number of a slot, 0 for a free slot.
  void SetInputs(int slot, std::uint8_t value) {
    if (ValidSlot(slot)) inputs_[slot - 1] = value;
  }
  std::uint8_t GetInputs(int slot) const { return ValidSlot(slot) ? inputs_[slot - 1] : 0; }
  void SetWatchNum(std::uint8_t value) { watchNum_ = value; }
  std::uint8_t GetWatchNum() const { return watchNum_; }
  void SetCurState(double value) { curState_ = value; }
  double GetCurState() const { return curState_; }
  void SetBlockMin(double value) { blockMin_ = value; }
  double GetBlockMin() const { return blockMin_; }
  void SetBlockMax(double value) { blockMax_ = value; }
  double GetBlockMax() const { return blockMax_; }
  /// External input: the sample period in seconds (1 / frequency), despite the name.
  void SetFreq(double value) { freq_ = value; }
  double GetFreq() const { return freq_; }
  void SetStartTime(double value) { startTime_ = value; }
  double GetStartTime() const { return startTime_; }
  void SetEndTime(double value) { endTime_ = value; }
  double GetEndTime() const { return endTime_; }
  /// 0 no file, 1 binary signal file (.dbn), 2 text signal file (.dxt).
  void SetFileNameType(std::uint8_t value) { fileNameType_ = value; }
  std::uint8_t GetFileNameType() const { return fileNameType_; }

  /// Number of occupied input slots.
  int OccupiedSlots() const;

 private:
  static constexpr bool ValidSlot(int slot) { return slot >= 1 && slot <= SlotCount; }

  std::uint8_t position_ = 0;
  std::string blockName_;
  std::string inputFn_;
  std::string fileName_;
  BlockType blockType_ = static_cast<BlockType>(0);
  std::array<double, SlotCount> k_{};
  double nu_ = 0.0;
  std::array<std::uint8_t, SlotCount> inputs_{};
  std::uint8_t watchNum_ = 0;
  double curState_ = 0.0;
  double blockMin_ = 0.0;
  double blockMax_ = 0.0;
  double freq_ = 0.0;
  double startTime_ = 0.0;
  double endTime_ = 0.0;
  std::uint8_t fileNameType_ = 0;
};

}  // namespace orbalis
