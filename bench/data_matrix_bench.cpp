// Matrix and regression figures: INVERT of a 30 x 30 range and a regression
// over 8,192 rows, each through the command (cells read, results stored as
// typed) and as the bare numerics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_sheet.h"
#include "data/data_settings.h"
#include "data/matrix_commands.h"
#include "data/matrix_ops.h"
#include "data/regression.h"
#include "data/regression_command.h"

namespace planix {
namespace {

// The commands run to the end, as after the last answer of a menu command.
struct Sheet : BenchSheet {
  Sheet() {
    // Runs after the base and data are built, so the pointer handed to the context refers to a
    // live DataSettings.
    dialogue.command_done = true;
    context.data = &data;
  }
  DataSettings data{store.range_registry()};
};

Matrix RandomMatrix(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-10, 10);
  Matrix m(n, n);
  for (int r = 0; r < n; ++r) {
    // Cells draw from rng row by row, so both invert benches, seeded alike with 100, work on the
    // same matrix.
    for (int c = 0; c < n; ++c) m(r, c) = u(rng);
  }
  return m;
}

void BM_Invert30x30Command(benchmark::State& state) {
  Sheet s;
  std::mt19937 rng(100);
  const Matrix a = RandomMatrix(30, rng);
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 30; ++c) {
      if (!s.store.StoreNumber(Cell(c, r), a(r, c)).ok()) std::abort();
    }
  }
  for (auto _ : state) {
    // Each question pops one range, so both are queued again every iteration; an empty queue would
    // answer as ESC. The input is A1..AD30 and the output starts at A41, below it, so the input
    // survives for the next iteration.
    s.dialogue.ranges = {RangeRef::Of(Cell(0, 0), Cell(29, 29)), RangeRef::Of(Cell(0, 40))};
    MatrixInvertCommand(s.context);
  }
  // AD70 is the far corner of the output: column 0 + 29, row index 40 + 29 = 69. The error count
  // covers all iterations.
  if (s.dialogue.errors != 0 || s.store.FindCell(Cell(29, 69)) == 0) {
    state.SkipWithError("not inverted");
  }
}
BENCHMARK(BM_Invert30x30Command)->Unit(benchmark::kMicrosecond);

void BM_Invert30x30Numerics(benchmark::State& state) {
  std::mt19937 rng(100);
  const Matrix a = RandomMatrix(30, rng);
  for (auto _ : state) {
    std::optional<Matrix> inverse = InvertMatrix(a);
    benchmark::DoNotOptimize(inverse);
  }
}
BENCHMARK(BM_Invert30x30Numerics)->Unit(benchmark::kMicrosecond);

void BM_Regression8192RowsCommand(benchmark::State& state) {
  Sheet s;
  std::mt19937 rng(36);
  std::uniform_real_distribution<double> u(0, 1000);
  for (int r = 0; r < kRowCount; ++r) {
    const double x = u(rng);
    if (!s.store.StoreNumber(Cell(0, r), x).ok() ||
        !s.store.StoreNumber(Cell(1, r), 3 * x + u(rng) / 100).ok()) {
      std::abort();
    }
  }
  for (auto _ : state) {
    // Choices and ranges are popped as they are used, so both queues are refilled for each run.
    s.dialogue.choices = {1, 2, 3};
    s.dialogue.ranges = {RangeRef::Of(Cell(0, 0), Cell(0, kRowCount - 1)),
                         RangeRef::Of(Cell(1, 0), Cell(1, kRowCount - 1)),
                         RangeRef::Of(Cell(3, 0))};
    RegressionCommand(s.context);
  }
  // E7, one column right of and six rows below the output cell D1, must hold the row count, 8192.
  if (s.store.ValueAt(Cell(4, 6)) != kRowCount) state.SkipWithError("no fit");
}
BENCHMARK(BM_Regression8192RowsCommand)->Unit(benchmark::kMicrosecond);

void BM_Regression8192RowsNumerics(benchmark::State& state) {
  std::mt19937 rng(36);
  std::uniform_real_distribution<double> u(0, 1000);
  std::vector<double> x(kRowCount);
  std::vector<double> y(kRowCount);
  for (int r = 0; r < kRowCount; ++r) {
    // Drawn in the same order as in the command bench, x then noise from seed 36, so both fit the
    // same points.
    x[static_cast<size_t>(r)] = u(rng);
    y[static_cast<size_t>(r)] = 3 * x[static_cast<size_t>(r)] + u(rng) / 100;
  }
  for (auto _ : state) {
    RegressionFit fit = FitRegression(1, x, y);
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK(BM_Regression8192RowsNumerics)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace planix
