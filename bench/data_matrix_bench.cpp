// Matrix and regression figures: INVERT of a 30 x 30 range and a regression
// over 8,192 rows, each through the command (cells read, results stored as
// typed) and as the bare numerics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "data/data_settings.h"
#include "data/matrix_commands.h"
#include "data/matrix_ops.h"
#include "data/regression.h"
#include "data/regression_command.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

PoolOptions BigHeap() {
  PoolOptions o;
  o.heap_budget = 64u << 20;
  return o;
}

// Answers the range questions and option lines from queues; ESC when empty.
class QueuedDialogue : public Dialogue {
 public:
  std::deque<RangeRef> ranges;
  std::deque<int> choices;
  int errors = 0;

  uint8_t AskText(std::string_view, std::string&, const TextPromptOptions&) override { return 27; }
  uint8_t AskTextInBox(std::string_view, std::string&, const TextPromptOptions&) override {
    return 27;
  }
  bool AskNumber(std::string_view, double&) override { return false; }
  bool AskInteger(int, int, std::string_view, int&) override { return false; }
  bool AskRange(std::string_view, RangeRef& range) override { return Take(range); }
  bool AskRangeWithDefault(std::string_view, RangeRef& range, int) override { return Take(range); }
  bool PointRange(std::string_view, bool, RangeRef& range) override { return Take(range); }
  const std::string& RangeText() const override { return text_; }
  int ChooseOption(std::string_view, std::span<const std::string> d, int) override {
    if (choices.empty()) return static_cast<int>(d.size()) + 1;
    const int c = choices.front();
    choices.pop_front();
    return c;
  }
  std::string MessageEntry(int) override { return {}; }
  int PickFromList(std::span<const std::string>, int, std::string_view) override { return -1; }
  void ShowError(std::string_view) override { ++errors; }
  void ShowMessageBox(int, std::string_view) override {}
  int EditFieldsBox(std::string_view, std::span<BoxField>, int, int) override { return 0; }
  bool AdjustColumnWidth(int, int, int, const std::function<void(int)>&) override { return false; }
  uint8_t ChooseFile(std::string_view, std::string&, std::string_view) override { return 27; }
  bool CommandDone() const override { return true; }

 private:
  bool Take(RangeRef& range) {
    if (ranges.empty()) return false;
    range = ranges.front();
    ranges.pop_front();
    return true;
  }
  std::string text_;
};

class NoWindow : public SheetWindow {
 public:
  CellRef CurrentCell() const override { return {}; }
  void GoTo(CellRef) override {}
  uint8_t GlobalFormat() const override { return 0x71; }
  void SetGlobalFormat(uint8_t) override {}
  int GlobalWidth() const override { return 9; }
  void SetGlobalWidth(int) override {}
  int WindowWidth() const override { return 72; }
  int PageLength() const override { return kDefaultPageLength; }
  void ColumnWidthsChanged() override {}
  void RedrawWindow() override {}
  void RedrawScreen() override {}
  void ShowProgress(CellRef) override {}
  void EndProgress() override {}
  void PicturesChanged() override {}
  void ResetWindows() override {}
  void WindowsReloaded() override {}
  void ClearControlPanel() override {}
  void TakeScreen() override {}
  void GiveBackScreen() override {}
};

class NoJobs : public JobServices {
 public:
  void Beep() override {}
  void StartBusy(std::string_view) override {}
  void PollBusy() override {}
  void EndBusy() override {}
  bool BreakRequested() override { return false; }
  void SetBreakEnabled(bool) override {}
  bool break_enabled() const override { return true; }
};

struct Sheet {
  Sheet() : memory(errors, BigHeap()), store(memory, errors), engine(store, errors) {
    context.data = &data;
  }
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  DataSettings data{store.range_registry()};
  QueuedDialogue dialogue;
  NoWindow window;
  NoJobs jobs;
  CommandState command_state;
  EntryStore entry{store, engine, errors};
  CommandContext context{store, engine, dialogue, window, command_state, entry, jobs, {}};
};

Matrix RandomMatrix(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-10, 10);
  Matrix m(n, n);
  for (int r = 0; r < n; ++r) {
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
    s.dialogue.ranges = {RangeRef::Of(Cell(0, 0), Cell(29, 29)), RangeRef::Of(Cell(0, 40))};
    MatrixInvertCommand(s.context);
  }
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
    s.dialogue.choices = {1, 2, 3};
    s.dialogue.ranges = {RangeRef::Of(Cell(0, 0), Cell(0, kRowCount - 1)),
                         RangeRef::Of(Cell(1, 0), Cell(1, kRowCount - 1)),
                         RangeRef::Of(Cell(3, 0))};
    RegressionCommand(s.context);
  }
  if (s.store.ValueAt(Cell(4, 6)) != kRowCount) state.SkipWithError("no fit");
}
BENCHMARK(BM_Regression8192RowsCommand)->Unit(benchmark::kMicrosecond);

void BM_Regression8192RowsNumerics(benchmark::State& state) {
  std::mt19937 rng(36);
  std::uniform_real_distribution<double> u(0, 1000);
  std::vector<double> x(kRowCount);
  std::vector<double> y(kRowCount);
  for (int r = 0; r < kRowCount; ++r) {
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
