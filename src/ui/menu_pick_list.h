// PickFromList: a scrolling list of names in a box at the top left of the
// screen, for lists too long for a menu box (range names, named graphs,
// add-ins, printer models...).
//
//   ┌ title ───────┐   row 1
//   │ first item   ▲   at most 19 item rows; the right frame column is a
//   │ second item  ▒   scroll bar whose thumb shows the current item
//   │ third item   ▼
//   └ #  2 of 25 ──┘
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/menu_settings.h"

namespace planix {

class KeyInput;
class TextScreen;

inline constexpr int kPickListRows = 19;

// The footer: " #" + the 1-based index right-aligned in 3 + " of " + count + " ".
std::string PickListFooter(int index, int count);

// Shows the first `count` items (each shown in at least `stride` columns:
// the slot width of the caller's table) under `title`, and returns the
// chosen item's 1-based index, or -1 for ESC. An empty list beeps and gives
// -1. A letter selects the next item after the current one whose first
// character is that letter, wrapping to the top; a beep when there is none.
int PickFromList(TextScreen& screen, KeyInput& keys, const MenuSettings& settings,
                 std::span<const std::string> items, int stride, int count, std::string_view title);

}  // namespace planix
