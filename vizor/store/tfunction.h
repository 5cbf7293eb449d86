#pragma once
// A loaded signal: its header and its samples in blocks of 1024, allocated when their first
// sample is stored and never moved.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

/// Smallest and largest X and Y of a stretch of samples, whether one of its numbers is not a
/// number (the extremes then leave it out), and its last sample.
struct SampleBox {
  float MinX, MaxX, MinY, MaxY;
  bool NaN;
  bool YOrdered;  ///< the Y of the samples, in order, never fall or never rise
  TSample Last;
};

/// Samples per chunk: a signal keeps the box of every chunk of this many it holds whole, so that
/// the drawing can tell from the boxes which stretches set no pixel, or only one pixel column.
inline constexpr std::int32_t kChunkSize = 64;
/// Samples per quarter of a chunk: the boxes of its four quarters are kept too, for the chunks
/// that reach over more than one column, so that only their quarters that do are read sample by
/// sample.
inline constexpr std::int32_t kQuarterSize = kChunkSize / 4;

/// The box of samples[0 ... n), n > 0.
SampleBox BoxOf(const TSample* samples, std::int32_t n);

/// The box holding both, `b` following `a`.
inline SampleBox Merged(const SampleBox& a, const SampleBox& b) {
  return SampleBox{a.MinX < b.MinX ? a.MinX : b.MinX,
                   a.MaxX > b.MaxX ? a.MaxX : b.MaxX,
                   a.MinY < b.MinY ? a.MinY : b.MinY,
                   a.MaxY > b.MaxY ? a.MaxY : b.MaxY,
                   a.NaN || b.NaN,
                   false,
                   b.Last};
}

/// Memory for box lists: lists of a megabyte or more (a long signal's) in whole pages of 2 MiB,
/// asked of the system as huge pages where it offers them, so that filling them costs a page
/// fault a region instead of one every 4 KiB.
void* AllocateBoxes(std::size_t bytes);
void FreeBoxes(void* memory, std::size_t bytes);

template <typename T>
struct BoxAllocator {
  using value_type = T;
  BoxAllocator() = default;
  template <typename U>
  BoxAllocator(const BoxAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateBoxes(n * sizeof(T))); }
  void deallocate(T* memory, std::size_t n) { FreeBoxes(memory, n * sizeof(T)); }
  friend bool operator==(const BoxAllocator&, const BoxAllocator&) { return true; }
};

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
  const TSampleBlock* Block(std::int32_t k) const { return blocks_[k]; }
  /// Number of blocks allocated so far.
  std::int32_t BlocksAllocated() const { return (count_ + kBlockSize - 1) / kBlockSize; }
  /// The box of samples 64 c ... 64 c + 63, for c < Count() / 64 (the chunks held whole).
  const SampleBox& ChunkBox(std::int32_t c) const { return boxes_[c]; }
  /// The box of samples 16 q ... 16 q + 15, for q < 4 (Count() / 64): the quarters of the chunks
  /// held whole.
  const SampleBox& QuarterBox(std::int32_t q) const { return quarters_[q]; }

  /// Stores a sample at index Count(), allocating a block when the index is a multiple of 1024.
  /// False, and nothing stored, when the signal already holds kMaxSamples.
  bool Append(float x, float y) {
    if (count_ >= kMaxSamples) return false;
    const auto index = static_cast<std::uint32_t>(count_);
    const std::uint32_t place = index % kBlockSize;
    if (place == 0) NewBlock();
    (*blocks_[index / kBlockSize])[place] = TSample{x, y};
    ++count_;
    if (count_ % kChunkSize == 0) CloseChunk();
    return true;
  }

  /// Stores `n` samples, given as (X, Y) pairs one after another in `xy`, as Append does one by
  /// one; the number stored (fewer than `n` once the signal holds kMaxSamples).
  std::int32_t AppendMany(const float* xy, std::int32_t n);

 private:
  /// Allocates the block for sample Count(), left uninitialised: only stored samples are read.
  /// Out of line, so that appending within a block stays a few instructions. The first blocks
  /// are allocated one by one; a long signal's later ones are cut from regions of 2 MiB, asked
  /// of the system as huge pages where it offers them, so that filling them costs one page
  /// fault a region instead of two a block. Throws std::bad_alloc when out of memory.
  void NewBlock();
  /// Keeps the boxes of the chunk just completed and of its quarters. Throws std::bad_alloc
  /// when out of memory, the sample that completed the chunk then taken back.
  void CloseChunk();

  std::int32_t count_ = 0;
  struct FreeRegion {
    bool large = false;  ///< a region of 2 MiB rather than one block
    void operator()(void* region) const;
  };
  std::array<TSampleBlock*, kBlockCount> blocks_{};         ///< within regions_
  std::vector<std::unique_ptr<void, FreeRegion>> regions_;  ///< owns the blocks
  TSampleBlock* spare_ = nullptr;  ///< next unused block of the newest region
  std::int32_t spareCount_ = 0;
  std::vector<SampleBox, BoxAllocator<SampleBox>> boxes_;     ///< one per chunk held whole
  std::vector<SampleBox, BoxAllocator<SampleBox>> quarters_;  ///< four per chunk held whole
};

/// The bounds of the finite samples of `function` (a NaN or an infinity in X or Y leaves the
/// sample out).
SignalBounds Bounds(const TFunction& function);

}  // namespace vizor
