#pragma once
// A loaded signal: its header and its samples in blocks of 1024, allocated when their first
// sample is stored and never moved.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vizor {

/// One sample: X is the time of a one-variable signal (X of a two-variable one), Y the value.
struct TSample {
  float X;
  float Y;
};

inline constexpr std::int32_t kBlockSize = 1024;
inline constexpr std::int32_t kBlockCount = 1024;
/// Most samples one signal holds: 1024 blocks of 1024.
inline constexpr std::int32_t kMaxSamples = kBlockSize * kBlockCount;

using TSampleBlock = std::array<TSample, kBlockSize>;

/// Smallest and largest X and Y over a signal's samples (samples that are not numbers left out).
struct SignalBounds {
  bool valid = false;  ///< false when there is no finite sample to take bounds of
  float MinX = 0.0f;
  float MaxX = 0.0f;
  float MinY = 0.0f;
  float MaxY = 0.0f;
};

class TFunction {
 public:
  TFunction() = default;
  TFunction(const TFunction&) = delete;
  TFunction& operator=(const TFunction&) = delete;

  std::string Remark;     ///< UTF-8, at most 128 characters
  std::string FunctionX;  ///< UTF-8, at most 128 characters
  std::string FunctionY;  ///< UTF-8, at most 128 characters
  std::uint16_t Freq = 0;
  bool TwoVariable = false;
  float StartTime = 0.0f;
  std::uint32_t Color = 0;  ///< trace colour, 0xRRGGBB

  std::int32_t Count() const { return count_; }
  /// Sample `i`, 0 <= i < Count().
  const TSample& Sample(std::int32_t i) const { return (*blocks_[i / kBlockSize])[i % kBlockSize]; }
  /// The block holding samples 1024 k ... 1024 k + 1023; null when not allocated.
  const TSampleBlock* Block(std::int32_t k) const { return blocks_[k].get(); }
  /// Number of blocks allocated so far.
  std::int32_t BlocksAllocated() const { return (count_ + kBlockSize - 1) / kBlockSize; }

  /// Stores a sample at index Count(), allocating a block when the index is a multiple of 1024.
  /// False, and nothing stored, when the signal already holds kMaxSamples.
  bool Append(float x, float y) {
    if (count_ >= kMaxSamples) return false;
    const auto index = static_cast<std::uint32_t>(count_);
    const std::uint32_t place = index % kBlockSize;
    if (place == 0) NewBlock();
    (*blocks_[index / kBlockSize])[place] = TSample{x, y};
    ++count_;
    return true;
  }

 private:
  /// Allocates the block for sample Count(), left uninitialised: only stored samples are read.
  /// Out of line, so that appending within a block stays a few instructions.
  void NewBlock();

  std::int32_t count_ = 0;
  std::array<std::unique_ptr<TSampleBlock>, kBlockCount> blocks_;
};

/// The bounds of the finite samples of `function` (a NaN or an infinity in X or Y leaves the
/// sample out).
SignalBounds Bounds(const TFunction& function);

}  // namespace vizor
