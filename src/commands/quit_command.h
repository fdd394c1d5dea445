// Quitting (command 11): "No Yes", default No; Yes sets QuitRequested, which
// ends the ready loop and the program with exit status 0.
#pragma once

#include "commands/command_context.h"

namespace planix {

MenuAfter QuitCommand(CommandContext& context);

}  // namespace planix
