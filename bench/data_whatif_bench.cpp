// What-if table figure: a one-input table of 1,000 input values whose
// formula sums 1,000 cells that each depend on the input cell, in automatic
// recalculation, so every substitution recalculates 1,002 cells through the
// dependents lists.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "bench_sheet.h"
#include "data/data_settings.h"
#include "data/what_if_command.h"

namespace planix {
namespace {

// A1 the input cell; B1..B1000 +$A$1*k; C1 @SUM(B1..B1000). The table
// D1..E1001: the inputs 1..1000 in D2..D1001, +C1 in E1.
void BM_WhatIf1000InputsOver1000Dependents(benchmark::State& state) {
  constexpr int kCells = 1000;
  BenchSheet s;
  CellStore& store = s.store;
  FormulaEngine& engine = s.engine;
  DataSettings data(store.range_registry());
  s.context.data = &data;
  if (!store.StoreNumber(Cell(0, 0), 0.5).ok()) std::abort();
  for (int k = 0; k < kCells; ++k) {
    if (!engine.EnterFormula(Cell(1, k), "+$A$1*" + std::to_string(k + 1)).ok() ||
        !store.StoreNumber(Cell(3, k + 1), k + 1).ok()) {
      std::abort();
    }
  }
  if (!engine.EnterFormula(Cell(2, 0), "@SUM(B1..B1000)").ok() ||
      !engine.EnterFormula(Cell(4, 0), "+C1").ok()) {
    std::abort();
  }
  const WhatIfSettings table{WhatIfSettings::kOneInput, RangeRef::Of(Cell(3, 0), Cell(4, kCells)),
                             RangeRef::Of(Cell(0, 0)), RangeRef::None()};
  int results = 0;
  for (auto _ : state) results = RunWhatIfTable(s.context, table).results;
  state.counters["results"] = results;
  // Sum of k for k = 1..1000 is 500500: input v gives 500500 v.
  if (results != kCells || store.ValueAt(Cell(4, kCells)) != 500500.0 * kCells ||
      store.ValueAt(Cell(0, 0)) != 0.5 || s.dialogue.errors != 0) {
    state.SkipWithError("wrong table");
  }
}
BENCHMARK(BM_WhatIf1000InputsOver1000Dependents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
