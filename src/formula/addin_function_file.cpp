/*
 * Walks the bytes of an add-in file entry by entry, keeping only names and argument counts, and
 * enters those into an opcode table. Reading and entering are separate steps, so entries read
 * before a damaged one can still be entered.
 */
#include "formula/addin_function_file.h"

#include "formula/opcode_table.h"

namespace planix {

namespace {

bool AddInNameChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

AddInFunctionFile ReadAddInFunctionFile(std::span<const uint8_t> bytes) {
  AddInFunctionFile file;
  size_t at = 0;
  // The subtraction cannot wrap because at never passes the end. word() checks nothing itself, so
  // have() must come first.
  auto have = [&](size_t n) { return bytes.size() - at >= n; };
  auto word = [&] {
    size_t w = static_cast<size_t>(bytes[at]) | static_cast<size_t>(bytes[at + 1]) << 8;
    at += 2;
    return w;
  };
  while (have(2)) {
    size_t code_size = word();
    if (code_size == 0) break;
    if (!have(1)) {
      file.read_error = true;
      break;
    }
    size_t name_length = bytes[at++];
    if (name_length == 0 || name_length > static_cast<size_t>(OpcodeTable::kMaxNameLength) ||
        !have(name_length + 1 + 2 + 2)) {
      file.read_error = true;
      break;
    }
    AddInFunctionEntry entry;
    bool name_ok = bytes[at] >= 'A' && bytes[at] <= 'Z';
    for (size_t i = 0; i < name_length; ++i) {
      name_ok = name_ok && AddInNameChar(bytes[at + i]);
      entry.name.push_back(static_cast<char>(bytes[at + i]));
    }
    at += name_length;
    entry.arguments = bytes[at++];
    word();  // library base: only the code needed it
    size_t fixups = word();
    // have(fixups * 2) is tested before the subtraction, which would otherwise wrap on a truncated
    // file. An entry is kept only when its code is wholly present.
    if (!name_ok || entry.arguments < 1 || entry.arguments > 4 || !have(fixups * 2) ||
        bytes.size() - at - fixups * 2 < code_size) {
      file.read_error = true;
      break;
    }
    at += fixups * 2 + code_size;
    file.entries.push_back(std::move(entry));
  }
  return file;
}

int EnterAddInFunctions(const AddInFunctionFile& file, OpcodeTable& table) {
  int entered = 0;
  for (const AddInFunctionEntry& entry : file.entries) {
    if (table.highest_in_use() >= 254) break;
    // The count serves as both minimum and maximum.
    if (table.AddFunction(entry.name, entry.arguments, entry.arguments, "n", nullptr) >= 0) {
      ++entered;
    }
  }
  return entered;
}

}  // namespace planix
