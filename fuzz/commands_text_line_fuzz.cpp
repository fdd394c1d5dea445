// Any bytes as one line of a values import: the line is split into cells by
// the entry rules (numbers, labels, formulas that compile), and the sheet
// stays consistent whatever the fields are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  if (size > 4096) return 0;
  ErrorState errors;
  PoolOptions options;
  options.ems_pages = 8;
  options.heap_budget = 120000;
  MemoryManager memory(errors, options);
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  EntryStore entry(store, engine, errors);
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // The first byte picks the start column, so the edge at IV is reached too.
  const int column = size > 0 ? data[0] : 0;
  entry.StoreTextLine(line, 3, column);
  if (!store.CheckStore().empty() || !engine.dependencies().Check().empty()) {
    std::fprintf(stderr, "%s\n", store.CheckStore().c_str());
    std::abort();
  }
  return 0;
}
