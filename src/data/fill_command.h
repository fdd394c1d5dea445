// FILL (30) and PARSE (31).
//
// FILL: "FILL:Indicate Range: " pointed from the cell pointer, then
// "Start Value:" and "Increment:", both offering 1 and evaluated as
// formulas (so @DATE(99,3,4) and @TIME(8,0,0) start a series of dates or
// times, and 7 or @TIME(0,30,0) step it). Column by column, top to bottom,
// cell k gets start + k * increment as a number (the product first), under
// "# WAIT #", the address shown every 32nd cell. A store that fails ends
// the fill with its own message ("Protected Cell", "Unable to Allocate
// Cell", ...); the cells written so far stay. ESC goes back one question.
//
// PARSE: "PARSE:Indicate Range: " pointed the same way. For each row of the
// range, a text in its first column (a label, or a string formula's string
// behind the default prefix) loses its first character and is split into
// fields entered as typed from that column on (EntryStore::StoreTextLine),
// the first field replacing the text; the range's last column does not
// limit the fields. Running out of memory ends it with "Out of Memory".
#pragma once

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kFillPrompt = "FILL:Indicate Range: ";
inline constexpr std::string_view kParsePrompt = "PARSE:Indicate Range: ";
inline constexpr std::string_view kStartValuePrompt = "Start Value:";
inline constexpr std::string_view kIncrementPrompt = "Increment:";

// Fills `range`; "" when done, else the message of the store that failed.
std::string FillRange(CommandContext& context, RangeRef range, double start, double increment);

MenuAfter FillCommand(CommandContext& context);   // 30
MenuAfter ParseCommand(CommandContext& context);  // 31

}  // namespace planix
