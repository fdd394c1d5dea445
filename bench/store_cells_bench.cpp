// Cell store hot paths: storing, looking up, iterating and erasing 100,000
// numbers.
#include <benchmark/benchmark.h>

#include <memory>

#include "store/cell_store.h"

namespace planix {
namespace {

// Measures the cell store with the same count of numbers in two orders. RowMajor and ColumnMajor
// map a running index to a distinct cell, and Fill stores ValueFor of that index there; passing
// the order as a function pointer lets the store and lookup benchmarks share their bodies.
// Benchmarks that only read fill one sheet up front, while those that change it build a new one in
// each pass with the timer paused.
constexpr int kCells = 100000;
// Rounded up: 390 full rows hold 99,840 cells, and the remaining 160 need one more.
constexpr int kRows = (kCells + 255) / 256;  // 391 rows of 256 columns

// The order of the members matters: the memory manager needs the error state, and the store needs
// both.
struct Sheet {
  ErrorState errors;
  MemoryManager memory{errors};
  CellStore store{memory, errors};
};

CellRef RowMajor(int i) {
  return CellRef{static_cast<int16_t>(i % 256), static_cast<int16_t>(i / 256)};
}
// Index 1000 gives column 2, row 218. The last index, 99999, gives column 255, row 294, so the
// columns stay within 256 and the last one is only partly filled.
CellRef ColumnMajor(int i) {
  return CellRef{static_cast<int16_t>(i / kRows), static_cast<int16_t>(i % kRows)};
}
double ValueFor(int i) {
  return i * 0.25;
}  // three in four are reals

void Fill(CellStore& store, CellRef (*order)(int)) {
  for (int i = 0; i < kCells; ++i) store.StoreNumber(order(i), ValueFor(i));
}

// The sheet is on the heap so that it can be built and destroyed while the timer is paused,
// leaving only Fill in the figure.
void StoreNumbers(benchmark::State& state, CellRef (*order)(int)) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = std::make_unique<Sheet>();
    state.ResumeTiming();
    Fill(sheet->store, order);
    state.PauseTiming();
    if (!sheet->store.FindCell(order(kCells - 1))) state.SkipWithError("store failed");
    sheet.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_StoreRowMajor(benchmark::State& state) {
  StoreNumbers(state, RowMajor);
}
void BM_StoreColumnMajor(benchmark::State& state) {
  StoreNumbers(state, ColumnMajor);
}

// Looks every stored cell up, walking the sheet in the given order.
void LookupEach(benchmark::State& state, CellRef (*order)(int)) {
  Sheet sheet;
  // Filled in the order it is later walked, so the two lookup benchmarks differ in how the sheet
  // was built as well as in how it is read.
  Fill(sheet.store, order);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kCells; ++i) sum += sheet.store.ValueOf(sheet.store.FindCell(order(i)));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_LookupRowMajor(benchmark::State& state) {
  LookupEach(state, RowMajor);
}
void BM_LookupColumnMajor(benchmark::State& state) {
  LookupEach(state, ColumnMajor);
}

void BM_Iterate256x400(benchmark::State& state) {
  Sheet sheet;
  Fill(sheet.store, RowMajor);
  for (auto _ : state) {
    double sum = 0;
    // The range spans 102,400 positions, of which 100,000 are filled; the item count covers the
    // filled ones.
    sheet.store.ForEachInRange(RangeRef{0, 0, 255, 399}, [&](CellRef, NodeHandle node) {
      sum += sheet.store.ValueOf(sheet.store.NodeRecord(node));
      return true;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_EraseAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = std::make_unique<Sheet>();
    Fill(sheet->store, RowMajor);
    state.ResumeTiming();
    // Erasing empties the sheet, which is why each pass needs a newly filled one.
    for (int i = 0; i < kCells; ++i) sheet->store.EraseCell(RowMajor(i));
    state.PauseTiming();
    sheet.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_ClearSheet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = std::make_unique<Sheet>();
    Fill(sheet->store, RowMajor);
    state.ResumeTiming();
    sheet->store.Clear();
    state.PauseTiming();
    sheet.reset();
    state.ResumeTiming();
  }
  // Counted per cell although Clear is a single call, so the rate compares directly with
  // BM_EraseAll.
  state.SetItemsProcessed(state.iterations() * kCells);
}

BENCHMARK(BM_StoreRowMajor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreColumnMajor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupRowMajor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupColumnMajor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterate256x400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
