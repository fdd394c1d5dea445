// Memory for the sheet's big pools (the expanded-memory arena, the swap
// buffers), asked for in transparent huge pages where the kernel allows:
// touching 8 MB of small pages for the first time costs some 2,000 page
// faults, several milliseconds on a virtual machine, in every run that fills
// the sheet. The contents start undefined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace planix {

struct LargeBufferFree {
  void operator()(uint8_t* p) const { std::free(p); }
};
using LargeBuffer = std::unique_ptr<uint8_t[], LargeBufferFree>;

// Throws std::bad_alloc when the memory cannot be had, as new[] does.
LargeBuffer AllocateLargeBuffer(size_t bytes);

// The allocation behind AllocateLargeBuffer: huge pages from 2 MB up, the
// usual heap below. Give it back with std::free.
void* AllocateLargeBytes(size_t bytes);

// Memory for a working vector of `bytes`: AllocateLargeBytes from 2 MB up;
// from 256 KB up mapped with its pages already in place (one system call
// instead of a page fault per 4 KB); the usual heap below. Give it back with
// ReleaseWorkingBytes and the same size.
void* AllocateWorkingBytes(size_t bytes);
void ReleaseWorkingBytes(void* p, size_t bytes);

// An allocator for the big working vectors of a load or a recalculation
// (a list per formula, a table per node slot, a file read whole), on
// AllocateWorkingBytes. Elements made without a value are left
// uninitialised, as `new T` leaves them: `LargeVector<uint8_t> v(n)` costs
// no pass over the bytes; give a value (v(n, 0)) where zeros are wanted.
template <typename T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateWorkingBytes(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { ReleaseWorkingBytes(p, n * sizeof(T)); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};
template <typename T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

}  // namespace planix
