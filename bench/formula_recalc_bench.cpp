// Recalculation figures: edits that recalculate long chains and wide fans,
// K formulas over the same R cells, and a full recalculation of a sheet of
// 98,304 formulas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {
namespace {


struct Bench {
  Bench() : memory(errors, PoolOptions{}), store(memory, errors), engine(store, errors) {}
  void Formula(CellRef cell, const std::string& text) {
    if (!engine.EnterFormula(cell, text).ok()) std::abort();
  }
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
};

CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}
std::string Name(int column, int row) {
  return CellAddressText(Cell(column, row));
}

// 20,000 formulas, each the one before plus 1, down column A and on at the
// top of the next column; the head is edited.
void BM_ChainHeadEdit(benchmark::State& state) {
  Bench b;
  b.engine.StoreNumber(Cell(0, 0), 1);
  CellRef prev = Cell(0, 0);
  for (int i = 1; i <= 20000; ++i) {
    CellRef c = Cell(i / kRowCount, i % kRowCount);
    b.Formula(c, std::string("+").append(CellAddressText(prev)).append("+1"));
    prev = c;
  }
  double v = 0;
  for (auto _ : state) b.engine.StoreNumber(Cell(0, 0), ++v);
  if (b.store.ValueAt(prev) != v + 20000) state.SkipWithError("wrong value");
  state.counters["formulas"] = static_cast<double>(b.engine.recalculator().evaluated());
}
BENCHMARK(BM_ChainHeadEdit)->Unit(benchmark::kMillisecond);

// 10,000 formulas that all refer to A1; A1 is edited.
void BM_FanOutEdit(benchmark::State& state) {
  Bench b;
  b.engine.StoreNumber(Cell(0, 0), 1);
  for (int i = 0; i < 10000; ++i) b.Formula(Cell(1 + i / kRowCount, i % kRowCount), "+A1*2");
  double v = 0;
  for (auto _ : state) b.engine.StoreNumber(Cell(0, 0), ++v);
  if (b.store.ValueAt(Cell(2, 1000)) != 2 * v) state.SkipWithError("wrong value");
  state.counters["formulas"] = static_cast<double>(b.engine.recalculator().evaluated());
}
BENCHMARK(BM_FanOutEdit)->Unit(benchmark::kMillisecond);

// K formulas @SUM(A1..A1000) in column B (K = 1,000: 1,000,000 dependency
// edges). The figure is one edit of A500; "enter_ms" is the time entering
// the formulas took, which grows with K x R, not (K x R)^2.
void BM_SumsOverSameRangeEdit(benchmark::State& state) {
  Bench b;
  const int k = static_cast<int>(state.range(0));
  auto start = std::chrono::steady_clock::now();
  for (int row = 0; row < k; ++row) b.Formula(Cell(1, row), "@SUM(A1..A1000)");
  double enter_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double v = 0;
  for (auto _ : state) b.engine.StoreNumber(Cell(0, 499), ++v);
  if (b.store.ValueAt(Cell(1, k - 1)) != v) state.SkipWithError("wrong value");
  state.counters["enter_ms"] = enter_ms;
  state.counters["formulas"] = static_cast<double>(b.engine.recalculator().evaluated());
}
BENCHMARK(BM_SumsOverSameRangeEdit)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// 8192 rows x 12 columns (B..M) of "$A*2 + the cell to the left", column A
// holding numbers: a full recalculation of 98,304 formulas.
void BM_FullRecalc98304(benchmark::State& state) {
  Bench b;
  for (int row = 0; row < kRowCount; ++row) {
    b.engine.StoreNumber(Cell(0, row), row % 100);
    for (int col = 1; col <= 12; ++col) {
      b.Formula(Cell(col, row), std::string("+$A")
                                    .append(std::to_string(row + 1))
                                    .append("*2+")
                                    .append(Name(col - 1, row)));
    }
  }
  for (auto _ : state) b.engine.Recalculate();
  state.counters["reused_order"] = b.engine.recalculator().reused_order() ? 1 : 0;
  // Row 8 (A = 7): B = 21, and each column adds 14.
  if (b.store.ValueAt(Cell(12, 7)) != 21 + 11 * 14) state.SkipWithError("wrong value");
  state.counters["formulas"] = static_cast<double>(b.engine.recalculator().evaluated());
}
BENCHMARK(BM_FullRecalc98304)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
