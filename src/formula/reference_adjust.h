// What changes references when cells are copied, moved or deleted.
//
// Formula code names cells by node handle, so a moved cell keeps every
// reference to it with no rewriting. What remains:
//   - a copied formula has its relative references shifted by the distance
//     copied, wrapping round the sheet's edges (a relative column is taken
//     modulo 256, a relative row modulo 8192: +A1 copied from B2 to A1 reads
//     +IV8192); absolute parts stay. A shifted position without a node gets
//     a blank placeholder of format 7Fh so the reference can name it;
//   - a deleted position (row or column deletion, a cell overwritten by a
//     move) makes every reference to it invalid (handle 0, written ERR) and
//     unsets the stored ranges with a corner there;
//   - a range operand whose corners do not move together changes shape, so
//     the cells inside it change: its rectangle in the range index is
//     derived again from its corners once the cells are in place, and its
//     formula is recalculated; so is every formula with a range over the
//     area where cells come or go (NoteArea).
//
// A structural command runs one ReferenceAdjuster: every Note/Delete call
// while the cells are still where they were, then the re-linking of the
// rows, then (after an insertion) EnterInsertedCells(), then Finish().
// Stored ranges outside the cells (settings, print, graph, range names, the
// running macro) are reached through the store's RangeRegistry and adjusted
// by window (AdjustStoredRanges).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formula/formula_code.h"
#include "formula/opcode_table.h"
#include "formula/range_index.h"
#include "store/cell_ref.h"
#include "store/cell_store.h"
#include "store/range_registry.h"

namespace planix {

class FormulaEngine;

// --- Code -----------------------------------------------------------------------------

// The position a reference names once its formula is copied by (dc, dr):
// relative parts move and wrap, absolute parts stay.
CellRef ShiftedPosition(CellRef target, bool column_absolute, bool row_absolute, int dc, int dr);

// Code whose walk does not end at its end opcode becomes the empty code
// (nothing can be adjusted in it, and it is never run). True when it was
// already whole.
bool RepairForWalk(FormulaCode& code, const OpcodeTable& table);

enum class ShiftStatus : uint8_t {
  kShifted,
  kNoMemory,  // a node or placeholder could not be had: that reference is invalid
};

// Rewrites every reference of the code as a copy by (dc, dr) needs it. A
// reference that is invalid, or whose cell has no record (no known row),
// stays or becomes invalid.
ShiftStatus ShiftCodeForCopy(FormulaCode& code, CellStore& store, const OpcodeTable& table, int dc,
                             int dr);

// Calls f(int first_operand, int second_operand) for each operand that spans
// a range: a range reference, and a user call with two references.
template <class F>
void ForEachRangeOperand(const FormulaCode& code, const OpcodeTable& table, F&& f) {
  WalkCode(code, table, [&](const CodeStep& s) {
    if (s.op_class == OpClass::kRange) {
      f(s.operand, s.operand + kReferenceBytes);
    } else if (s.op_class == OpClass::kUserCall && code[s.operand] == 2) {
      f(s.operand + 1, s.operand + 1 + kReferenceBytes);
    }
    return true;
  });
}

// Whether the code holds a range reference or a two-reference user call.
bool HasRangeOperand(const FormulaCode& code, const OpcodeTable& table);

// Replaces by 0 every reference whose node `doomed(node)` names; the number
// replaced.
template <class Pred>
int InvalidateReferences(FormulaCode& code, const OpcodeTable& table, Pred&& doomed) {
  int replaced = 0;
  ForEachReference(code, table, [&](int at) {
    const NodeHandle node = ReadReference(code.data() + at).node;
    if (node != 0 && doomed(node)) {
      WriteU32(code.data() + at, 0);
      ++replaced;
    }
  });
  return replaced;
}

// --- Copying a cell -------------------------------------------------------------------

enum class CopyCellStatus : uint8_t {
  kCopied,     // the destination holds the copy (or was cleared for an empty source)
  kSkipped,    // copied onto itself, or a protected source under global protection
  kProtected,  // the destination is protected under global protection
  kNoMemory,   // no memory for the copy; the destination is as it was
  kFailed,     // the store refused for another reason
};

// Stores at `to` what `from` holds: its format byte and value, label or
// formula, a formula with its relative references shifted by to - from and
// its dependencies entered. An empty source frees the destination's record
// (a blank placeholder stays when formulas refer to it). Nothing is
// evaluated: the caller recalculates the copied area.
CopyCellStatus CopyCell(FormulaEngine& engine, CellRef from, CellRef to);

// --- Stored ranges --------------------------------------------------------------------

// A corner of a stored range (each of its two corners taken separately)
// that lies inside `cells` moves by the shifts; the result is kept inside
// `limit` (the sheet, or the panel whose rows moved).
struct AdjustmentWindow {
  RangeRef cells;
  int column_shift = 0;
  int row_shift = 0;
  RangeRef limit = RangeRef{0, 0, kColumnCount - 1, kRowCount - 1};
};

void AdjustStoredRange(RangeRef& range, const AdjustmentWindow& window);
void AdjustStoredRanges(const RangeRegistry& registry, const AdjustmentWindow& window);
// Unsets every stored range one of whose corners lies inside `area`.
void UnsetRangesWithCornerIn(const RangeRegistry& registry, RangeRef area);
// Unsets every stored range one of whose corners `gone(corner)` names.
template <class Pred>
void UnsetRangesWithCorner(const RangeRegistry& registry, Pred&& gone) {
  registry.ForEach([&](RangeRef& range) {
    if (gone(range.First()) || gone(range.Last())) range = RangeRef::None();
  });
}

// --- One structural change ------------------------------------------------------------

class ReferenceAdjuster {
 public:
  explicit ReferenceAdjuster(FormulaEngine& engine);
  ReferenceAdjuster(const ReferenceAdjuster&) = delete;
  ReferenceAdjuster& operator=(const ReferenceAdjuster&) = delete;

  // What a range that changes shape needs.
  enum class Reshape : uint8_t {
    // An insertion: the range only gains the inserted cells, which its
    // rectangle takes in once relocated (EnterInsertedCells).
    kGrow,
    // A move, where cells also leave ranges: the formula's dependencies are
    // taken out now, while its ranges still cover what they covered, and
    // entered again by Finish().
    kReenter,
  };

  // A cell about to move. Each formula that depends on it and holds a range
  // operand for which rigid(first_corner, second_corner) is false (the
  // corners' positions now) is listed for `reshape` and recalculation.
  template <class Rigid>
  void NoteMovingCell(NodeHandle node, Rigid&& rigid, Reshape reshape);

  // An area where cells come, go or move, seen before anything moved: every
  // formula with a range over part of it is recalculated by Finish(),
  // unless rigid(first corner, last corner) says the range moves whole.
  template <class Rigid>
  void NoteArea(RangeRef area, Rigid&& rigid);

  // After an insertion, the cells in place: the ranges' rectangles are
  // brought up to date, so the inserted positions (`inserted`) lie inside
  // the ranges that span them. (With ranges entered by their corners only,
  // nothing is needed.) True: nothing here needs memory.
  bool EnterInsertedCells(RangeRef inserted);

  // Positions whose cells go, given by their nodes (nodes without a record
  // are ignored). Every formula that depends on one of them is listed for
  // recalculation; one that refers to one of them has those references made
  // invalid, its error bit set and its dependencies taken out (to be entered
  // again by Finish()). With `reenter_ranges` so are those of every such
  // formula that holds a range (other cells come to lie inside it: a move,
  // or rows of a panel). Then the cells' records are freed, a deleted
  // formula's own dependencies with them. The caller unlinks the nodes from
  // their rows and retires them (CellStore::RetireNode).
  void DeletePositions(std::span<const NodeHandle> nodes, bool reenter_ranges);

  // Once the cells are in their new places: enters the dependencies of the
  // formulas listed, then recalculates every formula whose references or
  // ranges changed (in manual mode each is only evaluated itself). False
  // when a dependency could not be entered (memory).
  bool Finish();

  // The formulas Finish() recalculates.
  const std::vector<NodeHandle>& affected() const { return affected_; }

 private:
  enum Mark : uint8_t {
    kSeen = 1,        // examined by NoteMovingCell
    kRemoved = 2,     // its dependencies are out
    kAffected = 4,    // listed for recalculation
    kDeleted = 8,     // a cell that goes
    kReferring = 16,  // examined by DeletePositions
    kReenter = 32,    // listed for its dependencies to be entered again
  };
  uint8_t& MarkOf(NodeHandle node);
  // The formula record of a node, or 0 (no record, not a formula, code in
  // file form).
  BlockHandle FormulaRecord(NodeHandle node);
  // The position of a node named in code; invalid for 0, a slot that is no
  // node, or a node without a record.
  CellRef PositionOf(NodeHandle node);
  void TakeOut(NodeHandle formula, const FormulaCode& code);
  void RelocateRanges();
  void Reenter(NodeHandle formula);
  void Affect(NodeHandle formula);
  RangeIndex& engine_ranges();

  FormulaEngine& engine_;
  CellStore& store_;
  const OpcodeTable& table_;
  std::vector<uint8_t> marks_;  // by node index
  std::vector<NodeHandle> reenter_;
  std::vector<NodeHandle> affected_;
  std::vector<NodeHandle> dependents_;  // scratch
};

template <class Rigid>
void ReferenceAdjuster::NoteArea(RangeRef area, Rigid&& rigid) {
  const RangeRef a = area.Normalized();
  std::vector<NodeHandle> holding;
  engine_ranges().ForEachIntersecting(a, [&](const RangeIndex::Entry& e) {
    if (!rigid(e.rect.First(), e.rect.Last())) holding.push_back(e.formula);
  });
  for (NodeHandle d : holding) Affect(d);
}

template <class Rigid>
void ReferenceAdjuster::NoteMovingCell(NodeHandle node, Rigid&& rigid, Reshape reshape) {
  const BlockHandle rec = store_.NodeRecord(node);
  if (rec == 0 || store_.DependentsWord(rec) == 0) return;
  dependents_.clear();
  store_.ForEachDependent(rec, [&](NodeHandle d) {
    dependents_.push_back(d);
    return true;
  });
  for (NodeHandle d : dependents_) {
    uint8_t& mark = MarkOf(d);
    if (mark & kSeen) continue;
    mark |= kSeen;
    const BlockHandle frec = FormulaRecord(d);
    if (frec == 0) continue;
    const FormulaCode code = FormulaCode::FromBytes(store_.FormulaCodeOf(frec));
    bool reshaped = false;
    ForEachRangeOperand(code, table_, [&](int a, int b) {
      if (reshaped) return;
      const CellRef p = PositionOf(ReadReference(code.data() + a).node);
      const CellRef q = PositionOf(ReadReference(code.data() + b).node);
      if (!p.IsValid() || !q.IsValid()) return;  // an invalid corner: no range to reshape
      if (!rigid(p, q)) reshaped = true;
    });
    if (!reshaped) continue;
    if (reshape == Reshape::kReenter) {
      TakeOut(d, code);
      Reenter(d);
    }
    Affect(d);
  }
}

}  // namespace planix
