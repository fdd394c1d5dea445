// The add-in answer reader on untrusted bytes: either nothing is kept, or
// every entry names a cell on the sheet with at most 240 characters of text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "shell/addin_exchange.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  for (int page_length : {planix::kDefaultPageLength, 64}) {
    planix::AddInAnswer answer = planix::ReadAddInAnswer(bytes, page_length);
    if (answer.malformed) Check(answer.entries.empty());
    for (const planix::AddInCellEntry& e : answer.entries) {
      Check(e.cell.column >= 0 && e.cell.column <= 255);
      Check(e.cell.row >= 0 && e.cell.row <= 8191);
      Check(e.text.size() <= planix::kAddInEntryTextMax);
    }
    Check(answer.entries.size() <= planix::kAddInBufferSize / 2);
  }
  return 0;
}
