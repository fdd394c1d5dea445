// The add-in function file, PLANIX.FUN: extra @functions that get the
// opcodes after the built-in ones (141 upward) in file order. Each entry,
// integers 16-bit little-endian:
//   code size        2   0 ends the file
//   name length      1   n, 1..12
//   name             n   upper case, without "@"
//   argument count   1   1..4
//   library base     2
//   fix-up count     2   m
//   fix-ups          2m
//   code             code size
// The code is 16-bit machine code for another run-time: it is skipped, never
// kept or run. The functions parse, render and round-trip through files;
// every call of one evaluates to ERR.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace planix {

class OpcodeTable;

inline constexpr std::string_view kAddInFunctionFileName = "PLANIX.FUN";

struct AddInFunctionEntry {
  std::string name;
  int arguments = 0;
};

struct AddInFunctionFile {
  std::vector<AddInFunctionEntry> entries;
  // A truncated entry, a name that is empty, too long or not a function
  // name, or an argument count outside 1..4: reading stopped there (the
  // entries before it stand).
  bool read_error = false;
};

AddInFunctionFile ReadAddInFunctionFile(std::span<const uint8_t> bytes);

// Enters the entries at the next free opcodes, in order; an entry whose name
// is in use is skipped, and entering stops when opcode 254 is taken.
// Returns the number entered.
int EnterAddInFunctions(const AddInFunctionFile& file, OpcodeTable& table);

}  // namespace planix
