// The what-if table (34) and the frequency distribution (37).
//
// What-if: the option line "1-Column 2-Table ", each word followed, inside
// it, by FFh fillers (one after "1-Column", two after "2-Table", so the two
// ranges line up) and the current table range; then "Define TABLE Output
// Range", "Input Cell #1" and, for 2-Table, "Input Cell #2" beside it. ESC
// goes back one question (ending the command at the first two).
//
// The table range's top row and left column hold what is substituted and
// what is computed; every other cell (c, r) of it gets a result:
//   1-Column  input 1 := left column (row r); the formula is (c, top row)
//   2-Table   input 1 := left column (row r), input 2 := top row (column c);
//             the formula is the top-left corner
// Column by column, row by row. A result whose value cell is missing or not
// numeric (a label, an empty cell), or whose formula cell is missing, is
// left as it was. Each substitution stores the value as a number, so the
// input cells' dependents are recalculated (no full recalculation); the
// result is then written from the formula cell: a number or a number
// formula's value as a number, a string formula's string and a label's
// text entered as typed, an ERR value as the entry "@ERR", a blank nothing.
// Afterwards the input cells get their records back exactly as they were
// (kept_cell.h), the error beep sounds and the sheet is redrawn. ESC during
// the run stops it after the current result, with the input cells restored.
//
// Distribution: "Define Analysis Range" (kept as the table range) and
// "Indicate Bin Range" (kept as input cell 1). The first column of each
// counts; an empty position counts 0. For each bin row b with limit L and
// the previous limit P, the count of values v with v < L for the first bin
// and P <= v < L after it (with "/NW": v <= L, then P < v <= L) goes into
// the next column and its share of all values into the one after; the row
// below the last bin gets the values no bin took and their share.
#pragma once

#include <string>

#include "commands/command_context.h"
#include "data/data_settings.h"

namespace planix {

inline constexpr std::string_view kTableRangePrompt = "Define TABLE Output Range";
inline constexpr std::string_view kInputCell1Prompt = "Input Cell #1";
inline constexpr std::string_view kInputCell2Prompt = "Input Cell #2";
inline constexpr std::string_view kAnalysisRangePrompt = "Define Analysis Range";
inline constexpr std::string_view kBinRangePrompt = "Indicate Bin Range";

// The option line with the current table range.
std::string WhatIfOptionText(const WhatIfSettings& table, int page_length);

struct WhatIfRun {
  int results = 0;       // result cells computed
  bool stopped = false;  // ESC ended it early
};

// Computes the table of `table` and puts the input cells back; no
// questions, no beep, no redraw.
WhatIfRun RunWhatIfTable(CommandContext& context, const WhatIfSettings& table);

// Counts the values of the analysis range into the bins (no questions).
void RunDistribution(CommandContext& context, RangeRef analysis, RangeRef bins,
                     bool upper_inclusive);

MenuAfter WhatIfCommand(CommandContext& context);       // 34
MenuAfter DistributionCommand(CommandContext& context);  // 37

}  // namespace planix
