// The window commands by their numbers in the menu command table: create,
// delete, cascade, reset, resize, move, keep one, the splits and their
// synchronisation, the display choice, colours and the number of panels.
// They reach the screen through CommandContext::window_services and end at
// once when it is null.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> WindowCommandBindings();

// 131 and 132: the window's size or place by the cursor keys
// (window_size_move.cpp).
MenuAfter SizeWindowCommand(CommandContext& context);
MenuAfter MoveWindowCommand(CommandContext& context);
// 149: the text display (display_choice.cpp).
MenuAfter ChooseDisplayCommand(CommandContext& context);
// 152: the screen colours (colour_menu.cpp).
MenuAfter ColourMenuCommand(CommandContext& context);

}  // namespace planix
