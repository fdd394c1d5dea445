// The named graph the graphs are set to merge with or split by (the
// overlay number of GraphState: index 1..50, bit 7 split), read with its
// cells, for every place a chart is drawn: the screen view, pictures, PIC
// files and printers.
#pragma once

#include <optional>

#include "graph/chart_data.h"
#include "graph/chart_draw.h"
#include "graph/graph_settings.h"

namespace planix {

class CellStore;
class GraphState;
struct InternationalSettings;

class GraphOverlay {
 public:
  GraphOverlay(const GraphState& graph, CellStore& store, const InternationalSettings& intl);
  GraphOverlay(const GraphOverlay&) = delete;
  GraphOverlay& operator=(const GraphOverlay&) = delete;

  // Null when no overlay is set (or its number names no graph).
  const ChartOverlay* get() const { return settings_ ? &overlay_ : nullptr; }

 private:
  std::optional<GraphSettings> settings_;
  ChartData data_;
  ChartOverlay overlay_;
};

}  // namespace planix
