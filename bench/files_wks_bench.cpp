// Worksheet files: saving and retrieving a sheet of 8192 rows, values in
// column A and twelve formula columns B..M, each "A*2 + the cell to the left"
// (+$A1*2+A1 in B1, +$A1*2+B1 in C1, ...): 8192 numbers, 98,304 formulas.
// Retrieve includes linking, entering every dependency and the full
// recalculation. The memory budgets are the defaults a user gets.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"

namespace planix {
namespace {

constexpr int kRows = 8192;
constexpr int kFormulaColumns = 12;

struct BenchSheet {
  // Drive D is mapped to dir, so D:\BENCH.WKS lands in the scratch directory.
  explicit BenchSheet(const std::string& dir)
      : memory(errors, Options()),
        store(memory, errors),
        engine(store, errors),
        dos(DosFiles::DriveMap{{'D', dir}}, dir),
        files(store, engine, errors, dos) {}
  static PoolOptions Options() { return PoolOptions{}; }
  void Fill() {
    for (int r = 0; r < kRows; ++r) {
      std::string row = std::to_string(r + 1);
      engine.StoreNumber(CellRef{0, static_cast<int16_t>(r)}, r * 0.5 + 1);
      for (int c = 1; c <= kFormulaColumns; ++c) {
        // For row 1, c = 1 gives +$A1*2+A1 and c = 2 gives +$A1*2+B1. With A1 = 1 that makes B1 =
        // 3, C1 = 5 and so on by 2 up to M1 = 25.
        std::string text = "+$A" + row + "*2+" + ColumnLetters(c - 1) + row;
        engine.EnterFormula(CellRef{static_cast<int16_t>(c), static_cast<int16_t>(r)}, text);
      }
    }
    engine.Recalculate();
  }
  // Declaration order is construction order: memory needs errors, store needs both, engine needs
  // store, and files needs store, engine and dos.
  ErrorState errors;
  MemoryManager memory;
  CellStore store;
  FormulaEngine engine;
  DosFiles dos;
  WorksheetFiles files;
};

class ScratchDir {
 public:
  ScratchDir() {
    // A writable array, since mkdtemp replaces the X's in place. If it fails, path_ stays empty.
    char pattern[] = "/tmp/planix-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void SaveBytes(benchmark::State& state) {
  ScratchDir dir;
  // Declared after dir, so the sheet is destroyed before its directory is removed.
  auto sheet = std::make_unique<BenchSheet>(dir.path());
  sheet->Fill();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file = sheet->files.SaveBytes();
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveBytes)->Unit(benchmark::kMillisecond);

void SaveToDisk(benchmark::State& state) {
  ScratchDir dir;
  auto sheet = std::make_unique<BenchSheet>(dir.path());
  sheet->Fill();
  for (auto _ : state) {
    // kReplace, because from the second iteration on the file of the one before is already there.
    if (sheet->files.Save("D:\\BENCH.WKS", ExistingFile::kReplace) != FileOutcome::kDone) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(SaveToDisk)->Unit(benchmark::kMillisecond);

void RetrieveWithRecalculation(benchmark::State& state) {
  ScratchDir dir;
  auto source = std::make_unique<BenchSheet>(dir.path());
  source->Fill();
  std::vector<uint8_t> file = source->files.SaveBytes();
  // Frees the source sheet before timing; the loads need only the bytes in file.
  source.reset();
  auto sheet = std::make_unique<BenchSheet>(dir.path());
  for (auto _ : state) {
    // An unlinked load counts as a failure, since the figure is meant to include linking.
    if (sheet->files.LoadBytes(file) != FileOutcome::kDone || sheet->files.last_load().unlinked) {
      state.SkipWithError("load failed or unlinked");
      break;
    }
  }
  state.counters["formulas"] = sheet->files.last_load().formulas;
}
BENCHMARK(RetrieveWithRecalculation)->Unit(benchmark::kMillisecond);

void RetrieveFromDisk(benchmark::State& state) {
  ScratchDir dir;
  auto source = std::make_unique<BenchSheet>(dir.path());
  source->Fill();
  source->files.Save("D:\\BENCH.WKS", ExistingFile::kReplace);
  // The saved file remains in dir, which outlives both sheets, so the loop can read it through a
  // second BenchSheet mapped to the same directory.
  source.reset();
  auto sheet = std::make_unique<BenchSheet>(dir.path());
  for (auto _ : state) {
    if (sheet->files.Retrieve("D:\\BENCH.WKS") != FileOutcome::kDone) {
      state.SkipWithError("retrieve failed");
      break;
    }
  }
}
BENCHMARK(RetrieveFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
