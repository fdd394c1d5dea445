// Any bytes as a worksheet file: the reader either refuses them or loads a
// consistent sheet, whose own file then loads again without damage.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files_fuzz_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  FuzzSheet s;
  const FileOutcome outcome = s.files.LoadBytes(std::span<const uint8_t>(data, size));
  s.RequireConsistent();
  if (outcome != FileOutcome::kDone || s.files.last_load().memory_stopped) return 0;

  // What was loaded is a sheet of ours: its file is sound. (Values may
  // differ between saves: @RAND and the clock functions recalculate.)
  s.RequireOwnFileReloads();
  return 0;
}
