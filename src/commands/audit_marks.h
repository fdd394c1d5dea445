// The highlight of the audit commands. The traced cell gets KindByte bit 6
// and each of its dependents (the formula cells whose code refers to it)
// bit 5: the recalculation bits, which nothing else uses outside a
// recalculation. The display shows a marked cell highlighted (TraceMarkAt).
//
// The dependents are those the recalculation follows: the cell's list and
// the formulas whose ranges hold it.
//
// The marks are set and cleared, never toggled, so a dependent listed
// twice or a cell that depends on itself cannot leave a mark behind; the
// marked nodes are remembered and cleared through their nodes, so a record
// replaced meanwhile is harmless. A TraceMarks clears what it set when it
// goes away.
#pragma once

#include <string_view>
#include <vector>

#include "store/cell_ref.h"
#include "store/memory_manager.h"

namespace planix {

class CellStore;
class Dependencies;

// The names of the kinds 0..7 as the audit reports show them; the overview
// map uses their first letters. Kind 6 is an error value, 7 the total.
std::string_view AuditKindName(int kind);

// The display's mark of a cell: 0 none, 1 the traced cell, 2 a dependent.
int TraceMarkAt(CellStore& store, CellRef cell);

class TraceMarks {
 public:
  TraceMarks(CellStore& store, Dependencies& dependencies)
      : store_(store), dependencies_(dependencies) {}
  ~TraceMarks() { Clear(); }
  TraceMarks(const TraceMarks&) = delete;
  TraceMarks& operator=(const TraceMarks&) = delete;

  // Clears the marks there were, then marks the cell and its dependents.
  // Returns the number of dependents marked (each counted once); 0 and no
  // marks when the cell has no record.
  int Mark(CellRef cell);
  void Clear();

  // The dependents marked by the last Mark, in the order of the sheet
  // (row by row, left to right).
  std::vector<CellRef> DependentCells() const;

 private:
  CellStore& store_;
  Dependencies& dependencies_;
  NodeHandle traced_ = 0;
  std::vector<NodeHandle> dependents_;
};

}  // namespace planix
