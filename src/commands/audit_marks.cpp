/*
 * Marks a cell and its dependents by setting spare bits in their kind bytes, which TraceMarkAt
 * reads back for the display. TraceMarks remembers the nodes it marked, and Clear goes through
 * that list to remove the bits. Mark starts with Clear, so one object holds one trace at a time.
 */
#include "commands/audit_marks.h"

#include <algorithm>
#include <array>

#include "store/cell_record.h"
#include "formula/dependencies.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr KindByte kTracedBit = kKindQueuedBit;      // bit 6
constexpr KindByte kDependentBit = kKindVisitedBit;  // bit 5

constexpr std::array<std::string_view, 8> kKindNames = {"Str",   "Form",  "Real", "Int",
                                                        "Label", "Blank", "ERR!", "TOTAL"};

void SetBits(CellStore& store, NodeHandle node, KindByte bits) {
  const BlockHandle record = store.NodeRecord(node);
  if (record != 0)
    store.SetKindByte(record, static_cast<KindByte>(store.KindByteOf(record) | bits));
}

void ClearBits(CellStore& store, NodeHandle node, KindByte bits) {
  const BlockHandle record = store.NodeRecord(node);
  if (record != 0) {
    store.SetKindByte(record, static_cast<KindByte>(store.KindByteOf(record) & ~bits));
  }
}

}  // namespace

std::string_view AuditKindName(int kind) {
  // A number outside 0..7 reads as "ERR!", so callers may take the first letter without a check.
  return kind >= 0 && kind < static_cast<int>(kKindNames.size())
             ? kKindNames[static_cast<size_t>(kind)]
             : kKindNames[6];
}

int TraceMarkAt(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return 0;
  const KindByte kind = store.KindByteOf(record);
  // The traced bit is tested first: a cell that depends on itself carries both bits and shows as
  // the traced one.
  if ((kind & kTracedBit) != 0) return 1;
  if ((kind & kDependentBit) != 0) return 2;
  return 0;
}

int TraceMarks::Mark(CellRef cell) {
  Clear();
  const BlockHandle record = store_.FindCell(cell);
  if (record == 0) return 0;
  traced_ = store_.FindNode(cell);
  dependencies_.ForEachDependent(traced_, [this](NodeHandle dependent) {
    if (dependent != 0) dependents_.push_back(dependent);
  });
  // Sorting brings equal handles together, which unique needs to drop a dependent reached both by
  // the list and by a range.
  std::sort(dependents_.begin(), dependents_.end());
  dependents_.erase(std::unique(dependents_.begin(), dependents_.end()), dependents_.end());
  // Nodes without a record cannot carry a mark, so they are removed before the count is returned.
  std::erase_if(dependents_, [this](NodeHandle node) { return store_.NodeRecord(node) == 0; });
  SetBits(store_, traced_, kTracedBit);
  for (NodeHandle node : dependents_) SetBits(store_, node, kDependentBit);
  return static_cast<int>(dependents_.size());
}

void TraceMarks::Clear() {
  if (traced_ != 0) ClearBits(store_, traced_, kTracedBit);
  for (NodeHandle node : dependents_) ClearBits(store_, node, kDependentBit);
  // Forgetting the nodes makes a second Clear, such as the destructor's, do nothing.
  traced_ = 0;
  dependents_.clear();
}

std::vector<CellRef> TraceMarks::DependentCells() const {
  std::vector<CellRef> cells;
  cells.reserve(dependents_.size());
  for (NodeHandle node : dependents_) {
    const CellRef cell = store_.NodePosition(node);
    if (cell.IsValid()) cells.push_back(cell);
  }
  // The handles were sorted by value, which says nothing about position; this puts B1 before A2.
  std::sort(cells.begin(), cells.end(), [](CellRef a, CellRef b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  return cells;
}

}  // namespace planix
