// The range references of formulas, each kept once: (formula, the two corner
// nodes named in its code, the rectangle they span now). A change to any cell
// finds the formulas whose ranges hold it by its position, so a range costs
// one entry however many cells it spans, and its empty cells need no
// placeholder.
//
// Layout: entries are grouped by their exact column span, and each group by
// row level: the level of rows r1..r2 is the bit width of r1 ^ r2, so a range
// of level L lies inside one aligned block of 2^L rows (block r1 >> L) and
// straddles its centre (L = 0: a single row). A stab at row r looks, on each
// level, only at the block r >> L: above the centre an entry holds r when its
// first row is <= r, below it when its last row is >= r. Each level keeps its
// entries sorted both ways (by block, first row) and (by block, last row
// descending), rebuilt lazily after a change, so a stab costs a few binary
// searches per level plus the entries it reports.
//
// Every entry is charged kEntryBytes of the conventional heap, refused while
// 8000 or fewer bytes are free (like a dependents link). Rectangles are the
// corners' positions when the entry was made or last relocated: after cells
// move, Relocate() derives them again from the corner nodes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/cell_ref.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {

class RangeIndex {
 public:
  static constexpr uint32_t kEntryBytes = 16;
  static constexpr int kLevels = 14;  // rows 0..8191: r1 ^ r2 has at most 13 bits

  struct Entry {
    NodeHandle formula = 0;  // 0: a free entry
    NodeHandle first_corner = 0;
    NodeHandle second_corner = 0;
    RangeRef rect;                 // normalized
    uint32_t next_of_formula = 0;  // the formula's next entry, 0 ends
    uint32_t group = 0;
    uint32_t slot = 0;  // index in its level's members
    uint8_t level = 0;
  };

  RangeIndex(MemoryManager& memory, ErrorState& errors) : memory_(memory), errors_(errors) {}

  // Enters a range of a formula (rect normalized); a range the formula
  // already has with the same corners is not entered twice. False with the
  // error and out-of-memory flags when the heap cannot take the entry.
  bool Add(NodeHandle formula, NodeHandle first_corner, NodeHandle second_corner, RangeRef rect);
  // Takes out every range of a formula.
  void RemoveFormula(NodeHandle formula);
  bool HasFormula(NodeHandle formula) const { return heads_.count(formula) != 0; }

  // f(const Entry&) for each entry whose rectangle holds the cell; a formula
  // with two such ranges is reported twice.
  template <class F>
  void ForEachContaining(CellRef cell, F&& f);
  bool AnyContaining(CellRef cell);
  // f(const Entry&) for each entry whose rectangle meets `area` (normalized).
  template <class F>
  void ForEachIntersecting(RangeRef area, F&& f) const;
  // f(const Entry&) for each entry of a formula.
  template <class F>
  void ForEachOfFormula(NodeHandle formula, F&& f) const;

  // After cells moved: each entry's rectangle is derived again from its
  // corners, position(node) giving a corner's place (invalid when it has
  // none). changed(formula, old_rect, new_rect) for every entry that
  // changed; an entry whose corner has no place is taken out (new_rect
  // unset).
  template <class Position, class Changed>
  void Relocate(Position&& position, Changed&& changed);

  void Clear();
  size_t size() const { return live_; }
  // The groups and levels against the entries: "" or the first fault.
  std::string Check() const;

 private:
  struct Level {
    std::vector<uint32_t> members;   // entry ids, in no order
    std::vector<uint64_t> by_first;  // (block << 16 | r1) << 32 | id
    std::vector<uint64_t> by_last;   // (block << 16 | 8191 - r2) << 32 | id
    bool dirty = false;
  };
  struct Group {
    int first_column = 0;
    int last_column = 0;
    uint32_t count = 0;
    uint16_t level_mask = 0;  // bit L: level L has members
    std::array<Level, kLevels> levels;
  };

  static int LevelOf(const RangeRef& r);
  void Place(uint32_t id);    // into its group and level by its rect
  void Unplace(uint32_t id);  // out of them
  void Sort(Level& level, int L);
  uint32_t NewEntry();
  void FreeEntry(uint32_t id);

  MemoryManager& memory_;
  ErrorState& errors_;
  std::vector<Entry> entries_{1};  // id 0 is never used
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  std::unordered_map<NodeHandle, uint32_t> heads_;  // formula -> first entry
  std::vector<Group> groups_;
  std::unordered_map<uint32_t, uint32_t> group_of_span_;  // first << 8 | last -> group
  std::array<std::vector<uint32_t>, kColumnCount> column_groups_;
};

template <class F>
void RangeIndex::ForEachContaining(CellRef cell, F&& f) {
  if (live_ == 0 || !cell.IsValid()) return;
  const int r = cell.row;
  for (uint32_t g : column_groups_[cell.column]) {
    Group& group = groups_[g];
    if (group.count == 0) continue;
    for (uint32_t mask = group.level_mask; mask != 0; mask &= mask - 1) {
      const int L = __builtin_ctz(mask);
      Level& level = group.levels[L];
      if (level.dirty) Sort(level, L);
      const uint64_t block = static_cast<uint64_t>(r >> L);
      // Every entry of the block holds rows centre - 1 and centre: before the
      // centre (and on level 0) the first rows decide, from it on the last.
      const bool from_centre = L > 0 && r >= static_cast<int>((block << L) + (1u << (L - 1)));
      const std::vector<uint64_t>& keys = from_centre ? level.by_last : level.by_first;
      const uint64_t limit = from_centre ? static_cast<uint64_t>(kRowCount - 1 - r) : r;
      auto it = std::lower_bound(keys.begin(), keys.end(), block << 48);
      for (; it != keys.end(); ++it) {
        const uint64_t key = *it >> 32;
        if ((key >> 16) != block || (key & 0xFFFF) > limit) break;
        f(static_cast<const Entry&>(entries_[static_cast<uint32_t>(*it)]));
      }
    }
  }
}

template <class F>
void RangeIndex::ForEachIntersecting(RangeRef area, F&& f) const {
  if (live_ == 0) return;
  for (const Group& group : groups_) {
    if (group.count == 0 || group.last_column < area.first_column ||
        group.first_column > area.last_column) {
      continue;
    }
    for (const Level& level : group.levels) {
      for (uint32_t id : level.members) {
        const Entry& e = entries_[id];
        if (e.rect.last_row >= area.first_row && e.rect.first_row <= area.last_row) f(e);
      }
    }
  }
}

template <class F>
void RangeIndex::ForEachOfFormula(NodeHandle formula, F&& f) const {
  auto it = heads_.find(formula);
  if (it == heads_.end()) return;
  for (uint32_t id = it->second; id != 0; id = entries_[id].next_of_formula) f(entries_[id]);
}

template <class Position, class Changed>
void RangeIndex::Relocate(Position&& position, Changed&& changed) {
  std::vector<NodeHandle> dropped;
  for (uint32_t id = 1; id < entries_.size(); ++id) {
    Entry& e = entries_[id];
    if (e.formula == 0) continue;
    const CellRef a = position(e.first_corner);
    const CellRef b = position(e.second_corner);
    const RangeRef old = e.rect;
    if (!a.IsValid() || !b.IsValid()) {
      dropped.push_back(e.formula);
      changed(e.formula, old, RangeRef::None());
      continue;
    }
    const RangeRef now = RangeRef::Of(a, b).Normalized();
    if (now == old) continue;
    Unplace(id);
    entries_[id].rect = now;
    Place(id);
    changed(entries_[id].formula, old, now);
  }
  // A formula that lost a range loses them all: its code is entered again
  // by whoever invalidated the corner.
  for (NodeHandle f : dropped) RemoveFormula(f);
}

}  // namespace planix
