/*
 * Picks the binding table for a command group, so that the application can bind groups from
 * different layers in one loop.
 */
#include "shell/command_groups.h"

#include "commands/command_bindings.h"
#include "data/data_commands.h"
#include "graph/graph_commands.h"
#include "print/print_commands.h"
#include "shell/shell_commands.h"
#include "ui/window_commands.h"

namespace planix {

std::span<const CommandBinding> AllGroupBindings(CommandGroup group) {
  switch (group) {
    case CommandGroup::kData:
      return DataCommandBindings();
    case CommandGroup::kGraph:
      return GraphCommandBindings();
    case CommandGroup::kPrint:
      return PrintCommandBindings();
    case CommandGroup::kWindows:
      return WindowCommandBindings();
    case CommandGroup::kShell:
      return ShellCommandBindings();
    // The remaining groups are looked up in the commands layer, which also decides what a group
    // without a table gets.
    default:
      return GroupBindings(group);
  }
}

}  // namespace planix
