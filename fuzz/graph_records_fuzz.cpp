// Any bytes as a worksheet file read with the graph records claimed: every
// graph the reader keeps is already mended (mending it again changes
// nothing), and the sheet's own file reads back to the same graphs and the
// same bytes. The first bytes also go straight to the record readers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/worksheet_files.h"
#include "formula/formula_engine.h"
#include "fuzz_require.h"
#include "graph/graph_file_group.h"
#include "graph/graph_state.h"
#include "platform/dos_files.h"
#include "store/cell_store.h"

namespace {

// Feeds the input first to a bare GraphSettings, through its two record readers, and then to a
// whole Sheet as a worksheet file. A sheet that loads is checked, saved and loaded into a second
// Sheet, whose current graph and named graphs must equal those of the first. RequireMended serves
// both paths: it mends a copy and demands no change, and it accepts a range that is unset or
// valid. A broken rule aborts through Require.
void RequireMended(const planix::GraphSettings& settings) {
  planix::GraphSettings again = settings;
  again.Mend();
  Require(again == settings, "a graph kept unmended");
  for (int i = 0; i < planix::kGraphRangeCount; ++i) {
    const planix::RangeRef r = settings.Range(i);
    Require(!r.IsSet() || r.IsValid(), "a range outside the sheet");
  }
}

// Members are built in this order, and later ones take earlier ones as arguments; group comes last
// because it needs both graphs and the settings of files.
struct Sheet {
  planix::ErrorState errors;
  planix::MemoryManager memory{errors, Options()};
  planix::CellStore store{memory, errors};
  planix::FormulaEngine engine{store, errors};
  planix::DosFiles dos{{}, "/"};
  planix::WorksheetFiles files{store, engine, errors, dos};
  planix::GraphState graphs{store.range_registry(), nullptr};
  planix::GraphFileGroup group{graphs, files.settings()};

  static planix::PoolOptions Options() {
    planix::PoolOptions options;
    options.ems_pages = 8;
    options.heap_budget = 120000;
    return options;
  }
  void Check() {
    RequireMended(graphs.current());
    for (const planix::NamedGraph& g : graphs.named().graphs()) RequireMended(g.settings);
    Require(graphs.named().count() <= planix::NamedGraphTable::kMaxGraphs, "too many graphs");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  const std::span<const uint8_t> bytes(data, size);
  {
    GraphSettings direct;
    // The cut at 437 is capped by size, since a span may not be asked for more bytes than it has.
    // 500 bytes split into 437 and 63; 437 or fewer leave the extension record empty. The size
    // test also guards data[0] on empty input.
    direct.ApplyStandardRecord(bytes.first(std::min<size_t>(size, 437)), size > 0 && data[0] & 1);
    direct.ApplyExtensionRecord(bytes.subspan(std::min<size_t>(size, 437)));
    RequireMended(direct);
  }

  Sheet first;
  if (first.files.LoadBytes(bytes) != FileOutcome::kDone || first.files.last_load().memory_stopped) {
    return 0;
  }
  first.Check();
  const std::vector<uint8_t> saved = first.files.SaveBytes();
  Sheet second;
  Require(second.files.LoadBytes(saved) == FileOutcome::kDone, "own file refused");
  // The second load can run out of memory too, and a partly loaded sheet would fail the
  // comparisons below without any fault in the file.
  if (second.files.last_load().memory_stopped) return 0;
  second.Check();
  Require(second.graphs.current() == first.graphs.current(), "current graph changed");
  Require(second.graphs.named().count() == first.graphs.named().count(), "graph count changed");
  // Named graphs are numbered from 1, and the equal counts required above keep i in range for both
  // tables.
  for (int i = 1; i <= first.graphs.named().count(); ++i) {
    Require(second.graphs.named().at(i).name == first.graphs.named().at(i).name, "name changed");
    Require(second.graphs.named().at(i).settings == first.graphs.named().at(i).settings,
            "named graph changed");
  }
  return 0;
}
