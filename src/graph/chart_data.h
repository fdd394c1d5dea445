// The worksheet cells one chart reads, gathered before drawing so the
// scaling and drawing work on plain values. Ranges are read down each
// column, column after column; the k-th X cell pairs with the k-th cell of
// every series and label range.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph_settings.h"

namespace planix {

class CellStore;
struct InternationalSettings;

struct ChartCell {
  bool present = false;         // a non-blank cell
  std::optional<double> value;  // a number (no ERR, no NA, finite)
  std::string text;             // what the cell shows, without padding
};

struct ChartSeries {
  bool defined = false;
  std::vector<ChartCell> cells;
  bool labels_defined = false;
  std::vector<ChartCell> labels;
};

struct ChartData {
  std::vector<ChartCell> x;
  int x_columns = 0;  // of the X range (the Contour frame uses them)
  int x_rows = 0;
  std::array<ChartSeries, kSeriesCount> series;

  int DefinedSeries() const;
  bool XDefined() const { return x_columns > 0; }
};

// At most this many cells of any range are read.
inline constexpr int kMaxChartCells = 8192;

ChartData ReadChartData(CellStore& store, const GraphSettings& settings,
                        const InternationalSettings& intl);

}  // namespace planix
