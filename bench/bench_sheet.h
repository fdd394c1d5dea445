// The sheet a command bench runs on: a cell store with its formula engine and
// a CommandContext whose dialogue, window and job services answer without a
// screen. Header-only, included by relative path from each bench (every bench
// is its own executable, linked against its layer's library).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {

inline CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// Room for a full-height sheet of formulas (the default budget is far smaller).
inline PoolOptions BigHeap() {
  PoolOptions o;
  o.heap_budget = 64u << 20;
  return o;
}

// Answers range questions and option lines from its queues; when a queue is
// empty it answers as ESC would (no range, the option past the last). Counts
// the errors shown so a bench can tell a run that failed from one that did not.
class BenchDialogue : public Dialogue {
 public:
  std::deque<RangeRef> ranges;
  std::deque<int> choices;
  int errors = 0;
  bool command_done = false;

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
  int EditFieldsBox(std::string_view, std::span<BoxField>, int, int, FieldBoxForm*) override {
    return 0;
  }
  bool AdjustColumnWidth(int, int, int, const std::function<void(int)>&) override { return false; }
  uint8_t ChooseFile(std::string_view, std::string&, std::string_view) override { return 27; }
  bool CommandDone() const override { return command_done; }

 private:
  bool Take(RangeRef& range) {
    if (ranges.empty()) return false;
    range = ranges.front();
    ranges.pop_front();
    return true;
  }
  std::string text_;
};

// A 72-column window at A1 that draws nothing.
class BenchWindow : public SheetWindow {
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

// No beep, no busy indicator, never a break.
class BenchJobs : public JobServices {
 public:
  void Beep() override {}
  void StartBusy(std::string_view) override {}
  void PollBusy() override {}
  void EndBusy() override {}
  bool BreakRequested() override { return false; }
  void SetBreakEnabled(bool) override {}
  bool break_enabled() const override { return true; }
};

// An empty sheet in automatic recalculation. The layer settings a command
// needs (context.data, .config, .print) are the bench's to attach.
struct BenchSheet {
  explicit BenchSheet(PoolOptions pool = BigHeap())
      : memory(errors, pool), store(memory, errors), engine(store, errors) {}
  BenchSheet(const BenchSheet&) = delete;
  BenchSheet& operator=(const BenchSheet&) = delete;

  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  EntryStore entry{store, engine, errors};
  BenchDialogue dialogue;
  BenchWindow window;
  BenchJobs jobs;
  CommandState command_state;
  CommandContext context{store, engine, dialogue, window, command_state, entry, jobs, {}};
};

// Rows 1..rows: A holds row % 97 (from row 0), and each of the next
// formula_columns columns +A*2 plus the cell to its left; built in manual
// recalculation, then recalculated once, automatic again.
inline void FillFormulaColumns(BenchSheet& s, int rows, int formula_columns) {
  s.engine.set_manual(true);
  for (int r = 0; r < rows; ++r) {
    if (!s.store.StoreNumber(Cell(0, r), r % 97).ok()) std::abort();
    for (int c = 1; c <= formula_columns; ++c) {
      std::string text = "+";
      text.append(CellAddressText(Cell(0, r)))
          .append("*2+")
          .append(CellAddressText(Cell(c - 1, r)));
      if (!s.engine.EnterFormula(Cell(c, r), text).ok()) std::abort();
    }
  }
  s.engine.set_manual(false);
  s.engine.Recalculate();
}

}  // namespace planix
