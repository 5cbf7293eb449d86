// Replacement global operator new and delete that count the bytes held and refuse to go beyond
// a limit (see allocation_limit.h). Single-threaded test programs only need relaxed counting.

#include "tests/limits/allocation_limit.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Bytes are counted as malloc_usable_size reports them, not as requested. Take adds and Release
// subtracts the same measure, so a block's share cancels out when it is freed.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> limit{0};    // bytes held at most; 0: none
std::atomic<std::size_t> largest{0};  // bytes of one allocation at most; 0: none
std::atomic<int> failures{0};         // allocations still to refuse, whatever their size
std::atomic<bool> environmentRead{false};

// Runs from the first allocation rather than from main, because operator new can already be called
// during static initialization. The exchange lets one caller through.
void ReadEnvironment() {
  if (environmentRead.exchange(true)) return;
  if (const char* text = std::getenv("SUITE_ALLOCATION_MAX_KB")) {
    // KiB to bytes: "64" becomes 65536. Text without a leading number gives 0, which means no
    // limit.
    largest = static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) << 10;
  }
}

// Charges a block already obtained, since its usable size is known only then. If the new total
// passes the limit, the charge is undone and the block freed, so a refusal leaves the count as it
// was.
void* Take(void* p) {
  if (p == nullptr) return nullptr;
  const std::size_t size = malloc_usable_size(p);
  const std::size_t now = held.fetch_add(size) + size;
  const std::size_t most = limit.load();
  if (most != 0 && now > most) {
    held.fetch_sub(size);
    std::free(p);
    return nullptr;
  }
  return p;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  ReadEnvironment();
  // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
  // null, which would look like a refusal here.
  if (size == 0) size = 1;
  if (const std::size_t most = largest.load(); most != 0 && size > most) return nullptr;
  // The load keeps ordinary allocations from driving the counter down. fetch_sub returns the old
  // value, so with 1 pending this call is refused and 0 remains. A request refused for its size
  // returns earlier and leaves the counter alone.
  if (failures.load() > 0 && failures.fetch_sub(1) > 0) return nullptr;
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    p = std::malloc(size);
  } else if (posix_memalign(&p, alignment, size) != 0) {
    // posix_memalign need not leave p null when it fails.
    p = nullptr;
  }
  return Take(p);
}

void Release(void* p) {
  if (p == nullptr) return;
  held.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Allocate(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

namespace testsupport {

// The limit is a fixed total: with 1000 bytes held, an allowance of 500 sets 1500, and freeing
// memory later makes more room.
void LimitAllocations(std::size_t bytes) { limit = held.load() + bytes; }
void RefuseAllocationsAbove(std::size_t bytes) { largest = bytes; }
void UnlimitAllocations() {
  limit = 0;
  largest = 0;
  failures = 0;
}
void FailNextAllocation() { failures = 1; }
std::size_t AllocatedBytes() { return held.load(); }

}  // namespace testsupport

void* operator new(std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
// Each form of delete can ignore size and alignment, because free accepts blocks from both malloc
// and posix_memalign.
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
