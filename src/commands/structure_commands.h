// The structural commands by their numbers in the menu command table: 3
// move, 4 copy, 13 insert column/row/page, 16 delete column/row, 108 VALUE,
// 109 TRANSPOSE, 110 SCALE, 111 INVERT, 159 FORMULA.
#pragma once

#include <span>

#include "commands/command_context.h"

namespace planix {

std::span<const CommandBinding> StructureCommandBindings();

}  // namespace planix
