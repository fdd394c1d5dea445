// The print commands by their numbers in the menu command table: range,
// borders, setup, pitch, margins, header and footer, options, Go, Page,
// Align, Clear and the destinations. Each command lives in its own file of
// this folder and adds its row here.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> PrintCommandBindings();

}  // namespace planix
