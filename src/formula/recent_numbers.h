// The numbers a run of number-formula evaluations read and wrote, by node.
// Within one run nothing but the run's own results changes the store, so a
// cell read again (the column to the left, a column every formula of a row
// reads) costs a lookup instead of a record read. Forget() ends a run; the
// table keeps the last 256 cells by node slot, an error as NaN.
#pragma once

#include <array>
#include <cstdint>

#include "store/cell_record.h"
#include "store/memory_manager.h"

namespace planix {

class RecentNumbers {
 public:
  bool Find(NodeHandle node, double& value, CellKind& kind) const {
    const Entry& e = entries_[MemoryManager::NodeSlotIndex(node) % kEntries];
    if (e.node != node || e.run != run_) return false;
    value = e.value;
    kind = e.kind;
    return true;
  }
  void Put(NodeHandle node, double value, CellKind kind) {
    entries_[MemoryManager::NodeSlotIndex(node) % kEntries] = Entry{node, run_, value, kind};
  }
  void Forget() {
    if (++run_ == 0) {  // wrapped: no entry may look current
      entries_.fill(Entry{});
      run_ = 1;
    }
  }

 private:
  static constexpr size_t kEntries = 256;
  struct Entry {
    NodeHandle node = 0;
    uint32_t run = 0;
    double value = 0;
    CellKind kind = CellKind::kBlank;
  };
  std::array<Entry, kEntries> entries_{};
  uint32_t run_ = 1;
};

}  // namespace planix
