// Constants, flags and tests: @TRUE, @FALSE, @RAND, @ISNA, @ISERR, @ISNUM,
// @ISSTR, @MEMAVAIL and @X.
#include "formula/fn_environment.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"
#include "store/cell_store.h"

namespace planix {
namespace {

void True(FunctionCall& call) {
  call.SetNumber(1);
}
void False(FunctionCall& call) {
  call.SetNumber(0);
}

void Rand(FunctionCall& call) {
  call.SetNumber(call.evaluator().functions().NextRandom());
}

// Never ERR: an ERR argument is simply not -1.
void IsNa(FunctionCall& call) {
  const FunctionArg& a = call.arg(0);
  call.SetNumber(!a.error && !a.is_string() && a.number == -1 ? 1 : 0);
}

void IsErr(FunctionCall& call) {
  call.SetNumber(call.arg(0).error ? 1 : 0);
}

// These look at the cell the most recent cell reference read, not at the
// argument's value: @ISNUM(5) answers for whatever cell was read last. They
// are meant to be given one cell reference, which is then that cell.
void IsNum(FunctionCall& call) {
  std::optional<CellKind> k = call.evaluator().last_cell_kind();
  call.SetNumber(k && IsNumericKind(*k) ? 1 : 0);
}

void IsStr(FunctionCall& call) {
  std::optional<CellKind> k = call.evaluator().last_cell_kind();
  call.SetNumber(k && IsTextKind(*k) ? 1 : 0);
}

// 0: heap and pool together; 1: the heap; 2: the pool; any other n is
// answered unchanged.
void MemAvail(FunctionCall& call) {
  int n = static_cast<int>(call.number(0));
  CellStore* store = call.sheet().store();
  if (n < 0 || n > 2) return call.SetNumber(n);
  if (store == nullptr) return call.SetNumber(0);
  const MemoryManager& memory = store->memory();
  double free = n == 0 ? memory.TotalFree() : n == 1 ? memory.HeapFree() : memory.PoolFree();
  call.SetNumber(free);
}

void X(FunctionCall& call) {
  call.SetNumber(call.evaluator().functions().x_value());
}

constexpr FunctionDescriptor kInfo[] = {
    {"ISNA", 49, 1, 1, "e", IsNa},   {"ISERR", 50, 1, 1, "e", IsErr},
    {"FALSE", 51, 0, 0, "", False},  {"TRUE", 52, 0, 0, "", True},
    {"RAND", 53, 0, 0, "", Rand},    {"ISNUM", 68, 1, 1, "e", IsNum},
    {"ISSTR", 69, 1, 1, "e", IsStr}, {"MEMAVAIL", 139, 1, 1, "i", MemAvail},
    {"X", 138, 0, 0, "", X},
};

}  // namespace

std::span<const FunctionDescriptor> InfoFunctions() {
  return kInfo;
}

}  // namespace planix
