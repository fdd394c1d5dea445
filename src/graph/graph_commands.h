// The graph commands by their numbers in the menu command table: graph
// type, series ranges, titles, legends, scales, colours, named graphs. Each
// works on the context's GraphState and ends at once when there is none;
// the menus they run from stay open after them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace planix {

class GraphState;

std::span<const CommandBinding> GraphCommandBindings();

// The status shown after a graph item's name in its menu: ":" and the chart
// type at item 49, the range texts at items 50..56; empty for other items.
std::string GraphItemStatus(const GraphState& graphs, int item);

MenuAfter GraphTypeCommand(CommandContext& context);        // 49
MenuAfter GraphRangeXCommand(CommandContext& context);      // 50
MenuAfter GraphRangeACommand(CommandContext& context);      // 51
MenuAfter GraphRangeBCommand(CommandContext& context);      // 52
MenuAfter GraphRangeCCommand(CommandContext& context);      // 53
MenuAfter GraphRangeDCommand(CommandContext& context);      // 54
MenuAfter GraphRangeECommand(CommandContext& context);      // 55
MenuAfter GraphRangeFCommand(CommandContext& context);      // 56
MenuAfter DataLabelsCommand(CommandContext& context);       // 57
MenuAfter GraphResetCommand(CommandContext& context);       // 59
MenuAfter NamedGraphsCommand(CommandContext& context);      // 60
MenuAfter GraphViewCommand(CommandContext& context);        // 61
MenuAfter GraphOutputCommand(CommandContext& context);      // 62
MenuAfter LegendsCommand(CommandContext& context);          // 90
MenuAfter LineFormatCommand(CommandContext& context);       // 91
MenuAfter TitlesCommand(CommandContext& context);           // 92
MenuAfter ScaleCommand(CommandContext& context);            // 93
MenuAfter GridCommand(CommandContext& context);             // 94
MenuAfter GraphColoursCommand(CommandContext& context);     // 95
MenuAfter GraphRangeRefreshCommand(CommandContext& context);  // 116
MenuAfter FillPatternsCommand(CommandContext& context);     // 124
MenuAfter DataMarksCommand(CommandContext& context);        // 125
MenuAfter LineStylesCommand(CommandContext& context);       // 126
MenuAfter FontSizesCommand(CommandContext& context);        // 139
MenuAfter PrinterModelCommand(CommandContext& context);     // 157
MenuAfter PrinterPortCommand(CommandContext& context);      // 158

// The graph printer models 1..17 of the printer-model list, and the printer
// class each is plotted with (3 nine-pin, 11 24-pin, 15 ProPrinter, 16
// Okidata, 17 HP); empty and 0 outside.
inline constexpr int kPrinterModels = 17;
std::string_view PrinterModelName(int model);
int PrinterModelClass(int model);

}  // namespace planix
