// The regression command (36): the option line "XData Ydata Output Quit ",
// the current X and Y ranges shown before the descriptions of their words.
//   XData   "INDEPENDENT or X Data Range"
//   Ydata   "DEPENDENT or Y Data Range"
//   Output  with both ranges set: "SLOPE|INTERCEPT output range:" (a cell),
//           then the fit, written as eleven rows from that cell: a label
//           in its column and the numbers in the column to its right.
// The menu repeats after XData and Ydata and closes after Output and Quit.
//
// Observations: with an X range of k > 1 columns and a one-column Y range
// of as many rows, each row is one observation of k variables and the
// slope, sum of squares, sum of products, variance and slope-error rows
// hold one number per variable, left to right. Otherwise each X cell, row
// by row, pairs with the Y cell at the same offset from the Y range's
// top-left cell. Only observations whose cells all hold numbers (no labels,
// blanks or ERR) count; fewer than two shows "Insufficient Data < 2 pts"
// and nothing is written. When an x does not vary (or the x columns depend
// on each other) the intercept, slope, R^2 and error rows hold ERR.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kRegressionOptionText = "XData Ydata Output Quit ";
inline constexpr std::string_view kInsufficientDataMessage = "Insufficient Data < 2 pts";
inline constexpr std::string_view kRegressionOutputPrompt = "SLOPE|INTERCEPT output range:";

MenuAfter RegressionCommand(CommandContext& context);  // 36

}  // namespace planix
