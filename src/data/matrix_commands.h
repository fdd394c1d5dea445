// The matrix commands (97..102): ADD, SUBTRACT, MULTIPLY, INVERT, TRANSPOSE
// and EQUATION over rectangular ranges of numbers; absent and non-numeric
// cells count as 0. Results are plain numbers stored as typed, with the
// result's top-left corner at the output cell.
//
// Questions: name + "/ First Range: " (ESC ends the command); for ADD and
// SUBTRACT name + "/ Second Range: ", for MULTIPLY "Second MULTIPLY Range: "
// (only the second range's top-left cell counts, and MULTIPLY takes its
// column count from it); then "Indicate OUTPUT Range: ". ESC at the second
// or output question asks for the first range again.
//
// Every input is read before the first result is written, so an output
// that overlaps an input (a square matrix transposed onto itself) gives
// the same result as one elsewhere.
//
// INVERT and EQUATION take at most 30 rows and 60 columns ("Array
// size>30x30" otherwise). INVERT inverts the square of the first range's
// rows; EQUATION solves the system whose coefficients are the first R
// columns of an R-row range and whose right-hand sides are the columns
// after them, one solution column each (nothing without a right-hand
// side). A singular matrix is reported with "Unable to Solve, Pivot
// Error?" and nothing is written. "# WAIT #" shows while they compute; ADD,
// SUBTRACT, INVERT and EQUATION end with the error beep as the completion
// signal. A result that cannot be stored (protection, memory, the sheet's
// edge) ends the command with the error box; the cells written so far stay.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kArraySizeMessage = "Array size>30x30";
inline constexpr std::string_view kPivotErrorMessage = "Unable to Solve, Pivot Error?";
inline constexpr std::string_view kMatrixOutputPrompt = "Indicate OUTPUT Range: ";
inline constexpr int kMatrixMaxRows = 30;
inline constexpr int kMatrixMaxColumns = 60;

MenuAfter MatrixAddCommand(CommandContext& context);        // 97
MenuAfter MatrixSubtractCommand(CommandContext& context);   // 98
MenuAfter MatrixMultiplyCommand(CommandContext& context);   // 99
MenuAfter MatrixInvertCommand(CommandContext& context);     // 100
MenuAfter MatrixTransposeCommand(CommandContext& context);  // 101
MenuAfter MatrixEquationCommand(CommandContext& context);   // 102

}  // namespace planix
