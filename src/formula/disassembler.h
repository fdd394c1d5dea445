// A readable listing of FormulaCode, for tests and debugging:
//   "cell A1 | cell B1 | add | end"
// Each opcode gives its mnemonic (opcode_table.cpp) and its operand: numbers
// and integers in General form, strings in quotes, references as addresses
// with their "$" signs (or "#handle" when the sheet does not know the node),
// ranges in stored order (the corner written after the dots first), function
// names with "/count" for variable counts.
#pragma once

#include <string>

#include "formula/formula_code.h"
#include "formula/opcode_table.h"
#include "formula/sheet_view.h"

namespace planix {

std::string Disassemble(const FormulaCode& code, const OpcodeTable& table,
                        SheetView* sheet = nullptr);

}  // namespace planix
