// The status screen (command 19): the settings, the memory and the display
// in use, on a full-screen view until a key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"

namespace planix {

// The version shown: the number divided by 10000 with two decimals, then
// the letter number mod 100 + "A".
inline constexpr int kVersionNumber = 50000;
inline constexpr int kVersionLetter = 0;
inline constexpr int kStatusFreeFloor = 8000;     // conventional free shown as 0 below this
inline constexpr int kStatusPoolFloor = 9000;     // pool free shown as 0 at or below this

// "5.00A".
std::string VersionText(int number, int letter);
// The name of a display format byte ("Fixed 2", "General").
std::string FormatNameText(uint8_t format);
// The lines of the status screen: the title, then lines 1..9 (line 5 empty).
std::vector<std::string> StatusScreenLines(CommandContext& context);

MenuAfter StatusScreenCommand(CommandContext& context);  // 19

}  // namespace planix
