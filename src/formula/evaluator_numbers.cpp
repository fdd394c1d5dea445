// The evaluator's path for the commonest formulas: arithmetic on numbers and
// number cells. It gives the same results as Run (a test compares the two on
// random code) at a fraction of the cost: no slots, no text arena, no frame,
// and a recalculation's loop with nothing between two formulas but the
// lookups of their records.
#include <cmath>
#include <limits>

#include "formula/evaluator.h"
#include "formula/real_math.h"
#include "formula/store_sheet.h"
#include "store/real_number.h"

namespace planix {

namespace {

constexpr double kErrorValue = std::numeric_limits<double>::quiet_NaN();

// TidyNumber with the error as NaN. NaN in gives NaN out.
inline double TidyOrNaN(double v) {
  const TidyResult t = TidyNumber(v);
  return t.error ? kErrorValue : t.value;
}

// An operator's result: an error operand gives an error, anything else the
// tidied value.
template <typename Op>
inline double Apply(double x, double y, Op op) {
  if (std::isnan(x) || std::isnan(y)) return kErrorValue;
  return TidyOrNaN(op(x, y));
}

inline double Truth(bool b) {
  return b ? 1 : 0;
}

}  // namespace

[[gnu::always_inline]] inline bool Evaluator::RunNumbers(const uint8_t* code, double& value) {
  const uint8_t* p = code + 2;
  const uint8_t* const end = code + code[0];
  // Every opcode pushes at most one value.
  double stack[kMaxCodeBytes];
  double* top = stack;  // one past the top value
  CellKind kind = CellKind::kBlank;
  bool read_cell = false;
  // Operators need their operands on the stack.
#define PLANIX_NEED(count) \
  if (top - stack < (count)) return false
#define PLANIX_BINARY(expression)                                                     \
  {                                                                                   \
    PLANIX_NEED(2);                                                                   \
    top[-2] = Apply(top[-2], top[-1], [](double u, double v) { return expression; }); \
    --top;                                                                            \
    continue;                                                                         \
  }
  // + - * / give NaN for a NaN operand by themselves.
#define PLANIX_ARITHMETIC(op)                \
  {                                          \
    PLANIX_NEED(2);                          \
    top[-2] = TidyOrNaN(top[-2] op top[-1]); \
    --top;                                   \
    continue;                                \
  }
  while (p < end) {
    switch (*p++) {
      case opcode::kNumber:
        if (end - p < 8) return false;
        *top++ = TidyOrNaN(ReadDouble(p));
        p += 8;
        continue;
      case opcode::kCell: {
        if (end - p < kReferenceBytes) return false;
        const NodeHandle node = ReadReference(p).node;
        if (!recent_on_) {
          if (!store_sheet_->ReadNumber(node, *top, kind)) return false;
        } else if (!recent_.Find(node, *top, kind)) {
          if (!store_sheet_->ReadNumber(node, *top, kind)) return false;
          recent_.Put(node, *top, kind);
        }
        ++top;
        read_cell = true;
        p += kReferenceBytes;
        continue;
      }
      case opcode::kInteger:
        if (end - p < 2) return false;
        *top++ = static_cast<int16_t>(ReadU16(p));
        p += 2;
        continue;
      case opcode::kParens:
      case opcode::kPlus:
        PLANIX_NEED(1);
        continue;
      case opcode::kNegate:
        PLANIX_NEED(1);
        if (top[-1] != 0) top[-1] = -top[-1];
        continue;
      case opcode::kPercent:
        PLANIX_NEED(1);
        top[-1] = TidyOrNaN(top[-1] / 100);
        continue;
      case opcode::kAdd:
        PLANIX_ARITHMETIC(+)
      case opcode::kSubtract:
        PLANIX_ARITHMETIC(-)
      case opcode::kMultiply:
        PLANIX_ARITHMETIC(*)
      case opcode::kDivide:
        PLANIX_ARITHMETIC(/)
      case opcode::kPower:
        PLANIX_BINARY(Power(u, v))
      case opcode::kEqual:
        PLANIX_BINARY(Truth(u == v))
      case opcode::kNotEqual:
        PLANIX_BINARY(Truth(u != v))
      case opcode::kLessEqual:
        PLANIX_BINARY(Truth(u <= v))
      case opcode::kGreaterEqual:
        PLANIX_BINARY(Truth(u >= v))
      case opcode::kLess:
        PLANIX_BINARY(Truth(u < v))
      case opcode::kGreater:
        PLANIX_BINARY(Truth(u > v))
      default:
        return false;
    }
  }
#undef PLANIX_ARITHMETIC
#undef PLANIX_BINARY
#undef PLANIX_NEED
  if (p != end || top == stack) return false;
  if (read_cell) last_cell_kind_ = kind;
  value = top[-1];
  return true;
}

namespace {

inline bool HasEnd(const uint8_t* code) {
  const int n = code[0];
  return n >= 2 && n <= kMaxEndIndex && code[n] == opcode::kEnd;
}

}  // namespace

[[gnu::always_inline]] inline bool Evaluator::TryNumberCell(NodeHandle node) {
  BlockHandle record = 0;
  const uint8_t* code = store_sheet_->FormulaRecordCode(node, record);
  double value = 0;
  if (code == nullptr || !HasEnd(code) || !RunNumbers(code, value)) return false;
  if (kept_ranges_ != 0) ForgetRangesHolding(node);
  store_sheet_->StoreNumberAt(record, value);
  // Read back, the record gives the same: the value is tidied, an error NaN.
  if (recent_on_) recent_.Put(node, value, CellKind::kNumberFormula);
  return true;
}

bool Evaluator::EvaluateNumberCell(NodeHandle node) {
  return TryNumberCell(node);
}

size_t Evaluator::EvaluateCells(std::span<const NodeHandle> nodes) {
  if (depth_ >= kMaxNesting) return 0;
  size_t evaluated = 0;
  if (store_sheet_ == nullptr) {
    for (NodeHandle node : nodes) evaluated += EvaluateInFrame(node) ? 1 : 0;
    return evaluated;
  }
  // A run of number formulas shares what it reads; anything else may
  // change any cell, and ends the run.
  recent_.Forget();
  recent_on_ = true;
  for (NodeHandle node : nodes) {
    if (TryNumberCell(node)) {
      ++evaluated;
      continue;
    }
    recent_on_ = false;
    evaluated += EvaluateInFrame(node) ? 1 : 0;
    recent_.Forget();
    recent_on_ = true;
  }
  recent_on_ = false;
  return evaluated;
}

}  // namespace planix
