// Checks code that did not come from this program's compiler (worksheet
// files, add-ins) before it may be stored or run. Code that fails is
// replaced by ERR code (@ERR), which evaluates to ERR and renders "@ERR".
#pragma once

#include "formula/formula_code.h"
#include "formula/opcode_table.h"

namespace planix {

enum class VerifyStatus {
  kOk,
  kBadLength,       // n outside 2..239, byte 1 not 0, or byte n not the end opcode
  kBadOperand,      // an operand runs into or past byte n, an end opcode before it
  kBadCount,        // a count byte of 0, a user call with other than 1 or 2 references
  kBadNumber,       // a number constant that is not a sheet number (NaN, infinite, too large)
  kStackUnderflow,  // an opcode finds fewer values than it takes
  kNoValue,         // the code leaves no value
};

// Every operand lies inside the code, every string is terminated before byte
// n, every count is in range, and a simulated value stack never runs short
// and ends with at least one value.
[[nodiscard]] VerifyStatus VerifyCode(const FormulaCode& code, const OpcodeTable& table);

// The code itself when it verifies, otherwise ERR code.
FormulaCode VerifiedOrErr(const FormulaCode& code, const OpcodeTable& table);

}  // namespace planix
