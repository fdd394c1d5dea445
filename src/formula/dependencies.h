// Dependents lists: every cell keeps the formula cells that refer to it.
//
// The lists live in the cell store (a record's dependents word holds one
// dependent directly, or the first DependentLink), in the order the
// recalculation relies on: a second dependent turns the single form into a
// list of the old one then the new one at the head, and every later one goes
// to the head; removing unlinks in place; a list is not turned back into the
// single form. Beside the store's links this keeps, per link, its
// predecessor and its cell, and an index (cell, formula) -> link, so adding
// (with its duplicate check) and removing an edge cost O(1) whatever the
// length of the list: K formulas over the same R cells cost K x R.
//
// Links change only through this class. Clear the sheet through
// FormulaEngine::ClearSheet(), and detach a position's dependents
// (DetachDependents) before its record is deleted, so the index never
// outlives its links; a stale entry is recognised and dropped all the same.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "formula/edge_index.h"
#include "formula/formula_code.h"
#include "formula/opcode_table.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

class Dependencies {
 public:
  Dependencies(CellStore& store, const OpcodeTable& table, ErrorState& errors)
      : store_(store), table_(table), errors_(errors) {}

  // Under "/NR" a range enters its formula into the lists of its two corner
  // cells only; otherwise into those of every cell of the range, creating
  // blank placeholders (format 0x7F) for the empty ones.
  bool range_interior() const { return range_interior_; }
  void set_range_interior(bool on) { range_interior_ = on; }
  // Shown every 64th cell entered since start.
  void set_progress(std::function<void(CellRef)> progress) { progress_ = std::move(progress); }
  // Set once a formula with @LINK has had its dependencies entered.
  bool sheet_has_links() const { return sheet_has_links_; }
  void set_sheet_has_links(bool on) { sheet_has_links_ = on; }

  // Enters the formula cell into the dependents list of every cell its code
  // refers to. False with the error flag when a link or placeholder could
  // not be had (the dependencies already entered stay), or when afterwards
  // fewer than 8000 heap bytes remain or the node pages are exhausted.
  bool Add(NodeHandle formula);
  // Removes the formula cell from those lists (its current code).
  void Remove(NodeHandle formula);
  // The same for code that is not (or no longer) the cell's: the old
  // record's code in the ReplaceHook.
  void RemoveForCode(NodeHandle formula, const FormulaCode& code);

  // One edge: `formula` depends on `cell`.
  bool AddEdge(NodeHandle cell, NodeHandle formula);
  void RemoveEdge(NodeHandle cell, NodeHandle formula);
  bool HasEdge(NodeHandle cell, NodeHandle formula);
  // Takes every dependent off a cell's list (its position is being deleted)
  // and returns them in list order.
  std::vector<NodeHandle> DetachDependents(NodeHandle cell);

  // Calls f(NodeHandle) for each dependent of a cell in list order.
  template <class F>
  void ForEachDependent(NodeHandle cell, F&& f);
  size_t DependentCount(NodeHandle cell);

  // Forgets the index (the sheet was cleared).
  void Reset();
  // The index against the store's lists: "" or the first disagreement.
  std::string Check();

 private:
  // Walks the code's references: f(NodeHandle cell) for each cell it names,
  // creating placeholders in range interiors when `create` is set. False
  // when a placeholder could not be had.
  template <class F>
  bool ForEachReferencedCell(const FormulaCode& code, bool create, F&& f);
  BlockHandle RecordOf(NodeHandle cell);
  uint32_t FindLink(NodeHandle cell, NodeHandle formula);
  void Track(uint32_t link, NodeHandle cell, uint32_t prev);
  void Progress(CellRef cell);

  CellStore& store_;
  const OpcodeTable& table_;
  ErrorState& errors_;
  bool range_interior_ = true;
  bool sheet_has_links_ = false;
  std::function<void(CellRef)> progress_;
  uint64_t entered_cells_ = 0;
  EdgeIndex index_;
  std::vector<uint32_t> prev_;     // by link id: the link before it, 0 at the head
  std::vector<NodeHandle> owner_;  // by link id: the cell whose list holds it
};

template <class F>
void Dependencies::ForEachDependent(NodeHandle cell, F&& f) {
  BlockHandle rec = RecordOf(cell);
  if (rec == 0) return;
  store_.ForEachDependent(rec, [&](NodeHandle d) {
    f(d);
    return true;
  });
}

}  // namespace planix
