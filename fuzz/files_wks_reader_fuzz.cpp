// Any bytes as a worksheet file: the reader either refuses them or loads a
// consistent sheet, whose own file then loads again without damage.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"

namespace {

void Require(bool ok, const char* what, const std::string& detail = "") {
  if (ok) return;
  std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  ErrorState errors;
  PoolOptions options;
  options.ems_pages = 8;  // small, so memory exhaustion is reached too
  options.heap_budget = 120000;
  MemoryManager memory(errors, options);
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  DosFiles dos({}, "/");
  WorksheetFiles files(store, engine, errors, dos);

  FileOutcome outcome = files.LoadBytes(std::span<const uint8_t>(data, size));
  Require(store.CheckStore().empty(), "store check:", store.CheckStore());
  Require(engine.dependencies().Check().empty(),
          "dependencies check:", engine.dependencies().Check());
  if (outcome != FileOutcome::kDone || files.last_load().memory_stopped) return 0;

  // What was loaded is a sheet of ours: its file is sound. (Values may
  // differ between saves: @RAND and the clock functions recalculate.)
  std::vector<uint8_t> first = files.SaveBytes();
  errors.Clear();
  Require(files.LoadBytes(first) == FileOutcome::kDone, "reload failed:", errors.message());
  if (files.last_load().memory_stopped) return 0;
  Require(files.last_load().damaged == 0, "own file damaged");
  Require(store.CheckStore().empty(), "store check after reload:", store.CheckStore());
  return 0;
}
