// Replace over a sheet of 8,192 rows by 13 label columns: every label holds
// the search text once, so each pass replaces 106,496 cells through the
// entry rules. One iteration replaces "b" by "x" and then "x" by "b" again
// (two passes), so the sheet is the same at every iteration; and a Find over
// the same sheet that matches nothing (the scan alone).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_sheet.h"
#include "commands/search_commands.h"

namespace planix {
namespace {

constexpr int kReplaceColumns = 13;

// The default heap budget, as a sheet of labels needs no more.
struct ReplaceSheet : BenchSheet {
  ReplaceSheet() : BenchSheet(PoolOptions{}) {
    for (int r = 0; r < kRowCount; ++r) {
      for (int c = 0; c < kReplaceColumns; ++c) {
        const std::string text = "'ab" + std::to_string(r) + "-" + std::to_string(c);
        if (!store.StoreLabel(Cell(c, r), text).ok()) std::abort();
      }
    }
  }
  RangeRef all{0, 0, kReplaceColumns - 1, kRowCount - 1};
};

void BM_ReplaceTwoPasses(benchmark::State& state) {
  ReplaceSheet s;
  const std::string to_x = "x", to_b = "b";
  for (auto _ : state) {
    const SearchResult there = RunSearch(s.context, "b", &to_x, false, false, s.all, CellRef{0, 0});
    const SearchResult back = RunSearch(s.context, "x", &to_b, false, false, s.all, CellRef{0, 0});
    if (there.replaced != kRowCount * kReplaceColumns || back.replaced != there.replaced) {
      state.SkipWithError("not every cell replaced");
    }
  }
}
BENCHMARK(BM_ReplaceTwoPasses)->Unit(benchmark::kMillisecond);

void BM_FindNothing(benchmark::State& state) {
  ReplaceSheet s;
  for (auto _ : state) {
    const SearchResult r = RunSearch(s.context, "zz", nullptr, false, false, s.all, CellRef{0, 0});
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
