// The worksheet-file fuzz targets' common ground: a sheet on a small memory
// pool (so running out of memory is reached too) with the file layer over
// it, and the checks that a sheet is consistent and that its own file loads
// again whole. Header-only, included by relative path.
#pragma once

#include <cstdint>
#include <vector>

#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "fuzz_require.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"

namespace planix {

inline PoolOptions SmallPool() {
  PoolOptions options;
  options.ems_pages = 8;
  options.heap_budget = 120000;
  return options;
}

struct FuzzSheet {
  FuzzSheet() = default;
  FuzzSheet(const FuzzSheet&) = delete;
  FuzzSheet& operator=(const FuzzSheet&) = delete;

  // The cell store and the dependents lists agree with themselves.
  void RequireConsistent() {
    Require(store.CheckStore().empty(), "store check:", store.CheckStore());
    Require(engine.dependencies().Check().empty(),
            "dependencies check:", engine.dependencies().Check());
  }

  // The sheet's own file loads again without damage (unless memory ran out
  // on the way).
  void RequireOwnFileReloads() {
    std::vector<uint8_t> own = files.SaveBytes();
    errors.Clear();
    Require(files.LoadBytes(own) == FileOutcome::kDone, "reload failed:", errors.message());
    if (files.last_load().memory_stopped) return;
    Require(files.last_load().damaged == 0, "own file damaged");
    Require(store.CheckStore().empty(), "store check after reload:", store.CheckStore());
  }

  ErrorState errors;
  MemoryManager memory{errors, SmallPool()};
  CellStore store{memory, errors};
  FormulaEngine engine{store, errors};
  DosFiles dos{{}, "/"};
  WorksheetFiles files{store, engine, errors, dos};
};

}  // namespace planix
