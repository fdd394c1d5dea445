/*
 * Builds the table that describes each opcode in layers: a do-nothing default, then operands and
 * operators, then the function groups, then pending functions for opcodes still free. Built-in and
 * add-in functions both pass through Enter, which links the entry to its descriptor and derives
 * the operand class from the argument counts. Entries keep pointers and string views, not copies,
 * so descriptors and their names must live as long as the table.
 */
#include "formula/opcode_table.h"

#include <cstdlib>

namespace planix {
namespace {

struct Operand {
  uint8_t op;
  OpClass op_class;
  std::string_view symbol;
  std::string_view mnemonic;
};

// Opcodes 0..30 (ORDER OP).
constexpr Operand kOperands[] = {
    {opcode::kNumber, OpClass::kNumber, "", "num"},
    {opcode::kCell, OpClass::kCell, "", "cell"},
    {opcode::kRange, OpClass::kRange, "", "range"},
    {opcode::kEnd, OpClass::kEnd, "", "end"},
    {opcode::kParens, OpClass::kParens, "", "paren"},
    {opcode::kInteger, OpClass::kInteger, "", "int"},
    {opcode::kString, OpClass::kString, "", "str"},
    {opcode::kNop7, OpClass::kFunction1, "", "nop7"},
    {opcode::kNegate, OpClass::kPrefix, "-", "neg"},
    {opcode::kAdd, OpClass::kInfix, "+", "add"},
    {opcode::kSubtract, OpClass::kInfix, "-", "sub"},
    {opcode::kMultiply, OpClass::kInfix, "*", "mul"},
    {opcode::kDivide, OpClass::kInfix, "/", "div"},
    {opcode::kPower, OpClass::kInfix, "^", "pow"},
    {opcode::kEqual, OpClass::kInfix, "=", "eq"},
    {opcode::kNotEqual, OpClass::kInfix, "<>", "ne"},
    {opcode::kLessEqual, OpClass::kInfix, "<=", "le"},
    {opcode::kGreaterEqual, OpClass::kInfix, ">=", "ge"},
    {opcode::kLess, OpClass::kInfix, "<", "lt"},
    {opcode::kGreater, OpClass::kInfix, ">", "gt"},
    {opcode::kAnd, OpClass::kInfix, "#AND#", "and"},
    {opcode::kOr, OpClass::kInfix, "#OR#", "or"},
    {opcode::kNot, OpClass::kFunction1, "", "not"},
    {opcode::kPlus, OpClass::kPrefix, "+", "plus"},
    {opcode::kConcat, OpClass::kInfix, "&", "cat"},
    {opcode::kPercent, OpClass::kPostfix, "%", "pct"},
    {opcode::kFactorial, OpClass::kPostfix, "!", "fact"},
    {27, OpClass::kFunction1, "", "nop27"},
    {28, OpClass::kFunction1, "", "nop28"},
    {29, OpClass::kFunction1, "", "nop29"},
    {30, OpClass::kFunction1, "", "nop30"},
};

using Group = std::span<const FunctionDescriptor> (*)();
// Every group of built-in functions. A new group file adds its line here.
constexpr Group kGroups[] = {
    CoreFunctions,     MathFunctions,   InfoFunctions,      FinancialFunctions, AggregateFunctions,
    DatabaseFunctions, LookupFunctions, ReferenceFunctions, StringFunctions,    DateTimeFunctions,
};

}  // namespace

OpcodeTable::OpcodeTable() {
  // Fills all 256 entries first, so an opcode that nothing below claims acts as a one-argument
  // function without a name.
  for (auto& e : entries_) e = OpcodeEntry{OpClass::kFunction1, "", "", "nop", nullptr};
  for (const Operand& o : kOperands) {
    entries_[o.op] = OpcodeEntry{o.op_class, "", o.symbol, o.mnemonic, nullptr};
  }
  entries_[opcode::kUserCall] = OpcodeEntry{OpClass::kUserCall, "", "", "usercall", nullptr};
  for (Group group : kGroups) {
    for (const FunctionDescriptor& d : group()) Enter(d);
  }
  // Functions still without a body fill the opcodes no group has taken.
  for (const FunctionDescriptor& d : PendingFunctions()) {
    // This test needs the groups to be entered already. A pending function whose opcode is taken
    // is skipped, whereas a second group descriptor for the same opcode would abort in Enter.
    if (entries_[d.opcode].function == nullptr) Enter(d);
  }
}

void OpcodeTable::Enter(const FunctionDescriptor& d) {
  OpcodeEntry& e = entries_[d.opcode];
  // Two descriptors for one opcode, or a descriptor the code layout cannot
  // express, is a programming error in a group file.
  bool fixed_ok = !d.variable() && d.min_args <= 4;
  // A variable count is stored in a byte of 1..255, so no variable function may accept zero
  // arguments; fixed counts stop at 4 because the classes end at kFunction4.
  bool variable_ok = d.variable() && d.min_args >= 1;
  // kNot is the lowest opcode a descriptor may have, as it is written like a function although it
  // lies among the operators.
  if (e.function != nullptr || d.name.empty() || d.name.size() > kMaxNameLength ||
      (!fixed_ok && !variable_ok) || d.opcode < opcode::kNot || d.opcode == opcode::kUserCall) {
    std::abort();
  }
  e.function = &d;
  e.name = d.name;
  // kNot keeps the mnemonic "not" that kOperands gave it.
  if (d.opcode != opcode::kNot) e.mnemonic = d.name;
  e.op_class = d.variable() ? OpClass::kFunctionVar : FunctionClassFor(d.min_args);
}

int OpcodeTable::FindFunction(std::string_view name) const {
  // Operators and unassigned opcodes have empty names, so an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int op = opcode::kNegate; op <= highest_; ++op) {
    if (entries_[op].name == name) return op;
  }
  return -1;
}

int OpcodeTable::AddFunction(std::string_view name, int min_args, int max_args,
                             std::string_view arg_kinds, FunctionBody body) {
  // Opcode 255 is the user call, so the table is full once 254 is taken.
  if (highest_ >= opcode::kUserCall - 1) return -1;
  if (name.empty() || name.size() > kMaxNameLength || FindFunction(name) >= 0) return -1;
  if (min_args < 0 || max_args > 255 || min_args > max_args) return -1;
  // Same limits as in Enter, but an unusable add-in is refused with -1 here instead of aborting
  // there. Counts 2..2 and 1..3 pass; 5..5 and 0..3 do not.
  if (min_args == max_args ? min_args > 4 : min_args < 1) return -1;
  // The descriptor holds views of these strings and the entry points to the descriptor. Growing a
  // deque at its end leaves existing elements in place, so earlier add-ins stay valid; a vector
  // would not do.
  const std::string& stored = add_in_names_.emplace_back(name);
  const std::string& kinds = add_in_names_.emplace_back(arg_kinds);
  FunctionDescriptor& d = add_ins_.emplace_back();
  d.name = stored;
  d.opcode = static_cast<uint8_t>(highest_ + 1);
  d.min_args = static_cast<uint8_t>(min_args);
  d.max_args = static_cast<uint8_t>(max_args);
  d.arg_kinds = kinds;
  d.body = body;
  Enter(d);
  // Raised last, which makes the function visible to FindFunction and IsKnown. The first add-in
  // gets 141.
  highest_ = d.opcode;
  return d.opcode;
}

}  // namespace planix
