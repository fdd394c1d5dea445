#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <new>

namespace planix {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

LargeBuffer AllocateLargeBuffer(size_t bytes) {
  return LargeBuffer(static_cast<uint8_t*>(AllocateLargeBytes(bytes)));
}

void* AllocateLargeBytes(size_t bytes) {
  void* p = nullptr;
  if (bytes >= kHugePage) {
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    p = std::aligned_alloc(kHugePage, rounded);
    // Advice only: without huge pages the memory works the same.
    if (p != nullptr) (void)::madvise(p, rounded, MADV_HUGEPAGE);
  }
  if (p == nullptr) p = std::malloc(bytes ? bytes : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace planix
