// What a function body sees: its prepared arguments (function_descriptor.h
// says how each kind is prepared) and the means to set its result.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/evaluator.h"
#include "formula/sheet_view.h"
#include "store/cell_ref.h"

namespace planix {

struct FunctionArg {
  ValueType type = ValueType::kNumber;
  bool error = false;     // only ever set for kind e
  double number = 0;      // n, i (already rounded), v, e, l: the number (0 for a string)
  std::string_view text;  // s: text(x); v, e: a string's text
  bool is_range = false;  // r always; l for a range operand
  RangeRef range;         // r, l: corners ordered (top-left first)
  bool is_string() const { return type == ValueType::kString; }
};

class FunctionCall {
 public:
  uint8_t opcode() const { return opcode_; }
  int count() const { return static_cast<int>(args_.size()); }
  // Argument i, 0 being the first written.
  const FunctionArg& arg(int i) const { return args_[static_cast<size_t>(i)]; }
  double number(int i) const { return arg(i).number; }
  std::string_view text(int i) const { return arg(i).text; }
  const RangeRef& range(int i) const { return arg(i).range; }
  // A user call (opcode 255): the range of its name.
  const RangeRef& user_range() const { return user_range_; }

  // The result. A number is tidied (a fault is ERR); a text is cut to 240.
  void SetNumber(double value);
  void SetText(std::string_view text);
  void SetError() { result_ = EvalValue::Error(); }
  // An argument's value as the result, its error included.
  void SetValue(const FunctionArg& a);

  Evaluator& evaluator() { return evaluator_; }
  SheetView& sheet() { return evaluator_.sheet(); }

  // For list arguments (kind l), last argument first: each range cell of a
  // numeric kind gives its value (a formula whose value is ERR makes the
  // walk fail: false), labels, string formulas and blanks are skipped; any
  // other argument gives its number. f(double) returns nothing.
  template <class F>
  bool ForEachListNumber(F&& f);

 private:
  friend class Evaluator;
  FunctionCall(Evaluator& e, uint8_t op, std::span<const FunctionArg> args)
      : evaluator_(e), opcode_(op), args_(args) {}

  Evaluator& evaluator_;
  uint8_t opcode_;
  std::span<const FunctionArg> args_;
  RangeRef user_range_;
  EvalValue result_ = EvalValue::Error();
};

template <class F>
bool FunctionCall::ForEachListNumber(F&& f) {
  for (int i = count() - 1; i >= 0; --i) {
    const FunctionArg& a = arg(i);
    if (!a.is_range) {
      f(a.number);
      continue;
    }
    bool ok = false;
    const std::vector<double>& numbers = evaluator_.RangeNumbers(a.range, ok);
    if (!ok) return false;
    for (double v : numbers) f(v);
  }
  return true;
}

}  // namespace planix
