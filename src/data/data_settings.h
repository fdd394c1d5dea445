// The ranges the data commands keep between commands: the sort data range
// and its four keys with their orders, the query's input, output and
// criteria ranges, and the what-if table with its input cells. They belong to the worksheet (saved with it, unset by a
// new worksheet) and are registered in the cell store's range registry, so
// insert, delete and move keep them on their cells.
#pragma once

#include <array>

#include "data/analysis_settings.h"
#include "store/cell_ref.h"
#include "store/range_registry.h"

namespace planix {

struct SortKey {
  RangeRef range = RangeRef::None();  // only its first column counts
  bool ascending = true;
};

struct SortSettings {
  static constexpr int kKeyCount = 4;
  RangeRef data = RangeRef::None();
  std::array<SortKey, kKeyCount> keys{};
};

struct QuerySettings {
  RangeRef input = RangeRef::None();     // field names, then the records; also the form range
  RangeRef output = RangeRef::None();    // field names to extract; records go below them
  RangeRef criteria = RangeRef::None();  // field names, then one condition per row
};

// The what-if table. The distribution keeps its analysis range in `table`
// and its bin range in `input1`, so each command offers the other's last
// ranges.
struct WhatIfSettings {
  static constexpr int kOneInput = 1;  // "1-Column": one input cell
  static constexpr int kTwoInputs = 2;  // "2-Table": two input cells
  int type = kOneInput;
  RangeRef table = RangeRef::None();
  RangeRef input1 = RangeRef::None();  // its first corner is the cell
  RangeRef input2 = RangeRef::None();  // its first corner is the cell (type 2)
};

class DataSettings {
 public:
  explicit DataSettings(RangeRegistry& registry);
  ~DataSettings();
  DataSettings(const DataSettings&) = delete;
  DataSettings& operator=(const DataSettings&) = delete;

  // A new worksheet: every range unset, the orders ascending.
  void Reset();

  SortSettings sort;
  QuerySettings query;
  WhatIfSettings what_if;
  // The distribution's bins hold lower < v <= upper instead of
  // lower <= v < upper (the "/NW" start option; kept over new worksheets).
  bool distribution_upper_inclusive = false;
  // Regression and goal seek; Reset leaves them.
  AnalysisSettings analysis;

 private:
  RangeRegistry& registry_;
  int registration_ = 0;
};

}  // namespace planix
