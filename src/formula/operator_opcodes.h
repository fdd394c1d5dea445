// Which opcode each formula operator writes, and back: the compiler writes
// operators by it, the renderer reads their binding strength from it.
#pragma once

#include <cstdint>

#include "formula/tokenizer.h"

namespace planix {

// The opcode an operator writes; -1 for those that write nothing (the
// blank, the argument separator, "#", the refused #X...).
int OpcodeOf(Operator op);

// Strength (tokenizer.h) of the operator an opcode stands for; 0 for an
// opcode that is no operator.
int OpcodeStrength(uint8_t opcode);

}  // namespace planix
