// The worksheet commands of this layer by their numbers in the menu command
// table. The go-to key is not a menu command: the ready loop calls
// GotoCommand (goto_command.h) for F5.
#pragma once

#include <span>

#include "commands/command_context.h"
#include "commands/command_table.h"

namespace planix {

// 11 quit, 14 erase the worksheet, 24 range erase, 25 range format, 26 range
// protection, 28 range label prefix, 82 global format, 83 global label
// prefix, 118-122 column widths, 141 and 142 protection on and off.
std::span<const CommandBinding> FormatCommandBindings();

// The binding table of a group of this layer (worksheet, names, structure,
// files, settings); empty for the groups of the menu system and of the
// layers above (shell/command_groups.h sees them all).
std::span<const CommandBinding> GroupBindings(CommandGroup group);

}  // namespace planix
