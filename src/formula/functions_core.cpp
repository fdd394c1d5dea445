// The core functions: @NOT, @NA, @ERR, @IF and @SUM.
#include "formula/function_call.h"
#include "formula/function_descriptor.h"

namespace planix {
namespace {

void Not(FunctionCall& call) {
  call.SetNumber(call.number(0) == 0 ? 1 : 0);
}

// -1 without error, so @ISNA is true exactly for -1 (an ERR cell holds 0).
void Na(FunctionCall& call) {
  call.SetNumber(-1);
}

void Err(FunctionCall& call) {
  call.SetError();
}

// Both branches are evaluated; only the chosen one's error counts. The
// condition must be exactly 1: @IF(2,10,20) is 20.
void If(FunctionCall& call) {
  call.SetValue(call.arg(call.number(0) == 1 ? 1 : 2));
}

void Sum(FunctionCall& call) {
  if (call.count() == 1 && call.arg(0).is_range) {
    double total = 0;
    if (!call.evaluator().RangeSum(call.range(0), total)) return call.SetError();
    return call.SetNumber(total);
  }
  double sum = 0;
  if (!call.ForEachListNumber([&](double v) { sum += v; })) return call.SetError();
  call.SetNumber(sum);
}

constexpr FunctionDescriptor kCore[] = {
    {"NOT", opcode::kNot, 1, 1, "n", Not},   {"NA", opcode::kNa, 0, 0, "", Na},
    {"ERR", opcode::kErr, 0, 0, "", Err},    {"IF", opcode::kIf, 3, 3, "nee", If},
    {"SUM", opcode::kSum, 1, 255, "l", Sum},
};

}  // namespace

std::span<const FunctionDescriptor> CoreFunctions() {
  return kCore;
}

}  // namespace planix
