/*
 * Chooses the source of a block by its size alone, and on release works out that source again from
 * the size.
 */
#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <new>

namespace planix {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPopulated = size_t{256} << 10;

bool Populated(size_t bytes) { return bytes >= kPopulated && bytes < kHugePage; }
}  // namespace

LargeBuffer AllocateLargeBuffer(size_t bytes) {
  return LargeBuffer(static_cast<uint8_t*>(AllocateLargeBytes(bytes)));
}

void* AllocateLargeBytes(size_t bytes) {
  void* p = nullptr;
  if (bytes >= kHugePage) {
    // Rounded up to whole huge pages, as aligned_alloc wants a multiple of the alignment: 3 MB
    // becomes 4 MB.
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    p = std::aligned_alloc(kHugePage, rounded);
    // Advice only: without huge pages the memory works the same.
    if (p != nullptr) (void)::madvise(p, rounded, MADV_HUGEPAGE);
  }
  // Also the fallback when the aligned request failed. malloc(0) may return null, which would look
  // like a failure, so at least one byte is asked for.
  if (p == nullptr) p = std::malloc(bytes ? bytes : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateWorkingBytes(size_t bytes) {
  if (!Populated(bytes)) return AllocateLargeBytes(bytes);
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                   -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void ReleaseWorkingBytes(void* p, size_t bytes) {
  if (p == nullptr) return;
  // A size from another range would hand mapped memory to free, or heap memory to munmap.
  if (Populated(bytes)) {
    ::munmap(p, bytes);
  } else {
    std::free(p);
  }
}

}  // namespace planix
