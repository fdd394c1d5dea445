/*
 * Indexes the rectangles that formulas refer to, so that those containing a cell can be found.
 * Each entry is linked twice: into a chain of its formula, and into a group for its column span,
 * where a level set by its rows holds it. Add and RemoveFormula keep both links in step and charge
 * or refund heap for each entry. Changing a level only marks it dirty; Sort rebuilds its ordered
 * lists.
 */
#include "formula/range_index.h"

#include <algorithm>
#include <bit>

namespace planix {

// The level L is the smallest for which both rows lie in the same aligned block of 2^L rows. Rows
// 4..7 differ in bits 0 and 1, giving level 2 and block 1; a single row gives 0; rows 7..8 differ
// in four bits, giving 4.
int RangeIndex::LevelOf(const RangeRef& r) {
  return std::bit_width(static_cast<unsigned>(r.first_row ^ r.last_row));
}

uint32_t RangeIndex::NewEntry() {
  if (!free_.empty()) {
    uint32_t id = free_.back();
    free_.pop_back();
    return id;
  }
  // Growth may move the entries, so a reference to one must be taken after this call, as Add does.
  entries_.emplace_back();
  return static_cast<uint32_t>(entries_.size() - 1);
}

void RangeIndex::FreeEntry(uint32_t id) {
  // Blanking sets formula to 0, by which Clear knows that this entry has been refunded already.
  entries_[id] = Entry{};
  free_.push_back(id);
  --live_;
  memory_.RefundHeap(kEntryBytes);
}

bool RangeIndex::Add(NodeHandle formula, NodeHandle first_corner, NodeHandle second_corner,
                     RangeRef rect) {
  auto head = heads_.find(formula);
  if (head != heads_.end()) {
    for (uint32_t id = head->second; id != 0; id = entries_[id].next_of_formula) {
      const Entry& e = entries_[id];
      // The same pair of corners is held once per formula; adding it again succeeds without a
      // charge.
      if (e.first_corner == first_corner && e.second_corner == second_corner) return true;
    }
  }
  // Both memory checks come before any change, so a failed Add leaves the index as it was.
  if (memory_.HeapFree() <= MemoryManager::kHeapReserve) {
    errors_.OutOfMemory();
    return false;
  }
  if (!memory_.ChargeHeap(kEntryBytes)) return false;
  const uint32_t id = NewEntry();
  Entry& e = entries_[id];
  e.formula = formula;
  e.first_corner = first_corner;
  e.second_corner = second_corner;
  e.rect = rect;
  if (head != heads_.end()) {
    e.next_of_formula = head->second;
    head->second = id;
  } else {
    heads_.emplace(formula, id);
  }
  ++live_;
  Place(id);
  return true;
}

void RangeIndex::RemoveFormula(NodeHandle formula) {
  auto head = heads_.find(formula);
  if (head == heads_.end()) return;
  for (uint32_t id = head->second; id != 0;) {
    // Read before FreeEntry blanks the link.
    const uint32_t next = entries_[id].next_of_formula;
    Unplace(id);
    FreeEntry(id);
    id = next;
  }
  heads_.erase(head);
}

void RangeIndex::Place(uint32_t id) {
  Entry& e = entries_[id];
  // Columns 2..5 give the key 0x205.
  const uint32_t span = static_cast<uint32_t>(e.rect.first_column) << 8 |
                        static_cast<uint32_t>(e.rect.last_column);
  // The new index is used only if the span has no group yet. Groups stay when they become empty,
  // until Clear, so the indices held in entries and column_groups_ remain valid.
  auto [it, added] = group_of_span_.try_emplace(span, static_cast<uint32_t>(groups_.size()));
  if (added) {
    groups_.emplace_back();
    groups_.back().first_column = e.rect.first_column;
    groups_.back().last_column = e.rect.last_column;
    for (int c = e.rect.first_column; c <= e.rect.last_column; ++c)
      column_groups_[c].push_back(it->second);
  }
  Group& group = groups_[it->second];
  e.group = it->second;
  e.level = static_cast<uint8_t>(LevelOf(e.rect));
  Level& level = group.levels[e.level];
  e.slot = static_cast<uint32_t>(level.members.size());
  level.members.push_back(id);
  level.dirty = true;
  group.level_mask = static_cast<uint16_t>(group.level_mask | (1u << e.level));
  ++group.count;
}

void RangeIndex::Unplace(uint32_t id) {
  const Entry& e = entries_[id];
  Group& group = groups_[e.group];
  Level& level = group.levels[e.level];
  const uint32_t last = level.members.back();
  // The last member fills the gap, and its slot must follow. Removing 7 from {7, 9, 4} leaves {4,
  // 9}, with 4 now in slot 0.
  level.members[e.slot] = last;
  entries_[last].slot = e.slot;
  level.members.pop_back();
  level.dirty = true;
  if (level.members.empty()) {
    group.level_mask = static_cast<uint16_t>(group.level_mask & ~(1u << e.level));
    // Drops the sorted lists as well, which would otherwise still hold the removed id.
    level = Level{};
  }
  --group.count;
}

// Each key packs the block into the top 16 bits, a row into the next 16 and the id into the low
// 32, so plain integer order sorts by block, then row. Above level 0 a range crosses the middle of
// its block: 5..6 crosses that of 4..7. A row in the lower half therefore needs testing against
// first_row alone, one in the upper half against last_row alone.
void RangeIndex::Sort(Level& level, int L) {
  level.by_first.clear();
  level.by_last.clear();
  level.by_first.reserve(level.members.size());
  level.by_last.reserve(level.members.size());
  for (uint32_t id : level.members) {
    const RangeRef& r = entries_[id].rect;
    const uint64_t block = static_cast<uint64_t>(r.first_row >> L);
    level.by_first.push_back((block << 16 | static_cast<uint64_t>(r.first_row)) << 32 | id);
    // The row is counted from the sheet's end, so within a block the ranges reaching furthest down
    // come first.
    level.by_last.push_back(
        (block << 16 | static_cast<uint64_t>(kRowCount - 1 - r.last_row)) << 32 | id);
  }
  std::sort(level.by_first.begin(), level.by_first.end());
  std::sort(level.by_last.begin(), level.by_last.end());
  level.dirty = false;
}

bool RangeIndex::AnyContaining(CellRef cell) {
  bool any = false;
  ForEachContaining(cell, [&any](const Entry&) { any = true; });
  return any;
}

void RangeIndex::Clear() {
  for (size_t id = 1; id < entries_.size(); ++id) {
    if (entries_[id].formula != 0) memory_.RefundHeap(kEntryBytes);
  }
  // Entry 0 stays as a placeholder, since id 0 marks the end of a chain.
  entries_.assign(1, Entry{});
  free_.clear();
  live_ = 0;
  heads_.clear();
  groups_.clear();
  group_of_span_.clear();
  for (auto& c : column_groups_) c.clear();
}

// Returns a text for the first inconsistency found, or an empty string. Entries are counted once
// through the groups and once through the formula chains, and both totals must equal live_.
std::string RangeIndex::Check() const {
  size_t placed = 0;
  for (uint32_t g = 0; g < groups_.size(); ++g) {
    const Group& group = groups_[g];
    uint32_t count = 0;
    for (int L = 0; L < kLevels; ++L) {
      const Level& level = group.levels[L];
      if (((group.level_mask >> L) & 1) != (level.members.empty() ? 0 : 1))
        return "range group " + std::to_string(g) + " has a wrong level mask";
      for (uint32_t slot = 0; slot < level.members.size(); ++slot) {
        const uint32_t id = level.members[slot];
        const Entry& e = entries_[id];
        if (e.formula == 0 || e.group != g || e.level != L || e.slot != slot)
          return "range entry " + std::to_string(id) + " is misplaced";
        if (e.rect.first_column != group.first_column || e.rect.last_column != group.last_column ||
            LevelOf(e.rect) != L || e.rect.first_row > e.rect.last_row)
          return "range entry " + std::to_string(id) + " is in the wrong group or level";
        ++count;
      }
    }
    if (count != group.count) return "range group " + std::to_string(g) + " miscounts";
    placed += count;
  }
  if (placed != live_) return "range entries placed " + std::to_string(placed) + " of " +
                              std::to_string(live_);
  size_t chained = 0;
  for (const auto& [formula, head] : heads_) {
    for (uint32_t id = head; id != 0; id = entries_[id].next_of_formula) {
      if (entries_[id].formula != formula) return "range chain of a formula is broken";
      ++chained;
    }
  }
  if (chained != live_) return "range chains hold " + std::to_string(chained) + " entries";
  return "";
}

}  // namespace planix
