// Display formats and protection of cells: the format chooser, range
// format (command 25), global format (82), range protection (26) and global
// protection on and off (141, 142).
//
// Format chooser: "Fixed Science , Currency General Date Percent /+/- Text
// Hide Reset Eng Label Box " with the last choice preselected. Each item
// gives a base byte; items that take digits ask "<WORD>: Digits after
// Decimal [0..7] ? " (the last digits offered) and put the digits in the low
// four bits, Eng adding the engineering flag 08h. Date opens "1)D-M-Y 2)D-M
// 3)M-Y 4)MM/DD/YY 5)DD/MM/YY 6)H:M:S 7)H:M ". ESC in the date menu or at
// the digits goes back to the format menu; ESC there chooses nothing.
//
//   item       base   digits      item       base   digits
//   1 Fixed    00h    yes         8 +/-      70h    no
//   2 Science  10h    yes         9 Text     75h    no
//   3 ,        40h    yes         10 Hide    76h    no
//   4 Currency 20h    yes         11 Reset   7Fh    no
//   5 General  71h    no          12 Eng     10h    yes, plus 08h
//   6 Date     date menu          13 Label   7Eh    no
//   7 Percent  30h    yes         14 Box     7Dh    no
//   date items 1..7: 72h 73h 74h 79h 7Ah 77h 78h
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class Dialogue;

inline constexpr std::string_view kFormatOptionText =
    "Fixed Science , Currency General Date Percent /+/- Text Hide Reset Eng Label Box ";
inline constexpr std::string_view kDateOptionText =
    "1)D-M-Y 2)D-M 3)M-Y 4)MM/DD/YY 5)DD/MM/YY 6)H:M:S 7)H:M ";
inline constexpr int kFormatItems = 14;
inline constexpr int kDateItems = 7;
inline constexpr int kMaxFormatDigits = 7;

// The byte of format item 1..14 (not Date) with `digits` (0..7) for the
// items that take them.
uint8_t FormatItemByte(int item, int digits);
// Whether item 1..14 asks for digits.
bool FormatItemTakesDigits(int item);
// The byte of date item 1..7.
uint8_t DateItemByte(int item);

// The chooser; nothing after ESC. Remembers the item and digits in `state`.
std::optional<uint8_t> ChooseFormat(Dialogue& dialogue, CommandState& state);

// Sets the low seven bits of every position of the range to `format`,
// keeping each cell's protection bit; an empty position gets a new blank
// (protected) so that it keeps the format. The Box format (7Dh) is only
// given to blanks. With panels (page_length below 8192) the same rows within
// each panel the range touches are formatted. `progress` hears every 64th
// position. False when a blank could not be made (the cells done keep their
// format).
bool ApplyRangeFormat(CellStore& store, RangeRef range, uint8_t format, int page_length,
                      const std::function<void(CellRef)>& progress = {});

// Protect: bit 7 set on every existing cell. Unprotect: every empty position
// gets a blank of format FFh, then bit 7 is cleared on every cell. False
// when a blank could not be made.
bool ApplyRangeProtection(CellStore& store, RangeRef range, bool protect);

MenuAfter RangeFormatCommand(CommandContext& context);      // 25
MenuAfter GlobalFormatCommand(CommandContext& context);     // 82
MenuAfter RangeProtectionCommand(CommandContext& context);  // 26
MenuAfter ProtectionOnCommand(CommandContext& context);     // 141
MenuAfter ProtectionOffCommand(CommandContext& context);    // 142

}  // namespace planix
