// The per-opcode tables: the class of each opcode 0..255, the name written
// after "@" and the function descriptor. Built-in opcodes are fixed; add-in
// functions (loaded at start) take the opcodes from 141 on, so one table
// object belongs to one running program and is passed by reference.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "formula/function_descriptor.h"
#include "formula/opcode.h"

namespace planix {

struct OpcodeEntry {
  OpClass op_class = OpClass::kFunction1;
  // Functions: the name after "@"; empty for operators, operands and the
  // opcodes that do nothing (7, 27..30, 42, 110, 114, unassigned ones).
  std::string_view name;
  // Operators: their text ("+", "#AND#"); empty otherwise.
  std::string_view symbol;
  // Short name for the disassembler.
  std::string_view mnemonic;
  const FunctionDescriptor* function = nullptr;
};

class OpcodeTable {
 public:
  static constexpr int kMaxNameLength = 12;

  OpcodeTable();

  const OpcodeEntry& entry(uint8_t op) const { return entries_[op]; }
  OpClass ClassOf(uint8_t op) const { return entries_[op].op_class; }
  const FunctionDescriptor* FunctionOf(uint8_t op) const { return entries_[op].function; }
  // The highest opcode in use (140 until add-ins are loaded). Opcodes above
  // it, other than 255, are written "UKW".
  int highest_in_use() const { return highest_; }
  bool IsKnown(uint8_t op) const { return op <= highest_ || op == opcode::kUserCall; }

  // The opcode of an upper-case function name among opcodes 8..highest in
  // use, or -1.
  int FindFunction(std::string_view name) const;

  // Enters an add-in function at the next free opcode and returns it, or -1
  // when no opcode is left (254 is the last) or the descriptor is unusable
  // (empty or long name, name in use, fixed count above 4).
  int AddFunction(std::string_view name, int min_args, int max_args, std::string_view arg_kinds,
                  FunctionBody body);

 private:
  void Enter(const FunctionDescriptor& d);

  std::array<OpcodeEntry, 256> entries_{};
  int highest_ = opcode::kLastBuiltin;
  std::deque<FunctionDescriptor> add_ins_;
  std::deque<std::string> add_in_names_;  // names and argument kinds of add-ins
};

}  // namespace planix
