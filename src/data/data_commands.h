// The data commands by their numbers in the menu command table: sort,
// query, data forms, fill, parse, what-if tables, distribution, regression,
// goal seek and the matrix operations. Each command lives in its own file
// of this folder and adds its row here.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> DataCommandBindings();

}  // namespace planix
