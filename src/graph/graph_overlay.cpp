/*
 * Turns the overlay number into a copy of that graph's settings and its cell data, owned here
 * because overlay_ points into both.
 */
#include "graph/graph_overlay.h"

#include "graph/graph_state.h"

namespace planix {

GraphOverlay::GraphOverlay(const GraphState& graph, CellStore& store,
                           const InternationalSettings& intl) {
  // For example, 0x83 means graph 3, split.
  const int overlay = graph.overlay();
  const int index = overlay & 0x7F;
  if (index <= 0 || index > graph.named().count()) return;
  settings_ = graph.named().at(index).settings;
  data_ = ReadChartData(store, *settings_, intl);
  overlay_ = {&*settings_, &data_, (overlay & 0x80) != 0};
}

}  // namespace planix
