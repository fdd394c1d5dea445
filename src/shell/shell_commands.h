// The commands of the shell by their numbers in the menu command table: the
// DOS shell, executable add-ins and the add-in list, saving the
// configuration and the command-line options.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> ShellCommandBindings();

}  // namespace planix
