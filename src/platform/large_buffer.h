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

namespace planix {

struct LargeBufferFree {
  void operator()(uint8_t* p) const { std::free(p); }
};
using LargeBuffer = std::unique_ptr<uint8_t[], LargeBufferFree>;

// Throws std::bad_alloc when the memory cannot be had, as new[] does.
LargeBuffer AllocateLargeBuffer(size_t bytes);

}  // namespace planix
