// The window commands by their numbers in the menu command table: create,
// delete, cascade, reset, resize, move, keep one, the splits and their
// synchronisation, the display choice, colours and the number of panels.
// Each command lives in its own file of this folder and adds its row here.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> WindowCommandBindings();

}  // namespace planix
