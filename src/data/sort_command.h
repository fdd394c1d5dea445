// The sort command (33): the option line "D-Range P(1-key S(2-key T(3-key
// F(4-key Reset Go Quit ", repeated until Go or Quit (or ESC). The
// descriptions of the first five words show the current ranges.
//   D-Range      "Indicate DATA Range"
//   P/S/T/F-key  "Indicate PRIME Key" (SECOND, THIRD, FOURTH), then
//                "Sort Order (A) or (D):" offering the current order; an
//                answer starting with "A" or "a" is ascending, anything
//                else descending. ESC at either question keeps what was.
//   Reset        the data range and the four keys unset
//   Go           with a data range and a first key: "# WAIT #" while it
//                sorts, recalculation in automatic mode, the error beep as
//                the completion signal (after an error box too), and the
//                menu closes. Without them nothing happens. A key outside
//                the data range is refused with an error box and the menu
//                stays.
#pragma once

#include "commands/command_context.h"

namespace planix {

inline constexpr std::string_view kSortOptionText =
    "D-Range P(1-key S(2-key T(3-key F(4-key Reset Go Quit ";

MenuAfter SortCommand(CommandContext& context);  // 33

}  // namespace planix
