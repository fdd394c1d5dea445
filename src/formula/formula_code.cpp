/*
 * Measures the operand behind an opcode so that a walk can step to the next one. Most classes have
 * a fixed size; strings and user calls are measured from their own bytes.
 */
#include "formula/formula_code.h"

namespace planix {

int OperandSize(const FormulaCode& code, int position, OpClass op_class) {
  return OperandSize(code.data(), code.end_index(), position, op_class);
}

int OperandSize(const uint8_t* code, int n, int position, OpClass op_class) {
  const int first = position + 1;
  int size = 0;
  switch (op_class) {
    case OpClass::kNumber:
      size = 8;
      break;
    case OpClass::kCell:
      size = kReferenceBytes;
      break;
    case OpClass::kRange:
      size = 2 * kReferenceBytes;
      break;
    case OpClass::kInteger:
      size = 2;
      break;
    case OpClass::kFunctionVar:
      size = 1;
      break;
    case OpClass::kString: {
      int i = first;
      while (i < n && code[i] != 0) ++i;
      if (i >= n) return -1;
      // The closing 0 counts: "AB" takes 3 bytes.
      size = i - first + 1;
      break;
    }
    case OpClass::kUserCall: {
      if (first >= n) return -1;
      int refs = code[first];
      if (refs != 1 && refs != 2) return -1;
      size = 1 + refs * kReferenceBytes + 1;
      break;
    }
    default:
      size = 0;
      break;
  }
  // Index n stays free for the end opcode: a number at position 2 fills 3 to 10, so n must be at
  // least 11.
  return first + size <= n ? size : -1;
}

}  // namespace planix
