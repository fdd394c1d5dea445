// Data command figures: 8,192 rows by 5 columns sorted by two keys (a
// number with many ties, then a label descending), and 8,192 records
// extracted with a formula criterion that 1 in 2 pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "bench_sheet.h"
#include "data/data_settings.h"
#include "data/query_command.h"
#include "data/sort_rows.h"

namespace planix {
namespace {

// Sorting and extracting need no recalculation between the stores.
struct Sheet : BenchSheet {
  Sheet() {
    engine.set_manual(true);
    context.data = &data;
  }
  DataSettings data{store.range_registry()};
};

// A: 0..99, B: one of 26 labels, C..E numbers; rows shuffled by column E.
void FillDatabase(Sheet& s, int first_row, std::mt19937& rng) {
  for (int r = first_row; r < kRowCount; ++r) {
    if (!s.store.StoreNumber(Cell(0, r), static_cast<double>(rng() % 100)).ok() ||
        !s.store.StoreLabel(Cell(1, r), std::string(1, static_cast<char>('a' + rng() % 26)) +
                                            "name").ok()) {
      std::abort();
    }
    for (int c = 2; c < 5; ++c) {
      if (!s.store.StoreNumber(Cell(c, r), static_cast<double>(rng() % 100000)).ok()) std::abort();
    }
  }
}

void BM_Sort8192RowsByTwoKeys(benchmark::State& state) {
  Sheet s;
  std::mt19937 rng(33);
  FillDatabase(s, 0, rng);
  SortSettings by_keys;
  by_keys.data = RangeRef::Of(Cell(0, 0), Cell(4, kRowCount - 1));
  by_keys.keys[0] = SortKey{RangeRef::Of(Cell(0, 0)), true};
  by_keys.keys[1] = SortKey{RangeRef::Of(Cell(1, 0)), false};
  SortSettings shuffle = by_keys;
  shuffle.keys[0] = SortKey{RangeRef::Of(Cell(4, 0)), true};
  shuffle.keys[1] = SortKey{};
  for (auto _ : state) {
    state.PauseTiming();
    if (SortRows(s.engine, shuffle, nullptr) != SortOutcome::kSorted) std::abort();
    state.ResumeTiming();
    if (SortRows(s.engine, by_keys, nullptr) != SortOutcome::kSorted) {
      state.SkipWithError("sort failed");
    }
  }
  if (s.store.ValueAt(Cell(0, 0)) != 0 || s.store.ValueAt(Cell(0, kRowCount - 1)) != 99) {
    state.SkipWithError("not sorted");
  }
}
BENCHMARK(BM_Sort8192RowsByTwoKeys)->Unit(benchmark::kMillisecond);

// Records in A2..E8192 under names in row 1 (8,191 records); the criterion
// +C2>50000 in G2 under AMOUNT; the output names NAME and AMOUNT in
// rows 1 of columns I and J, the records going below them.
void BM_Extract8192RecordsByFormula(benchmark::State& state) {
  Sheet s;
  std::mt19937 rng(32);
  FillDatabase(s, 1, rng);
  const char* names[] = {"'KEY", "'NAME", "'AMOUNT", "'D", "'E"};
  for (int c = 0; c < 5; ++c) {
    if (!s.store.StoreLabel(Cell(c, 0), names[c]).ok()) std::abort();
  }
  if (!s.store.StoreLabel(Cell(6, 0), "'AMOUNT").ok() ||
      !s.engine.EnterFormula(Cell(6, 1), "+C2>50000").ok() ||
      !s.store.StoreLabel(Cell(8, 0), "'NAME").ok() ||
      !s.store.StoreLabel(Cell(9, 0), "'AMOUNT").ok()) {
    std::abort();
  }
  s.data.query.input = RangeRef::Of(Cell(0, 0), Cell(4, kRowCount - 1));
  s.data.query.criteria = RangeRef::Of(Cell(6, 0), Cell(6, 1));
  s.data.query.output = RangeRef::Of(Cell(8, 0), Cell(9, 0));
  int records = 0;
  for (auto _ : state) records = ExtractRecords(s.context).records;
  state.counters["records"] = records;
  if (records < 3000 || records > 5000) state.SkipWithError("unexpected number of records");
}
BENCHMARK(BM_Extract8192RecordsByFormula)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
