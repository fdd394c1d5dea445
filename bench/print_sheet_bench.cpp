// Print figures: the 8192-row sheet of a number column and 12 formula
// columns (A1..M8192) printed to a print file with the default page layout
// (formatted, margins 0 and 80, so two strips of pages).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/command_context.h"
#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "platform/printer_ports.h"
#include "print/print_job.h"
#include "print/print_session.h"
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
  int ChooseOption(std::string_view, std::span<const std::string>, int) override { return 99; }
  std::string MessageEntry(int) override { return {}; }
  int PickFromList(std::span<const std::string>, int, std::string_view) override { return -1; }
  void ShowError(std::string_view) override { std::abort(); }
  void ShowMessageBox(int, std::string_view) override {}
  int EditFieldsBox(std::string_view, std::span<BoxField>, int, int) override { return 0; }
  bool AdjustColumnWidth(int, int, int, const std::function<void(int)>&) override { return false; }
  uint8_t ChooseFile(std::string_view, std::string&, std::string_view) override { return 27; }
  bool CommandDone() const override { return false; }

 private:
  std::string text_;
};

class PlainWindow : public SheetWindow {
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

PoolOptions BigHeap() {
  PoolOptions o;
  o.heap_budget = 64u << 20;
  return o;
}

void BM_PrintSheetToFile(benchmark::State& state) {
  ErrorState errors;
  MemoryManager memory(errors, BigHeap());
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  engine.set_manual(true);
  for (int r = 0; r < kRowCount; ++r) {
    if (!store.StoreNumber(Cell(0, r), r % 97).ok()) std::abort();
    for (int c = 1; c <= 12; ++c) {
      std::string text = "+";
      text.append(CellAddressText(Cell(0, r)))
          .append("*2+")
          .append(CellAddressText(Cell(c - 1, r)));
      if (!engine.EnterFormula(Cell(c, r), text).ok()) std::abort();
    }
  }
  engine.set_manual(false);
  engine.Recalculate();

  char pattern[] = "/tmp/planix_print_bench_XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  DosFiles files(DosFiles::DriveMap{}, dir.string());
  PrinterPorts ports("", "");
  NoDialogue dialogue;
  PlainWindow window;
  CommandState command_state;
  EntryStore entry(store, engine, errors);
  QuietJobs jobs;
  ConfigBlock config;
  CommandContext context{store, engine, dialogue, window, command_state, entry, jobs, {}};
  context.config = &config;
  {
    PrintSession session(store, files, ports);
    session.NewWorksheet(&config);
    context.print = &session;
    PrintSettings& settings = session.settings();
    settings.range = RangeRef{0, 0, 12, kRowCount - 1};
    settings.destination = PrintDestination::kFile;
    for (auto _ : state) {
      if (!session.OpenPrintFile("SHEET.PRN", false)) std::abort();
      settings.current_line = 1;
      settings.current_page = 1;
      PrintJob job(context, session);
      if (!job.Run().empty() || !session.ClosePrintFile()) std::abort();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir / "SHEET.PRN"));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintSheetToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
