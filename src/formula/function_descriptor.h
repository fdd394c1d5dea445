// The @function descriptor table: one descriptor per function, read by the
// compiler (name, argument count), the renderer (name) and the evaluator
// (argument kinds, body). Each group of functions keeps its descriptors and
// bodies in a file of its own (functions_<group>.cpp) and returns them from a
// function declared here; opcode_table.cpp gathers the groups.
//
// Argument kinds, one letter per argument in written order; for a variable
// count the last letter repeats. The evaluator prepares every argument by its
// kind before the body runs:
//   n  number: the value as a number (a string counts as 0)
//   i  small integer: the number rounded to the nearest integer when its
//      magnitude is below 32767, otherwise 1
//   s  text: a string as it is, a number in General form
//   v  value: a number or a string as it stands
//   e  value with its error: passed on even when it is ERR; the body decides
//   r  range: a range or a single cell reference, read back from the code
//      with its corners ordered; any other operand makes the call ERR
//   l  list item: a range operand stands for its cells (the body reads them),
//      any other operand for its value as a number
// An ERR argument of kind n, i, s, v, or of kind l that is no range, makes
// the result ERR before the body runs. The value pushed for a range operand
// (its corner cell) is not looked at for r and l.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace planix {

class FunctionCall;
using FunctionBody = void (*)(FunctionCall& call);

struct FunctionDescriptor {
  std::string_view name;  // written after "@": upper case, at most 12 characters
  uint8_t opcode = 0;
  // min == max: a fixed count of at most 4 (class 10 + count); otherwise a
  // variable count (class 15, the code holds the count byte).
  uint8_t min_args = 0;
  uint8_t max_args = 0;
  std::string_view arg_kinds;
  FunctionBody body = nullptr;  // null: not written yet, every call gives ERR

  constexpr bool variable() const { return min_args != max_args; }
  // The kind letter of argument i (0 = first written).
  constexpr char KindOf(int i) const {
    if (arg_kinds.empty()) return 'v';
    return i < static_cast<int>(arg_kinds.size()) ? arg_kinds[i] : arg_kinds.back();
  }
};

// Groups of built-in functions, one file each.
std::span<const FunctionDescriptor> CoreFunctions();  // functions_core.cpp
// Names, counts and kinds of the functions no group has taken yet: entered
// after the groups, for the opcodes still free.
std::span<const FunctionDescriptor> PendingFunctions();    // functions_pending.cpp
std::span<const FunctionDescriptor> MathFunctions();       // functions_math.cpp
std::span<const FunctionDescriptor> InfoFunctions();       // functions_info.cpp
std::span<const FunctionDescriptor> FinancialFunctions();  // functions_financial.cpp
std::span<const FunctionDescriptor> AggregateFunctions();  // functions_aggregate.cpp
std::span<const FunctionDescriptor> DatabaseFunctions();   // functions_database.cpp
std::span<const FunctionDescriptor> LookupFunctions();     // functions_lookup.cpp
std::span<const FunctionDescriptor> ReferenceFunctions();  // functions_reference.cpp
std::span<const FunctionDescriptor> StringFunctions();     // functions_string.cpp
std::span<const FunctionDescriptor> DateTimeFunctions();   // functions_datetime.cpp
// The body of opcode 255, a range name called as a function (functions_reference.cpp).
void UserFunctionCall(FunctionCall& call);

}  // namespace planix
