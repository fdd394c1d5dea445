// Print figures: the 8192-row sheet of a number column and 12 formula
// columns (A1..M8192) printed to a print file with the default page layout
// (formatted, margins 0 and 80, so two strips of pages).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_sheet.h"
#include "commands/config_block.h"
#include "platform/dos_files.h"
#include "platform/printer_ports.h"
#include "print/print_job.h"
#include "print/print_session.h"

namespace planix {
namespace {

void BM_PrintSheetToFile(benchmark::State& state) {
  BenchSheet s;
  FillFormulaColumns(s, kRowCount, 12);

  char pattern[] = "/tmp/planix_print_bench_XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  DosFiles files(DosFiles::DriveMap{}, dir.string());
  PrinterPorts ports("", "");
  ConfigBlock config;
  CommandContext& context = s.context;
  context.config = &config;
  {
    PrintSession session(s.store, files, ports);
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
      if (!job.Run().empty() || !session.ClosePrintFile() || s.dialogue.errors != 0) std::abort();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir / "SHEET.PRN"));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintSheetToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
