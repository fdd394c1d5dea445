// Preview figures: a 20-page print (1120 rows of a number column and 7
// formula columns, default page layout, 56 rows a page), every page drawn
// in the Full view on a 640 x 350 framebuffer; time per page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_sheet.h"
#include "commands/command_context.h"
#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "platform/printer_ports.h"
#include "platform/video.h"
#include "print/print_preview.h"
#include "print/print_session.h"
#include "store/cell_store.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

// Builds a sheet of chained formulas, attaches a print session to it and times drawing its preview
// pages in memory. The sheet is filled and recalculated first; then the configuration, command
// context and session are joined, because DrawPreviewPage takes its data through them.
// FramePreview supplies the framebuffer that the pages are drawn on. Only the loop over the pages
// is timed.
constexpr int kRows = 20 * 56;
// Must agree with the factor 20 in kRows (20 * 56 = 1120), since the page loop, the check after it
// and the per_page figure depend on it.
constexpr int kPages = 20;

// The graphics mode is set once in the constructor, so Open and Close have nothing to do. WriteAt
// drops its text, which keeps text output out of the figures.
class FramePreview : public PreviewScreen {
 public:
  FramePreview() { video_.ShowGraphics(640, 350); }
  void Open() override {}
  void Close() override {}
  Video& video() override { return video_; }
  int screen_choice() const override { return 5; }
  int char_height() const override { return 14; }
  int columns() const override { return 80; }
  int rows() const override { return 25; }
  void WriteAt(std::string_view, int, int, uint8_t) override {}
  uint8_t menu_attr() const override { return 0x1F; }
  PreviewKey ReadKey() override { return PreviewKey::kEsc; }

 private:
  Video video_;
};

void BM_PreviewTwentyPages(benchmark::State& state) {
  ErrorState errors;
  MemoryManager memory(errors);
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  // Manual mode is on while the 7,840 formulas (1,120 rows by 7 columns) go in; the one
  // Recalculate after the loop then computes them together.
  engine.set_manual(true);
  for (int r = 0; r < kRows; ++r) {
    if (!store.StoreNumber(Cell(0, r), r % 97).ok()) std::abort();
    for (int c = 1; c <= 7; ++c) {
      std::string text = "+";
      // Each formula adds twice column A to its left neighbour: row 1 gets +A1*2+A1 in B1 and
      // +A1*2+B1 in C1. With 5 in column A, B is 15 and H is 75.
      text.append(CellAddressText(Cell(0, r))).append("*2+").append(CellAddressText(Cell(c - 1, r)));
      if (!engine.EnterFormula(Cell(c, r), text).ok()) std::abort();
    }
  }
  engine.set_manual(false);
  engine.Recalculate();

  // mkdtemp replaces the X characters in place, so this has to be a writable array rather than a
  // pointer to a literal.
  char pattern[] = "/tmp/planix_preview_bench_XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  DosFiles files(DosFiles::DriveMap{}, dir.string());
  PrinterPorts ports("", "");
  BenchDialogue dialogue;
  BenchWindow window;
  CommandState command_state;
  EntryStore entry(store, engine, errors);
  BenchJobs jobs;
  ConfigBlock config;
  CommandContext context{store, engine, dialogue, window, command_state, entry, jobs, {}};
  context.config = &config;
  {
    // The inner scope destroys the session before the directory it works with is removed.
    PrintSession session(store, files, ports);
    session.NewWorksheet(&config);
    context.print = &session;
    session.settings().range = RangeRef{0, 0, 7, kRows - 1};
    FramePreview screen;
    int highest = 0;
    for (auto _ : state) {
      for (int page = 1; page <= kPages; ++page) {
        highest = DrawPreviewPage(context, session, screen, page, {});
      }
    }
    // highest holds the result for the last page drawn. Checking it after the loop keeps the test
    // out of the timing.
    if (highest < kPages || dialogue.errors != 0) std::abort();
    // Seconds per page (shown with its unit prefix: 1.6m is 1.6 ms).
    state.counters["per_page"] = benchmark::Counter(
        kPages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreviewTwentyPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
