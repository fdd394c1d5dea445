// The global-settings commands by their numbers in the menu command table:
// recalculation, zero display and the other toggles, titles, border, the
// characters menu, find and replace, the status screen and the macro
// composer. Each command lives in its own file of this folder and adds its
// row here.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> SettingsCommandBindings();

}  // namespace planix
