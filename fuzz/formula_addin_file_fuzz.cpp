// The add-in function file reader on untrusted bytes: every entry it keeps
// has a usable name and count, and entering them never passes opcode 254.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formula/addin_function_file.h"
#include "formula/opcode_table.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  planix::AddInFunctionFile file =
      planix::ReadAddInFunctionFile(std::span<const uint8_t>(data, size));
  for (const planix::AddInFunctionEntry& e : file.entries) {
    Check(!e.name.empty() && e.name.size() <= planix::OpcodeTable::kMaxNameLength);
    Check(e.arguments >= 1 && e.arguments <= 4);
  }
  planix::OpcodeTable table;
  int entered = planix::EnterAddInFunctions(file, table);
  Check(entered >= 0 && entered <= static_cast<int>(file.entries.size()));
  Check(table.highest_in_use() <= 254);
  return 0;
}
