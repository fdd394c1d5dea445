// The texts of the two bottom screen lines.
//
// Status line, in the "Bottom" colour:
//   column 0   "     Free:     (    )  " then "Auto " or "Man  " (the fourth
//              character "R" under "/NR"; "UNLK " while protection is
//              unlocked); the rest of the row blank
//   column 10  memory gauge "nnn% [kkkk" + "k] ": free memory as a percentage
//              of MemoryTotal, and in kilobytes
//   IndicatorCol - 1  the mode indicator box "│" + text padded to 8 + "│"
//   column 46  "End" or " . "
//   column 50  lock keys: four slots "Ovr " (insert off), "Num ", "Cap ",
//              "Scr"; an inactive slot is " .  "
//   ScreenCols - 11  the clock
//
// Function-key line: the labels of FunctionKeyLine (split at blanks, at most
// 14 characters each) spread over the screen width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

inline constexpr int kMemoryGaugeColumn = 10;
inline constexpr int kRecalcColumn = 23;
inline constexpr int kEndIndicatorColumn = 46;
inline constexpr int kLockKeysColumn = 50;
inline constexpr int kClockFromRight = 11;

// The status line without gauge, indicator, End and lock keys, `width`
// characters.
std::string StatusLineText(bool manual_recalc, bool recalc_fixed, bool unlocked, int width);

// "100% [390k] " (percentage in 3 characters, kilobytes in at least 3).
// Free memory counts as 0 when memory is short; a total of 0 counts as 1.
std::string MemoryGaugeText(uint64_t free_bytes, uint64_t total_bytes, bool memory_short);

// The four lock-key slots, 16 characters.
std::string LockKeysText(uint8_t shift_flags, bool insert_mode);

// "End" or " . ".
std::string_view EndIndicatorText(bool end_mode);

// "│" + text padded (or cut) to 8 + "│".
std::string ModeIndicatorBox(std::string_view text);

struct FunctionKeyLabel {
  int start = 0;  // screen column, for mouse clicks
  std::string text;
};

// The labels and where they stand: with two or more, the free space (width
// minus the labels' length) is shared evenly, half a share before the first.
std::vector<FunctionKeyLabel> LayoutFunctionKeys(std::string_view line, int width);
// The line as shown, padded to `width`.
std::string FunctionKeyLineText(const std::vector<FunctionKeyLabel>& labels, int width);

}  // namespace planix
