/*
 * Maps operators to opcodes with one switch and answers the reverse question by searching that
 * same mapping, so the two directions cannot disagree.
 */
#include "formula/operator_opcodes.h"

#include "formula/opcode.h"

namespace planix {

int OpcodeOf(Operator op) {
  switch (op) {
    case Operator::kOr:
      return opcode::kOr;
    case Operator::kAnd:
      return opcode::kAnd;
    case Operator::kEqual:
      return opcode::kEqual;
    case Operator::kLess:
      return opcode::kLess;
    case Operator::kGreater:
      return opcode::kGreater;
    case Operator::kNotEqual:
      return opcode::kNotEqual;
    case Operator::kLessEqual:
      return opcode::kLessEqual;
    case Operator::kGreaterEqual:
      return opcode::kGreaterEqual;
    case Operator::kAdd:
      return opcode::kAdd;
    case Operator::kSubtract:
      return opcode::kSubtract;
    case Operator::kMultiply:
      return opcode::kMultiply;
    case Operator::kDivide:
      return opcode::kDivide;
    case Operator::kPower:
      return opcode::kPower;
    case Operator::kNegate:
      return opcode::kNegate;
    case Operator::kPlus:
      return opcode::kPlus;
    case Operator::kConcat:
      return opcode::kConcat;
    default:
      return -1;
  }
}

int OpcodeStrength(uint8_t opcode) {
  // The search covers the enumerators from kOr to kConcat; an operator declared outside them would
  // get strength 0 even if OpcodeOf knew it. The -1 of operators without an opcode never equals a
  // uint8_t. The postfix opcodes for "%" and "!" match nothing and give 0.
  for (int i = static_cast<int>(Operator::kOr); i <= static_cast<int>(Operator::kConcat); ++i) {
    Operator op = static_cast<Operator>(i);
    if (OpcodeOf(op) == opcode) return Strength(op);
  }
  return 0;
}

}  // namespace planix
