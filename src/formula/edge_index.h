// An open-addressing hash table from (cell node, formula node) to the id of
// the DependentLink that records the edge, so the dependency lists can find,
// and unlink, one edge in O(1) however long a cell's list is.
#pragma once

#include <cstdint>
#include <vector>

#include "store/memory_manager.h"

namespace planix {

class EdgeIndex {
 public:
  // 0 when the edge is not indexed.
  uint32_t Find(NodeHandle cell, NodeHandle formula) const;
  void Insert(NodeHandle cell, NodeHandle formula, uint32_t link);
  void Erase(NodeHandle cell, NodeHandle formula);
  void Clear();
  // Room for `count` edges in all without growing.
  void Reserve(size_t count);
  size_t size() const { return size_; }

 private:
  struct Entry {
    uint64_t key = 0;  // cell << 32 | formula; 0 = empty (no node handle is 0)
    uint32_t link = 0;
  };
  static uint64_t Key(NodeHandle cell, NodeHandle formula) {
    return (static_cast<uint64_t>(cell) << 32) | formula;
  }
  size_t Slot(uint64_t key) const {
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (entries_.size() - 1);
  }
  void Grow();

  std::vector<Entry> entries_;
  size_t size_ = 0;
};

}  // namespace planix
