// Imported text entered as if typed: arbitrary lines split into fields by
// StoreTextLine, and arbitrary texts stored by StoreEntry under arbitrary
// formats. The first byte picks the row, the first column and the format;
// the rest is the text. The store must stay consistent whatever arrives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "commands/store_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  if (size < 2) return 0;
  ErrorState errors;
  PoolOptions pool;
  pool.ems_pages = 4;  // a small pool: quick to set up, and fills up
  MemoryManager memory(errors, pool);
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  EntryStore entry(store, engine, errors);
  const uint8_t control = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int row = control & 0x0F;
  const int first_column = ((control >> 4) & 7) * 36;  // up to column IS: fields run off the sheet
  if (control & 0x80) {
    // The format of the target cell: dates, label, default, protected.
    static constexpr uint8_t kFormats[] = {0x79, 0x7A, 0x7E, 0x7F, 0xF9, 0x71, 0x02, 0xFF};
    const CellRef cell{static_cast<int16_t>(control & 7), static_cast<int16_t>(row)};
    store.StoreBlank(cell, kFormats[(control >> 3) & 7]);
    store.set_protection((control & 0x40) != 0);
    entry.StoreEntry(text, cell);
  } else {
    entry.StoreTextLine(text, row, first_column);
  }
  const std::string fault = store.CheckStore();
  if (!fault.empty()) {
    std::fprintf(stderr, "store check: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
