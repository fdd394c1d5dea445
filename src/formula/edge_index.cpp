/*
 * Keeps the edges in one vector whose length is zero or a power of two, so a mask wraps an index.
 * Insert grows the table before it would be more than half full, and the empty entries this leaves
 * are what ends the probe loops. Grow and Reserve insert each old entry again, because its slot
 * depends on the table's length.
 */
#include "formula/edge_index.h"

namespace planix {

uint32_t EdgeIndex::Find(NodeHandle cell, NodeHandle formula) const {
  if (entries_.empty()) return 0;
  uint64_t key = Key(cell, formula);
  for (size_t i = Slot(key);; i = (i + 1) & (entries_.size() - 1)) {
    const Entry& e = entries_[i];
    if (e.key == key) return e.link;
    if (e.key == 0) return 0;
  }
}

void EdgeIndex::Insert(NodeHandle cell, NodeHandle formula, uint32_t link) {
  // With 1024 entries, going from 512 to 513 edges doubles the table first, as 513 * 2 = 1026.
  if ((size_ + 1) * 2 > entries_.size()) Grow();
  uint64_t key = Key(cell, formula);
  for (size_t i = Slot(key);; i = (i + 1) & (entries_.size() - 1)) {
    Entry& e = entries_[i];
    if (e.key == key) {
      e.link = link;
      return;
    }
    if (e.key == 0) {
      e = Entry{key, link};
      ++size_;
      return;
    }
  }
}

// Linear probing with backward-shift deletion: no tombstones, so lookups
// stay short however many edges come and go.
void EdgeIndex::Erase(NodeHandle cell, NodeHandle formula) {
  if (entries_.empty()) return;
  const size_t mask = entries_.size() - 1;
  uint64_t key = Key(cell, formula);
  size_t i = Slot(key);
  for (;; i = (i + 1) & mask) {
    if (entries_[i].key == 0) return;
    if (entries_[i].key == key) break;
  }
  for (size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
    if (entries_[j].key == 0) break;
    size_t home = Slot(entries_[j].key);
    // Entry j may move into the hole at i when its home does not lie in (i, j].
    bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
    // With the hole at 5 and an entry at 7, home 6 must stay, since its search starts after the
    // hole; home 4 moves, and 7 becomes the hole. The second form is for a scan that has wrapped.
    if (movable) {
      entries_[i] = entries_[j];
      i = j;
    }
  }
  entries_[i] = Entry{};
  --size_;
}

void EdgeIndex::Clear() {
  entries_.clear();
  size_ = 0;
}

void EdgeIndex::Reserve(size_t count) {
  size_t want = 1024;
  while (want < count * 2) want *= 2;
  if (want <= entries_.size()) return;
  std::vector<Entry> old = std::move(entries_);
  entries_.assign(want, Entry{});
  size_ = 0;
  for (const Entry& e : old) {
    if (e.key != 0)
      Insert(static_cast<NodeHandle>(e.key >> 32), static_cast<NodeHandle>(e.key), e.link);
  }
}

void EdgeIndex::Grow() {
  std::vector<Entry> old = std::move(entries_);
  entries_.assign(old.empty() ? 1024 : old.size() * 2, Entry{});
  size_ = 0;
  // Insert cannot grow again here: the old edges fill at most a quarter of the doubled table.
  for (const Entry& e : old) {
    if (e.key != 0)
      Insert(static_cast<NodeHandle>(e.key >> 32), static_cast<NodeHandle>(e.key), e.link);
  }
}

}  // namespace planix
