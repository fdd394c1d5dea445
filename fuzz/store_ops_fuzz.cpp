// Random sequences of stores, erases, frees, links, iterations and injected
// allocation failures on a small pool: the store stays consistent throughout.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/cell_store.h"

namespace {

// CheckStore describes the first inconsistency as text and gives an empty string when there is
// none. The abort after printing is what makes the fuzzer keep the input as a crash.
void Require(planix::CellStore& store) {
  std::string fault = store.CheckStore();
  if (!fault.empty()) {
    std::fprintf(stderr, "store check: %s\n", fault.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace planix;
  if (size < 1) return 0;
  ErrorState errors;
  PoolOptions options;
  // One byte sets up the whole pool. For 0x93 that is 147 % 4 + 1 = 4 pages, expanded memory
  // refused through bit 7, and a heap budget of 40000 + 16 * 1000 = 56000.
  options.ems_pages = 1 + data[0] % 4;
  options.refuse_ems = (data[0] & 0x80) != 0;
  options.heap_budget = 40000 + (data[0] & 0x70) * 1000;
  MemoryManager memory(errors, options);
  CellStore store(memory, errors);
  size_t pos = 1;
  // Reads past the end give 0, so an operation whose arguments are cut off still runs to its end.
  auto next = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
  int steps = 0;
  while (pos < size && steps++ < 2000) {
    errors.Clear();
    uint8_t op = next();
    // Braces evaluate left to right, so the column byte is always read before the row byte. A row
    // byte of 255 gives 9435 % 8192 = 1243.
    CellRef cell{static_cast<int16_t>(next() % 40), static_cast<int16_t>(next() * 37 % 8192)};
    if (next() == 0xFF) cell.column = static_cast<int16_t>(300);  // off the sheet now and then
    switch (op % 12) {
      case 0:
        store.StoreNumber(cell, static_cast<double>(next()) * 300.5 - 20000);
        break;
      case 1:
        store.StoreLabel(cell, std::string(next(), static_cast<char>(next())));
        break;
      case 2: {
        // n runs from 2 to 239. The block holds n + 1 bytes: the count of those that follow,
        // zeros, and a closing 3.
        int n = 2 + next() % 238;
        std::vector<uint8_t> code(n + 1, 0);
        code[0] = static_cast<uint8_t>(n);
        code[n] = 3;
        StoreResult r = store.StoreFormula(cell, code, {.value = next() * 1.5});
        // The deciding byte is read only when the store succeeded, so a failed allocation shifts
        // the meaning of the bytes after it.
        if (r.ok() && (next() & 1)) store.SetFormulaString(r.record, std::string(next(), 'z'));
        break;
      }
      case 3:
        store.EraseCell(cell);
        break;
      case 4:
        store.FreeCell(cell);
        break;
      case 5:
        store.GetOrCreateCell(cell, (next() & 1) ? 0xFF : 0x7F);
        break;
      case 6: {
        BlockHandle rec = store.FindCell(cell);
        NodeHandle dependent = store.FindNode(CellRef{static_cast<int16_t>(next() % 40), cell.row});
        if (rec != 0 && dependent != 0) {
          if (store.DependentsWord(rec) == 0) {
            store.SetDependents(rec, dependent, true);
          } else if (!store.HasSingleDependent(rec)) {
            uint32_t id = store.NewLink(dependent, store.DependentsWord(rec));
            // An id of 0 means no link was made, and the dependents word then stays as it was.
            if (id != 0) store.SetDependents(rec, id, false);
          }
        }
        break;
      }
      case 7: {
        NodeHandle n = store.FindNode(cell);
        if (n != 0) store.DeleteRecord(n);
        break;
      }
      case 8: {
        int visited = 0;
        store.ForEachInRange(RangeRef::Of(cell, CellRef{static_cast<int16_t>(next()),
                                                        static_cast<int16_t>(next() * 40)}),
                             [&](CellRef at, NodeHandle node) {
                               if (store.NodeColumn(node) != at.column) std::abort();
                               return ++visited < 500;
                             });
        break;
      }
      case 9:
        memory.FailAllocationsAfter(next() % 8);
        break;
      case 10:
        memory.FailAllocationsAfter(-1);
        store.set_hints_enabled(next() & 1);
        break;
      case 11:
        // Clearing needs a zero byte here, so that most sequences can fill the pool.
        if (next() == 0) store.Clear();
        break;
    }
    // The loop condition has already counted this step, so the first check comes after the
    // sixteenth.
    if (steps % 16 == 0) Require(store);
  }
  Require(store);
  return 0;
}
