// Any bytes merged over a small sheet, in each way of combining: the merge
// path either refuses them or leaves a consistent sheet whose own file loads
// again without damage. The same bytes are fetched as a linked file too.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files_fuzz_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  const std::span<const uint8_t> bytes(data, size);
  // The last byte picks the way, so the corpus of the reader serves as is.
  const uint8_t way = size > 0 ? data[size - 1] : 0;
  FuzzSheet s;
  ErrorState& errors = s.errors;
  CellStore& store = s.store;
  FormulaEngine& engine = s.engine;
  WorksheetFiles& files = s.files;

  // A sheet to merge into: numbers, a label, a formula, an @LINK.
  engine.StoreNumber(CellRef{0, 0}, 4);
  store.StoreLabel(CellRef{1, 0}, "'text");
  engine.EnterFormula(CellRef{0, 1}, "+A1*2");
  engine.EnterFormula(CellRef{2, 2}, "@LINK(\"X>A1\")");
  errors.Clear();

  MergeOptions merge;
  merge.at = CellRef{static_cast<int16_t>(way % 4 == 3 ? 250 : way % 3),
                     static_cast<int16_t>(way % 5 == 4 ? 8190 : way % 7)};
  merge.values_only = (way & 0x10) != 0;
  merge.combine = static_cast<MergeCombine>((way >> 5) % 3);
  if ((way & 0x80) != 0) merge.name = "A";
  if ((way & 0x08) != 0) merge.window = RangeRef{0, 0, 3, 20};
  files.MergeBytes(bytes, merge);
  errors.Clear();
  s.RequireConsistent();

  // The same bytes as the linked file's values.
  const WksScan scan = ScanWorksheet(bytes);
  if (scan.ok() && !files.links().files().empty()) {
    LinkStore::ApplyFile(files.links().files().front(), bytes, scan, 8192);
    engine.Recalculate();
  }
  if (errors.out_of_memory()) return 0;

  s.RequireOwnFileReloads();
  return 0;
}
