// The graph commands by their numbers in the menu command table: graph
// type, series ranges, titles, legends, scales, colours, named graphs, view
// and output. Each command lives in its own file of this folder and adds
// its row here.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> GraphCommandBindings();

}  // namespace planix
