// What-if table figure: a one-input table of 1,000 input values whose
// formula sums 1,000 cells that each depend on the input cell, in automatic
// recalculation, so every substitution recalculates 1,002 cells through the
// dependents lists.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "data/data_settings.h"
#include "data/what_if_command.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

class NoDialogue : public Dialogue {
 public:
  uint8_t AskText(std::string_view, std::string&, const TextPromptOptions&) override { return 27; }
  uint8_t AskTextInBox(std::string_view, std::string&, const TextPromptOptions&) override {
    return 27;
  }
  bool AskNumber(std::string_view, double&) override { return false; }
  bool AskInteger(int, int, std::string_view, int&) override { return false; }
  bool AskRange(std::string_view, RangeRef&) override { return false; }
  bool AskRangeWithDefault(std::string_view, RangeRef&, int) override { return false; }
  bool PointRange(std::string_view, bool, RangeRef&) override { return false; }
  const std::string& RangeText() const override { return text_; }
  int ChooseOption(std::string_view, std::span<const std::string> d, int) override {
    return static_cast<int>(d.size()) + 1;
  }
  std::string MessageEntry(int) override { return {}; }
  int PickFromList(std::span<const std::string>, int, std::string_view) override { return -1; }
  void ShowError(std::string_view) override { ++errors; }
  void ShowMessageBox(int, std::string_view) override {}
  int EditFieldsBox(std::string_view, std::span<BoxField>, int, int) override { return 0; }
  bool AdjustColumnWidth(int, int, int, const std::function<void(int)>&) override { return false; }
  uint8_t ChooseFile(std::string_view, std::string&, std::string_view) override { return 27; }
  bool CommandDone() const override { return false; }
  int errors = 0;

 private:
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

// A1 the input cell; B1..B1000 +$A$1*k; C1 @SUM(B1..B1000). The table
// D1..E1001: the inputs 1..1000 in D2..D1001, +C1 in E1.
void BM_WhatIf1000InputsOver1000Dependents(benchmark::State& state) {
  constexpr int kCells = 1000;
  ErrorState errors;
  PoolOptions pool;
  pool.heap_budget = 64u << 20;
  MemoryManager memory(errors, pool);
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  DataSettings data(store.range_registry());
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
  NoDialogue dialogue;
  NoWindow window;
  NoJobs jobs;
  CommandState command_state;
  EntryStore entry(store, engine, errors);
  CommandContext context{store, engine, dialogue, window, command_state, entry, jobs, {}};
  context.data = &data;
  const WhatIfSettings table{WhatIfSettings::kOneInput, RangeRef::Of(Cell(3, 0), Cell(4, kCells)),
                             RangeRef::Of(Cell(0, 0)), RangeRef::None()};
  int results = 0;
  for (auto _ : state) results = RunWhatIfTable(context, table).results;
  state.counters["results"] = results;
  // Sum of k for k = 1..1000 is 500500: input v gives 500500 v.
  if (results != kCells || store.ValueAt(Cell(4, kCells)) != 500500.0 * kCells ||
      store.ValueAt(Cell(0, 0)) != 0.5 || dialogue.errors != 0) {
    state.SkipWithError("wrong table");
  }
}
BENCHMARK(BM_WhatIf1000InputsOver1000Dependents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
