// dBASE files: a table of 8000 records of 10 fields (four texts, four
// numbers with decimals, two dates) imported into an empty sheet by the
// entry rules, and the same 8001-row range exported again. The import
// includes the scan; the export builds the whole file in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commands/import_commands.h"
#include "commands/store_entry.h"
#include "files/dbf_reader.h"
#include "files/dbf_writer.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/date_serial.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

constexpr int kRecords = 8000;
constexpr int kFields = 10;

struct DbfBenchSheet {
  DbfBenchSheet()
      : memory(errors, PoolOptions{}),
        store(memory, errors),
        engine(store, errors),
        entry(store, engine, errors) {}
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  EntryStore entry;
};

// The table, written by our own writer from a sheet filled directly.
std::vector<uint8_t> BenchTable() {
  DbfBenchSheet s;
  for (int f = 0; f < kFields; ++f) {
    const int format = f < 4 ? 0x71 : f < 8 ? 0x02 : 0x79;
    s.store.StoreLabel(CellRef{static_cast<int16_t>(f), 0}, "'FIELD" + std::to_string(f), format);
    s.store.column_widths().SetWidth(f, f < 4 ? 20 : 12);
  }
  for (int r = 1; r <= kRecords; ++r) {
    for (int f = 0; f < kFields; ++f) {
      const CellRef cell{static_cast<int16_t>(f), static_cast<int16_t>(r)};
      if (f < 4) {
        s.store.StoreLabel(cell, "'name " + std::to_string(r * 7 + f));
      } else if (f < 8) {
        s.store.StoreNumber(cell, r * 1.25 + f);
      } else {
        s.store.StoreNumber(cell, DateSerial(1990, 1, 1) + r);
      }
    }
  }
  return WriteDbf(
      DbfWriteInput{s.store, RangeRef{0, 0, kFields - 1, kRecords}, {2026, 12, 21}, {}});
}

void BM_DbfImport(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BenchTable();
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = std::make_unique<DbfBenchSheet>();
    state.ResumeTiming();
    const DbfTable table = ScanDbf(bytes);
    const DbfImportEnd end =
        StoreDbfTable(sheet->store, sheet->entry, bytes, table, CellRef{0, 0}, {});
    if (end != DbfImportEnd::kDone) state.SkipWithError("import failed");
    state.PauseTiming();
    sheet.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DbfImport)->Unit(benchmark::kMillisecond);

void BM_DbfExport(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BenchTable();
  DbfBenchSheet sheet;
  StoreDbfTable(sheet.store, sheet.entry, bytes, ScanDbf(bytes), CellRef{0, 0}, {});
  for (auto _ : state) {
    std::vector<uint8_t> out = WriteDbf(
        DbfWriteInput{sheet.store, RangeRef{0, 0, kFields - 1, kRecords}, {2026, 12, 21}, {}});
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DbfExport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
