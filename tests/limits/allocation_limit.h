#pragma once
// A limit on the memory a test program may take through operator new, the seam by which the
// tests make an operation run out of memory. It works under AddressSanitizer, where an address
// space limit cannot: linked into a program, allocation_limit.cpp replaces the global operator
// new and delete, which then throw std::bad_alloc once the bytes held would pass the limit.
// A program started with SUITE_ALLOCATION_MAX_KB=<n> refuses every single allocation of more
// than n KiB, which lets a child process fail in its large buffers but start as usual.

#include <cstddef>

namespace testsupport {

/// Allows `bytes` more than are held now; later allocations beyond that throw std::bad_alloc.
void LimitAllocations(std::size_t bytes);
/// Refuses every single allocation of more than `bytes`, so that an operation fails in its large
/// buffers while the small allocations of its message still succeed.
void RefuseAllocationsAbove(std::size_t bytes);
/// Refuses the next allocation, whatever its size, and only that one.
void FailNextAllocation();
/// Lifts the limits and any refusal still to come.
void UnlimitAllocations();
/// The bytes held through operator new now.
std::size_t AllocatedBytes();

}  // namespace testsupport
