// Replace over a sheet of 8,192 rows by 13 label columns: every label holds
// the search text once, so each pass replaces 106,496 cells through the
// entry rules. One iteration replaces "b" by "x" and then "x" by "b" again
// (two passes), so the sheet is the same at every iteration; and a Find over
// the same sheet that matches nothing (the scan alone).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "commands/command_context.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/search_commands.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

constexpr int kReplaceColumns = 13;

class QuietDialogue : public Dialogue {
 public:
  uint8_t AskText(std::string_view, std::string&, const TextPromptOptions&) override { return 27; }
  uint8_t AskTextInBox(std::string_view, std::string&, const TextPromptOptions&) override { return 27; }
  bool AskNumber(std::string_view, double&) override { return false; }
  bool AskInteger(int, int, std::string_view, int&) override { return false; }
  bool AskRange(std::string_view, RangeRef&) override { return false; }
  bool AskRangeWithDefault(std::string_view, RangeRef&, int) override { return false; }
  bool PointRange(std::string_view, bool, RangeRef&) override { return false; }
  const std::string& RangeText() const override { return text_; }
  int ChooseOption(std::string_view, std::span<const std::string>, int) override { return 0; }
  std::string MessageEntry(int) override { return {}; }
  int PickFromList(std::span<const std::string>, int, std::string_view) override { return -1; }
  void ShowError(std::string_view) override {}
  void ShowMessageBox(int, std::string_view) override {}
  int EditFieldsBox(std::string_view, std::span<BoxField>, int, int) override { return 0; }
  bool AdjustColumnWidth(int, int, int, const std::function<void(int)>&) override { return false; }
  uint8_t ChooseFile(std::string_view, std::string&, std::string_view) override { return 27; }
  bool CommandDone() const override { return false; }

 private:
  std::string text_;
};

class QuietWindow : public SheetWindow {
 public:
  CellRef CurrentCell() const override { return CellRef{0, 0}; }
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

class QuietJobs : public JobServices {
 public:
  void Beep() override {}
  void StartBusy(std::string_view) override {}
  void PollBusy() override {}
  void EndBusy() override {}
  bool BreakRequested() override { return false; }
  void SetBreakEnabled(bool) override {}
  bool break_enabled() const override { return true; }
};

struct ReplaceSheet {
  ReplaceSheet() : memory(errors, PoolOptions{}), store(memory, errors), engine(store, errors) {
    for (int r = 0; r < kRowCount; ++r) {
      for (int c = 0; c < kReplaceColumns; ++c) {
        const std::string text = "'ab" + std::to_string(r) + "-" + std::to_string(c);
        if (!store.StoreLabel(CellRef{static_cast<int16_t>(c), static_cast<int16_t>(r)}, text).ok()) {
          std::abort();
        }
      }
    }
  }
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  EntryStore entry{store, engine, errors};
  QuietDialogue dialogue;
  QuietWindow window;
  QuietJobs jobs;
  CommandState state;
  CommandContext context{store, engine, dialogue, window, state, entry, jobs, {}};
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
