// Dependents: the formula cells that refer to a cell.
//
// A cell reference is an edge in the referenced cell's dependents list, kept
// in the cell store (a record's dependents word holds one dependent directly,
// or the first DependentLink), in the order the recalculation relies on: a
// second dependent turns the single form into a list of the old one then the
// new one at the head, and every later one goes to the head; removing
// unlinks in place; a list is not turned back into the single form. Beside
// the store's links this keeps, per link, its predecessor and its cell, and
// an index (cell, formula) -> link, so adding (with its duplicate check) and
// removing an edge cost O(1) whatever the length of the list.
//
// A range reference is one entry of the RangeIndex (range_index.h), found by
// position, plus an edge in the lists of the two corner cells its code names
// (so a corner keeps its placeholder when its contents are freed, and a
// deleted corner finds the formula). The dependents of a cell are its list
// followed by the formulas whose ranges hold its position. Under "/NR" a
// range is an edge in the lists of its two corners only, and no entry.
//
// Links change only through this class. Clear the sheet through
// FormulaEngine::ClearSheet(), and detach a position's dependents
// (DetachDependents) before its record is deleted, so the index never
// outlives its links; a stale entry is recognised and dropped all the same.
// After cells move (a structural command), RelocateRanges() brings the
// ranges' rectangles up to date.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "formula/edge_index.h"
#include "formula/formula_code.h"
#include "formula/opcode_table.h"
#include "formula/range_index.h"
#include "platform/large_buffer.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

class Dependencies {
 public:
  Dependencies(CellStore& store, const OpcodeTable& table, ErrorState& errors)
      : store_(store), table_(table), errors_(errors), ranges_(store.memory(), errors) {}

  // Under "/NR" a range enters its formula into the lists of its two corner
  // cells only; otherwise it is kept in the range index and reaches every
  // cell inside it, filled or not.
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
  // Entering the dependencies of many formulas at once (a file just read,
  // whose formulas were stored without them): `edges` in the order Add()
  // would enter them formula by formula, each range entry of `ranges` in
  // its order too. The lists come out as those calls would have left them.
  // kDeclined, with nothing changed, when it cannot be done in one go: a
  // referenced cell has dependents already, "/NR" is on, allocations are
  // limited for a test, or the heap could run short on the way; the caller
  // then uses Add() for each formula. kFailed as Add()'s false.
  struct LoadedEdge {
    NodeHandle cell = 0;
    NodeHandle formula = 0;
  };
  struct LoadedRange {
    NodeHandle formula = 0;
    NodeHandle first_corner = 0;
    NodeHandle second_corner = 0;
    RangeRef rect;  // normalized
  };
  enum class BulkResult { kEntered, kFailed, kDeclined };
  BulkResult AddLoaded(std::span<const LoadedEdge> edges, std::span<const LoadedRange> ranges,
                       bool has_links);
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
  // and returns them in list order. Range dependents are not in the list:
  // their entries stay (RangeDependents gives them).
  std::vector<NodeHandle> DetachDependents(NodeHandle cell);

  // Calls f(NodeHandle) for each dependent of a cell: its list in order,
  // then the formulas whose ranges hold it, each formula once. f must not
  // ask for dependents itself.
  template <class F>
  void ForEachDependent(NodeHandle cell, F&& f);
  // The formulas whose ranges hold a position (a formula with two such
  // ranges twice).
  template <class F>
  void ForEachRangeDependent(CellRef cell, F&& f) {
    ranges_.ForEachContaining(cell, [&](const RangeIndex::Entry& e) { f(e.formula); });
  }
  std::vector<NodeHandle> RangeDependents(CellRef cell);
  size_t DependentCount(NodeHandle cell);
  // Whether anything depends on the cell (its list, or a range over it).
  bool HasDependents(NodeHandle cell);
  RangeIndex& ranges() { return ranges_; }

  // After a structural command moved cells: every range's rectangle is
  // derived again from its corners. changed(formula) for each formula whose
  // range changed shape (not just place) or lost a corner.
  template <class Changed>
  void RelocateRanges(Changed&& changed);

  // What a formula's code refers to, for ordering an evaluation: cell(node)
  // for each cell reference, range(rect) for each range (normalized) whose
  // corners have places.
  // `code` is the counted code as the store holds it (bytes 0..n), walked
  // where it lies: the evaluation order visits every formula.
  template <class Cell, class Range>
  void ForEachPrecedent(std::span<const uint8_t> code, Cell&& cell, Range&& range);

  // Moves on whenever a formula's references are entered or removed, or
  // ranges are relocated: an evaluation order worked out before is stale.
  uint64_t generation() const { return generation_; }

  // Forgets the index (the sheet was cleared).
  void Reset();
  // The index against the store's lists: "" or the first disagreement.
  std::string Check();

 private:
  // Walks the code's references: cell(NodeHandle, CellRef) for each cell
  // whose list it enters (cell references, range corners), range(first
  // corner, second corner, normalized rect) for each range it keeps in the
  // range index. `create`: placeholders are made for the corners "/NR"
  // enters. False when a callback failed or a placeholder could not be had.
  template <class Cell, class Range>
  bool ForEachReferencedCell(const FormulaCode& code, bool create, Cell&& cell, Range&& range);
  BlockHandle RecordOf(NodeHandle cell) {
    if (cell == 0 || !store_.memory().IsNodeAllocated(cell)) return 0;
    return store_.NodeRecord(cell);
  }
  CellRef PositionOfRecord(NodeHandle cell, BlockHandle rec) {
    return CellRef{static_cast<int16_t>(store_.NodeColumn(cell)),
                   static_cast<int16_t>(store_.RecordRow(rec))};
  }
  // Marks a formula met by the walk of one ForEachDependent call; true when
  // it was met already.
  bool Seen(NodeHandle formula);
  uint32_t FindLink(NodeHandle cell, NodeHandle formula);
  // Lists entered in bulk are indexed on the first lookup that needs them.
  void EnsureIndex() {
    if (index_stale_) RebuildIndex();
  }
  void RebuildIndex();
  static size_t NodeIndex(NodeHandle node) {
    return MemoryManager::NodeSlotIndex(node);
  }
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
  bool index_stale_ = false;  // links were made that index_ does not hold
  RangeIndex ranges_;
  uint64_t generation_ = 0;
  std::vector<uint32_t> seen_;  // by node index: the stamp of the walk that met it
  uint32_t stamp_ = 0;
  LargeVector<uint32_t> prev_;     // by link id: the link before it, 0 at the head
  LargeVector<NodeHandle> owner_;  // by link id: the cell whose list holds it
};

template <class F>
void Dependencies::ForEachDependent(NodeHandle cell, F&& f) {
  BlockHandle rec = RecordOf(cell);
  if (rec == 0) return;
  if (ranges_.size() == 0) {
    store_.ForEachDependent(rec, [&](NodeHandle d) {
      f(d);
      return true;
    });
    return;
  }
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  store_.ForEachDependent(rec, [&](NodeHandle d) {
    Seen(d);
    f(d);
    return true;
  });
  ranges_.ForEachContaining(PositionOfRecord(cell, rec), [&](const RangeIndex::Entry& e) {
    if (!Seen(e.formula)) f(e.formula);
  });
}

template <class Cell, class Range>
void Dependencies::ForEachPrecedent(std::span<const uint8_t> code, Cell&& cell, Range&& range) {
  if (code.empty() || code.size() <= code[0]) return;  // no byte n: nothing to walk
  WalkCode(code.data(), table_, [&](const CodeStep& s) {
    const uint8_t* operand = code.data() + s.operand;
    switch (s.op_class) {
      case OpClass::kCell:
        cell(ReadReference(operand).node);
        return true;
      case OpClass::kUserCall:
        for (int i = 0; i < operand[0]; ++i) cell(ReadReference(operand + 1 + i * kReferenceBytes).node);
        return true;
      case OpClass::kRange: {
        const NodeHandle a = ReadReference(operand).node;
        const NodeHandle b = ReadReference(operand + kReferenceBytes).node;
        const BlockHandle ra = RecordOf(a);
        const BlockHandle rb = RecordOf(b);
        if (ra != 0 && rb != 0)
          range(RangeRef::Of(PositionOfRecord(a, ra), PositionOfRecord(b, rb)).Normalized());
        return true;
      }
      default:
        return true;
    }
  });
}

template <class Changed>
void Dependencies::RelocateRanges(Changed&& changed) {
  ++generation_;
  ranges_.Relocate(
      [this](NodeHandle corner) {
        BlockHandle rec = RecordOf(corner);
        return rec == 0 ? CellRef{-1, -1} : PositionOfRecord(corner, rec);
      },
      [&](NodeHandle formula, RangeRef was, RangeRef now) {
        const bool moved_whole = now.IsSet() &&
                                 now.last_column - now.first_column ==
                                     was.last_column - was.first_column &&
                                 now.last_row - now.first_row == was.last_row - was.first_row;
        if (!moved_whole) changed(formula);
      });
}

}  // namespace planix
