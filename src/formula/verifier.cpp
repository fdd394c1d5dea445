/*
 * Decides whether formula code may be used, by walking its opcodes once without computing
 * anything. VerifyCode follows only the number of values on the stack: each step states how many
 * it takes and leaves, and the first failure ends the walk. VerifiedOrErr wraps this for callers
 * that need usable code in either case.
 */
#include "formula/verifier.h"

#include <cmath>

#include "store/real_number.h"

namespace planix {

VerifyStatus VerifyCode(const FormulaCode& code, const OpcodeTable& table) {
  if (code.end_index() < 2 || code.end_index() > kMaxEndIndex || code[1] != 0 || !code.HasEnd()) {
    return VerifyStatus::kBadLength;
  }
  int depth = 0;
  VerifyStatus status = VerifyStatus::kOk;
  // The depth is tested before it changes, so it cannot go below zero. For 1+2 the two numbers
  // raise it to 2, and the operator takes both and leaves 1.
  auto take = [&](int popped, int pushed) {
    if (depth < popped) {
      status = VerifyStatus::kStackUnderflow;
      return false;
    }
    depth += pushed - popped;
    return true;
  };
  WalkStatus walk = WalkCode(code, table, [&](const CodeStep& s) {
    const uint8_t* operand = code.data() + s.operand;
    switch (s.op_class) {
      case OpClass::kEnd:
        return true;
      case OpClass::kNumber: {
        TidyResult t = TidyNumber(ReadDouble(operand));
        if (t.error) {
          status = VerifyStatus::kBadNumber;
          return false;
        }
        return take(0, 1);
      }
      case OpClass::kCell:
      case OpClass::kRange:
      case OpClass::kInteger:
      case OpClass::kString:
        return take(0, 1);
      case OpClass::kParens:
      case OpClass::kPrefix:
      case OpClass::kPostfix:
        return take(1, 1);
      case OpClass::kInfix:
        return take(2, 1);
      case OpClass::kFunctionVar:
        if (operand[0] == 0) {
          status = VerifyStatus::kBadCount;
          return false;
        }
        return take(operand[0], 1);
      case OpClass::kFunction0:
      case OpClass::kFunction1:
      case OpClass::kFunction2:
      case OpClass::kFunction3:
      case OpClass::kFunction4: {
        // Opcodes without text or above the highest in use do nothing but
        // still stand for one argument.
        return take(FixedArgumentCount(s.op_class), 1);
      }
      case OpClass::kUserCall:
        // The operand starts with a count of references, then the references themselves; the byte
        // after them is the argument count. A count of 0 is accepted here and still leaves one
        // value.
        return take(operand[1 + operand[0] * kReferenceBytes], 1);
    }
    return true;
  });
  // This comes before the walk's own result, because a walk stopped by the callback would
  // otherwise be reported as kBadOperand and hide the real cause.
  if (status != VerifyStatus::kOk) return status;
  switch (walk) {
    case WalkStatus::kComplete:
      break;
    case WalkStatus::kNoEnd:
      return VerifyStatus::kBadLength;
    case WalkStatus::kOverrun:
    case WalkStatus::kEarlyEnd:
      return VerifyStatus::kBadOperand;
    case WalkStatus::kStopped:
      return VerifyStatus::kBadOperand;
  }
  return depth >= 1 ? VerifyStatus::kOk : VerifyStatus::kNoValue;
}

FormulaCode VerifiedOrErr(const FormulaCode& code, const OpcodeTable& table) {
  return VerifyCode(code, table) == VerifyStatus::kOk ? code : FormulaCode::Err();
}

}  // namespace planix
