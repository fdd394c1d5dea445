/*
 * Ties menu item numbers to the graph commands and supplies the status text shown beside some of
 * those items. The table and GraphItemStatus share the same numbering, so an item renumbered in
 * one must be renumbered in the other.
 */
#include "graph/graph_commands.h"

#include <array>

#include "graph/graph_menu_words.h"
#include "graph/graph_state.h"

namespace planix {

namespace {

constexpr std::array<CommandBinding, 26> kBindings = {{
    {49, GraphTypeCommand},
    {50, GraphRangeXCommand},
    {51, GraphRangeACommand},
    {52, GraphRangeBCommand},
    {53, GraphRangeCCommand},
    {54, GraphRangeDCommand},
    {55, GraphRangeECommand},
    {56, GraphRangeFCommand},
    {57, DataLabelsCommand},
    {59, GraphResetCommand},
    {60, NamedGraphsCommand},
    {61, GraphViewCommand},
    {62, GraphOutputCommand},
    {90, LegendsCommand},
    {91, LineFormatCommand},
    {92, TitlesCommand},
    {93, ScaleCommand},
    {94, GridCommand},
    {95, GraphColoursCommand},
    {116, GraphRangeRefreshCommand},
    {124, FillPatternsCommand},
    {125, DataMarksCommand},
    {126, LineStylesCommand},
    {139, FontSizesCommand},
    {157, PrinterModelCommand},
    {158, PrinterPortCommand},
}};

constexpr int kTypeItem = 49;
constexpr int kFirstRangeItem = 50;

}  // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const CommandBinding> GraphCommandBindings() { return kBindings; }

std::string GraphItemStatus(const GraphState& graphs, int item) {
  const GraphSettings& g = graphs.current();
  if (item == kTypeItem) return std::string(":").append(ChartTypeName(g.Type()));
  // The item's distance from 50 is the range index: 50 gives 0 for X, 51 gives 1 for series A.
  // This needs the range items to stay consecutive.
  if (item >= kFirstRangeItem && item <= kFirstRangeItem + kSeriesCount) {
    const RangeRef range = g.Range(item - kFirstRangeItem);
    return range.IsSet() ? ":" + GraphRangeText(range) : std::string();
  }
  return std::string();
}

}  // namespace planix
