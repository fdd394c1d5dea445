// The goal seek command (35): the option line "Input Output Desire Quit ",
// the Desire word showing " : " and the current goal.
//   Input   "Independent Cell" (the top-left cell of the answer counts)
//   Output  "Dependent Cell"
//   Desire  with both cells set: "Desired Goal: " (the last goal offered)
//           and "      Tolerance: " (0.000001 offered each time; ESC keeps
//           what was offered), then the search under "# WAIT #": the
//           independent cell takes each trial value as a number and the
//           sheet is recalculated (all of it in manual mode) before the
//           dependent cell is read. Without both cells only the error beep.
// The menu repeats after Input and Output and closes after Desire and Quit.
//
// On success the independent cell holds the value whose result met the
// tolerance. When the search fails (no convergence in 25 steps, a
// dependent value that does not change or is no number, ESC) it gets the
// entry of the nearest value found followed by "+@ERR", which shows ERR
// and keeps the value in its formula. Either way the error beep ends it.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kGoalSeekWords[] = {"Input", "Output", "Desire", "Quit"};
inline constexpr double kGoalSeekTolerance = 0.000001;

MenuAfter GoalSeekCommand(CommandContext& context);  // 35

}  // namespace planix
