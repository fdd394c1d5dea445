// Structural command figures: one row inserted at row 1 of a sheet of 8,191
// rows by 12 formula columns (the last row is left free so the insertion
// fits), and one formula copied down 8,000 rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_sheet.h"
#include "commands/copy_command.h"
#include "commands/insert_delete.h"

namespace planix {
namespace {

// The default heap budget.
struct Sheet : BenchSheet {
  Sheet(int rows, int formula_columns) : BenchSheet(PoolOptions{}) {
    FillFormulaColumns(*this, rows, formula_columns);
  }
};

void BM_InsertRowAtTop(benchmark::State& state) {
  Sheet s(kRowCount - 1, 12);
  for (auto _ : state) {
    if (!InsertRows(s.engine, 0, 1).ok()) state.SkipWithError("insert failed");
    state.PauseTiming();
    if (!DeleteRows(s.engine, 0, 1).ok()) state.SkipWithError("delete failed");
    state.ResumeTiming();
  }
  if (s.store.ValueAt(Cell(12, 100)) != (100 % 97) * 25) state.SkipWithError("wrong value");
}
BENCHMARK(BM_InsertRowAtTop)->Unit(benchmark::kMillisecond);

// The same row taken out again (the empty row the insertion made).
void BM_DeleteRowAtTop(benchmark::State& state) {
  Sheet s(kRowCount - 1, 12);
  for (auto _ : state) {
    state.PauseTiming();
    if (!InsertRows(s.engine, 0, 1).ok()) state.SkipWithError("insert failed");
    state.ResumeTiming();
    if (!DeleteRows(s.engine, 0, 1).ok()) state.SkipWithError("delete failed");
  }
}
BENCHMARK(BM_DeleteRowAtTop)->Unit(benchmark::kMillisecond);

// B1 (+A1*2+A1) copied to B2..B8001, with values in A1..A8001; the copies
// replace those of the iteration before.
void BM_CopyFormulaDown8000(benchmark::State& state) {
  Sheet s(8001, 0);
  if (!s.engine.EnterFormula(Cell(1, 0), "+A1*2+A1").ok()) std::abort();
  const RangeRef source = RangeRef::Of(Cell(1, 0));
  const RangeRef target = RangeRef::Of(Cell(1, 1), Cell(1, 8000));
  for (auto _ : state) {
    if (!CopyCells(s.engine, source, target).ok()) state.SkipWithError("copy failed");
  }
  if (s.store.ValueAt(Cell(1, 8000)) != (8000 % 97) * 3) state.SkipWithError("wrong value");
}
BENCHMARK(BM_CopyFormulaDown8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
