#include "vizor/store/tfunction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "signal/platform_file.h"

namespace vizor {

namespace {

// Whether the Y values of samples[0 ... n) never fall, and whether they never rise (neither
// where a NaN stands between two of them).
struct YOrder {
  bool rising = true;
  bool falling = true;
};

YOrder YOrderOf(const TSample* samples, std::int32_t n) {
  YOrder order;
  for (std::int32_t j = 1; j < n; ++j) {
    order.rising &= samples[j].Y >= samples[j - 1].Y;
    order.falling &= samples[j].Y <= samples[j - 1].Y;
  }
  return order;
}

// True when samples[0 ... n) have Y values that never fall, or never rise (false with a NaN).
bool YOrdered(const TSample* samples, const YOrder& order) {
  return (order.rising || order.falling) && samples[0].Y == samples[0].Y;
}

// The box of samples[0 ... n), its Y order already known.
SampleBox BoxOf(const TSample* samples, std::int32_t n, const YOrder& order) {
#if defined(__SSE2__)
  // Two samples a vector, four vectors a round with their own extremes, so that the rounds do
  // not wait on each other. A lane compared with a number that is not one keeps its value, so
  // the extremes leave such numbers out; the NaN flag tells of them.
  __m128 low = _mm_set1_ps(INFINITY);
  __m128 high = _mm_set1_ps(-INFINITY);
  __m128 nan = _mm_setzero_ps();
  std::int32_t j = 0;
  if (n >= 8) {
    __m128 low1 = low, low2 = low, low3 = low;
    __m128 high1 = high, high2 = high, high3 = high;
    __m128 nan1 = nan;
    for (; j + 8 <= n; j += 8) {
      const __m128 a = _mm_loadu_ps(&samples[j].X);  // x0 y0 x1 y1
      const __m128 b = _mm_loadu_ps(&samples[j + 2].X);
      const __m128 c = _mm_loadu_ps(&samples[j + 4].X);
      const __m128 d = _mm_loadu_ps(&samples[j + 6].X);
      low = _mm_min_ps(a, low);
      low1 = _mm_min_ps(b, low1);
      low2 = _mm_min_ps(c, low2);
      low3 = _mm_min_ps(d, low3);
      high = _mm_max_ps(a, high);
      high1 = _mm_max_ps(b, high1);
      high2 = _mm_max_ps(c, high2);
      high3 = _mm_max_ps(d, high3);
      nan = _mm_or_ps(nan, _mm_or_ps(_mm_cmpunord_ps(a, b), nan1));
      nan1 = _mm_cmpunord_ps(c, d);
    }
    low = _mm_min_ps(_mm_min_ps(low, low1), _mm_min_ps(low2, low3));
    high = _mm_max_ps(_mm_max_ps(high, high1), _mm_max_ps(high2, high3));
    nan = _mm_or_ps(nan, nan1);
  }
  for (; j + 2 <= n; j += 2) {
    const __m128 v = _mm_loadu_ps(&samples[j].X);
    low = _mm_min_ps(v, low);
    high = _mm_max_ps(v, high);
    nan = _mm_or_ps(nan, _mm_cmpunord_ps(v, v));
  }
  if (j < n) {
    const __m128 pair = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&samples[j]));
    const __m128 v = _mm_movelh_ps(pair, pair);
    low = _mm_min_ps(v, low);
    high = _mm_max_ps(v, high);
    nan = _mm_or_ps(nan, _mm_cmpunord_ps(v, v));
  }
  low = _mm_min_ps(low, _mm_movehl_ps(low, low));
  high = _mm_max_ps(high, _mm_movehl_ps(high, high));
  alignas(16) float l[4];
  alignas(16) float h[4];
  _mm_store_ps(l, low);
  _mm_store_ps(h, high);
  return SampleBox{
      l[0], h[0], l[1], h[1], _mm_movemask_ps(nan) != 0, YOrdered(samples, order), samples[n - 1]};
#else
  SampleBox box{INFINITY,      -INFINITY, INFINITY, -INFINITY, false, YOrdered(samples, order),
                samples[n - 1]};
  for (std::int32_t j = 0; j < n; ++j) {
    const TSample& s = samples[j];
    if (std::isnan(s.X) || std::isnan(s.Y)) box.NaN = true;
    if (!std::isnan(s.X)) box.MinX = std::min(box.MinX, s.X), box.MaxX = std::max(box.MaxX, s.X);
    if (!std::isnan(s.Y)) box.MinY = std::min(box.MinY, s.Y), box.MaxY = std::max(box.MaxY, s.Y);
  }
  return box;
#endif
}

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBoxes = std::size_t{1} << 20;
// What the signals leave of the address space for the window's toolkit, which crashes when its
// own allocations fail (a window drawn without memory for its pixmaps).
constexpr std::size_t kRoomForTheToolkit = std::size_t{16} << 20;

// At least `bytes` of memory in whole huge pages, asked of the system as such where it offers
// them. Throws std::bad_alloc when out of memory, as every allocation of the store does, also
// when the toolkit's room would be taken.
void* NewHugePages(std::size_t bytes) {
  const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  if (!signalfile::platform::AddressSpaceLeft(whole + kRoomForTheToolkit)) throw std::bad_alloc();
  void* memory = ::operator new (whole, std::align_val_t{kHugePage});
#if defined(MADV_HUGEPAGE)
  ::madvise(memory, whole, MADV_HUGEPAGE);
#endif
  return memory;
}

void DeleteHugePages(void* memory) { ::operator delete (memory, std::align_val_t{kHugePage}); }

}  // namespace

SampleBox BoxOf(const TSample* samples, std::int32_t n) {
  return BoxOf(samples, n, YOrderOf(samples, n));
}

void* AllocateBoxes(std::size_t bytes) {
  return bytes < kLargeBoxes ? ::operator new(bytes) : NewHugePages(bytes);
}

void FreeBoxes(void* memory, std::size_t bytes) {
  if (bytes < kLargeBoxes) {
    ::operator delete(memory);
  } else {
    DeleteHugePages(memory);
  }
}

void TFunction::FreeRegion::operator()(void* region) const {
  if (large) {
    DeleteHugePages(region);
  } else {
    ::operator delete(region);
  }
}

void TFunction::NewBlock() {
  constexpr std::int32_t kSingleBlocks = 32;  // 32768 samples in blocks of their own
  const std::int32_t k = count_ / kBlockSize;
  if (spareCount_ == 0) {
    const bool large = k >= kSingleBlocks;
    const std::size_t bytes = large ? kHugePage : sizeof(TSampleBlock);
    // Throws std::bad_alloc when out of memory, as every allocation of the store does. The list
    // has room for every region first, so that the memory is never left without an owner.
    constexpr std::size_t kMostRegions =
        kSingleBlocks + (kBlockCount - kSingleBlocks) / (kHugePage / sizeof(TSampleBlock)) + 1;
    regions_.reserve(kMostRegions);
    void* memory = large ? NewHugePages(bytes) : ::operator new(bytes);
    regions_.emplace_back(memory, FreeRegion{large});
    spare_ = static_cast<TSampleBlock*>(memory);
    spareCount_ = static_cast<std::int32_t>(bytes / sizeof(TSampleBlock));
  }
  blocks_[k] = spare_++;
  --spareCount_;
}

void TFunction::CloseChunk() {
  const std::int32_t first = count_ - kChunkSize;
  try {
    // Room for the boxes first: running out of memory then leaves the signal as it was before
    // the sample that completed the chunk. Room for a sixteenth of the longest signal, then for
    // all of it at once: the lists are not copied again and again, and a long signal's pages
    // are each touched once.
    if (boxes_.size() == boxes_.capacity()) {
      boxes_.reserve(boxes_.empty() ? kMaxSamples / kChunkSize / 16 : kMaxSamples / kChunkSize);
    }
    if (quarters_.size() + 4 > quarters_.capacity()) {
      quarters_.reserve(quarters_.empty() ? kMaxSamples / kQuarterSize / 16
                                          : kMaxSamples / kQuarterSize);
    }
  } catch (const std::bad_alloc&) {
    --count_;
    throw;
  }
  // The quarters' boxes, and the chunk's made of them: its extremes are theirs, and its Y
  // values are in order when theirs are and so are the steps between them.
  const TSample* samples = blocks_[first / kBlockSize]->data() + first % kBlockSize;
  YOrder order;
  for (std::int32_t q = 0; q < kChunkSize; q += kQuarterSize) {
    const YOrder part = YOrderOf(samples + q, kQuarterSize);
    quarters_.push_back(BoxOf(samples + q, kQuarterSize, part));
    order.rising &= part.rising;
    order.falling &= part.falling;
    if (q > 0) {
      order.rising &= samples[q].Y >= samples[q - 1].Y;
      order.falling &= samples[q].Y <= samples[q - 1].Y;
    }
  }
  const SampleBox* quarter = &quarters_[quarters_.size() - 4];
  SampleBox box = quarter[0];
  for (int q = 1; q < 4; ++q) box = Merged(box, quarter[q]);
  box.YOrdered = YOrdered(samples, order);
  boxes_.push_back(box);
}

std::int32_t TFunction::AppendMany(const float* xy, std::int32_t n) {
  std::int32_t stored = 0;
  while (stored < n && count_ < kMaxSamples) {
    const std::int32_t place = count_ % kBlockSize;
    if (place == 0) NewBlock();
    // Up to the end of the current chunk, so that each completed chunk gets its box.
    const std::int32_t room = kChunkSize - count_ % kChunkSize;
    const std::int32_t take = std::min(room, n - stored);
    static_assert(sizeof(TSample) == 2 * sizeof(float));
    std::memcpy(blocks_[count_ / kBlockSize]->data() + place, xy + 2 * stored,
                static_cast<std::size_t>(take) * sizeof(TSample));
    count_ += take;
    stored += take;
    if (count_ % kChunkSize == 0) CloseChunk();
  }
  return stored;
}

namespace {

bool Ordinary(float v) { return v != 0.0f && std::isfinite(v); }

}  // namespace

SignalBounds Bounds(const TFunction& function) {
  SignalBounds bounds;
  const std::int32_t count = function.Count();
  auto take = [&bounds](float minX, float maxX, float minY, float maxY) {
    if (!bounds.valid) {
      bounds = {true, minX, maxX, minY, maxY};
      return;
    }
    if (minX < bounds.MinX) bounds.MinX = minX;
    if (maxX > bounds.MaxX) bounds.MaxX = maxX;
    if (minY < bounds.MinY) bounds.MinY = minY;
    if (maxY > bounds.MaxY) bounds.MaxY = maxY;
  };
  // Whole chunks from their boxes; sample by sample those holding a NaN, those with an extreme
  // of 0, whose sign is that of the first sample reaching it, and those with an infinite one.
  for (std::int32_t first = 0; first < count; first += kChunkSize) {
    const std::int32_t chunk = first / kChunkSize;
    const SampleBox* whole = first + kChunkSize <= count ? &function.ChunkBox(chunk) : nullptr;
    if (whole != nullptr && !whole->NaN && Ordinary(whole->MinX) && Ordinary(whole->MaxX) &&
        Ordinary(whole->MinY) && Ordinary(whole->MaxY)) {
      const SampleBox& box = *whole;
      take(box.MinX, box.MaxX, box.MinY, box.MaxY);
      continue;
    }
    const std::int32_t n = std::min(kChunkSize, count - first);
    const TSample* samples = function.Block(first / kBlockSize)->data() + first % kBlockSize;
    for (std::int32_t i = 0; i < n; ++i) {
      const TSample& s = samples[i];
      // No window edge can lie at a NaN or an infinity.
      if (!std::isfinite(s.X) || !std::isfinite(s.Y)) continue;
      take(s.X, s.X, s.Y, s.Y);
    }
  }
  return bounds;
}

}  // namespace vizor
