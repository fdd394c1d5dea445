// Every group's binding table, wherever its layer is: the one place that
// sees them all, so the application binds the whole command table at once
// and a test checks the tables against commands/command_table.h.
#pragma once

#include <span>

#include "commands/command_context.h"
#include "commands/command_table.h"

namespace planix {

// Empty for the groups of the menu system (the menus bind those).
std::span<const CommandBinding> AllGroupBindings(CommandGroup group);

// The groups whose routines come from binding tables.
inline constexpr std::array kBoundGroups{
    CommandGroup::kWorksheet, CommandGroup::kNames, CommandGroup::kStructure,
    CommandGroup::kFiles,     CommandGroup::kSettings, CommandGroup::kData,
    CommandGroup::kGraph,     CommandGroup::kPrint, CommandGroup::kWindows,
    CommandGroup::kShell};

}  // namespace planix
