// Whole paths on two sheets, with the defaults a user gets: the real program,
// headless, run as a child with a key script; the figure is the child's wall
// time from start to exit, screen updates included.
//
//   FLAT R: A = (row - 1) mod 1000, B..M each "A*2 + the cell to its left"
//           (+$A1*2+A1 in B1, +$A1*2+B1 in C1, ...): 12 formulas a row.
//   RUN R:  A as above, B = @SUM($A$1..A1) copied down R rows.
//
// The sheets are written once to build/bench/sheets/ (FLAT1000.WKS, ...),
// with the same sheets in sc's file form beside them (FLAT1000.sc, ...) for
// bench/compare_sc.sh. A figure per action is the difference of two runs
// (the action repeated against the load alone) divided by the repeats.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"

extern char** environ;

namespace planix {
namespace {

enum class Kind { kFlat, kRun };

std::string SheetDir() {
  return std::string(PLANIX_BUILD_DIR) + "/bench/sheets";
}

std::string SheetName(Kind kind, int rows) {
  return std::string(kind == Kind::kFlat ? "FLAT" : "RUN") + std::to_string(rows);
}

CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

void WriteScFile(Kind kind, int rows, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return;
  for (int r = 0; r < rows; ++r) {
    std::fprintf(f, "let A%d = %d\n", r, r % 1000);
    if (kind == Kind::kRun) {
      std::fprintf(f, "let B%d = @sum($A$0:A%d)\n", r, r);
      continue;
    }
    for (int c = 1; c <= 12; ++c) {
      std::fprintf(f, "let %s%d = $A%d*2+%s%d\n", ColumnLetters(c).c_str(), r, r,
                   ColumnLetters(c - 1).c_str(), r);
    }
  }
  std::fprintf(f, "recalc\n");
  std::fclose(f);
}

bool WriteSheet(Kind kind, int rows) {
  const std::string dir = SheetDir();
  const std::string name = SheetName(kind, rows);
  if (Exists(dir + "/" + name + ".WKS") && Exists(dir + "/" + name + ".sc")) return true;
  ErrorState errors;
  MemoryManager memory(errors);
  CellStore store(memory, errors);
  FormulaEngine engine(store, errors);
  DosFiles dos(DosFiles::DriveMap{{'D', dir}}, dir);
  WorksheetFiles files(store, engine, errors, dos);
  for (int r = 0; r < rows; ++r) {
    const std::string row = std::to_string(r + 1);
    store.StoreNumber(Cell(0, r), r % 1000);
    if (kind == Kind::kRun) {
      CompileResult c = engine.Compile("@SUM($A$1..A" + row + ")");
      if (!c.ok() || !engine.StoreFormula(Cell(1, r), c.code).ok()) return false;
      continue;
    }
    for (int col = 1; col <= 12; ++col) {
      CompileResult c = engine.Compile("+$A" + row + "*2+" + ColumnLetters(col - 1) + row);
      if (!c.ok() || !engine.StoreFormula(Cell(col, r), c.code).ok()) return false;
    }
  }
  engine.Recalculate();
  if (files.Save("D:\\" + name + ".WKS", ExistingFile::kReplace) != FileOutcome::kDone)
    return false;
  WriteScFile(kind, rows, dir + "/" + name + ".sc");
  return true;
}

bool EnsureSheets() {
  static const bool ok = [] {
    mkdir((std::string(PLANIX_BUILD_DIR) + "/bench").c_str(), 0755);
    mkdir(SheetDir().c_str(), 0755);
    for (Kind kind : {Kind::kFlat, Kind::kRun}) {
      for (int rows : {1000, 8192}) {
        if (!WriteSheet(kind, rows)) return false;
      }
    }
    return true;
  }();
  return ok;
}

// Wall seconds of one headless run with the key script; -1 on failure.
double RunPlanix(const std::string& keys) {
  const std::string program = std::string(PLANIX_BUILD_DIR) + "/planix";
  const std::string key_arg = "--keys=" + keys;
  const std::string drive = "--drive=D:" + SheetDir();
  const char* argv[] = {program.c_str(), "--headless", "--screen=/dev/null",
                        drive.c_str(),   key_arg.c_str(), nullptr};
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv),
                  environ) != 0) {
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 3 && WEXITSTATUS(status) != 0)) return -1;
  return static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
}

std::string Retrieve(Kind kind, int rows) {
  return "/FRD:\\" + SheetName(kind, rows) + ".WKS{Enter}";
}

// What the user waits for, per kind and size: retrieve (load, link,
// recalculate, draw), then the actions below on top of it.
enum class Action { kLoad, kLoadRecalcQuit, kRecalc, kEditA1, kSave };

constexpr int kRepeats = 40;

std::string Keys(Kind kind, int rows, Action action) {
  std::string keys = Retrieve(kind, rows);
  switch (action) {
    case Action::kLoad:
      break;
    case Action::kLoadRecalcQuit:
      keys += "{F9}/QY";
      break;
    case Action::kRecalc:
      for (int i = 0; i < kRepeats; ++i) keys += "{F9}";
      break;
    case Action::kEditA1:
      for (int i = 0; i < kRepeats; ++i) keys += std::to_string(i % 7) + "{Enter}";
      break;
    case Action::kSave:
      for (int i = 0; i < kRepeats / 4; ++i) keys += "/FS{Enter}R";
      break;
  }
  return keys;
}

void BM_WholePath(benchmark::State& state, Kind kind, Action action) {
  if (!EnsureSheets()) {
    state.SkipWithError("cannot write the sheets");
    return;
  }
  const int rows = static_cast<int>(state.range(0));
  const int repeats = action == Action::kSave ? kRepeats / 4 : kRepeats;
  const bool per_action =
      action == Action::kRecalc || action == Action::kEditA1 || action == Action::kSave;
  for (auto _ : state) {
    const double with = RunPlanix(Keys(kind, rows, action));
    double t = with;
    if (per_action) {
      const double base = RunPlanix(Keys(kind, rows, Action::kLoad));
      t = (with - base) / repeats;
    }
    if (with < 0) {
      state.SkipWithError("planix failed");
      return;
    }
    state.SetIterationTime(t > 0 ? t : 1e-9);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK_CAPTURE(BM_WholePath, FlatLoad, Kind::kFlat, Action::kLoad)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, FlatLoadRecalcQuit, Kind::kFlat, Action::kLoadRecalcQuit)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, FlatRecalc, Kind::kFlat, Action::kRecalc)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, FlatEditA1, Kind::kFlat, Action::kEditA1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, FlatSave, Kind::kFlat, Action::kSave)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, RunLoad, Kind::kRun, Action::kLoad)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, RunLoadRecalcQuit, Kind::kRun, Action::kLoadRecalcQuit)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, RunRecalc, Kind::kRun, Action::kRecalc)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_WholePath, RunEditA1, Kind::kRun, Action::kEditA1)->Apply(Sizes);

}  // namespace
}  // namespace planix
