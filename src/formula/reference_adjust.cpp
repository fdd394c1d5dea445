/*
 * Keeps formula references and stored ranges right when cells are copied, moved or deleted. A copy
 * reads the source record, shifts the references in a formula's code by the distance copied and
 * stores the result. A structural change goes through a ReferenceAdjuster: DeletePositions breaks
 * the references to the cells that go and deletes their records, the caller puts the remaining
 * cells in place, and Finish enters dependencies again and recalculates. These steps share a byte
 * of mark bits per node slot and two queues, reenter_ and affected_; the bits are not cleared
 * here, so an adjuster serves one change.
 */
#include "formula/reference_adjust.h"

#include <algorithm>
#include <string>

#include "formula/formula_engine.h"
#include "store/cell_record.h"

namespace planix {

namespace {

// The % operator keeps the sign of the value, so size is added before the second %: with size
// 8192, -1 becomes 8191 and 8192 becomes 0.
int16_t Wrap(int value, int size) {
  return static_cast<int16_t>(((value % size) + size) % size);
}

CellRef AdjustCell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// More starting points than this are recalculated as one pass over the
// rectangle that holds them.
constexpr size_t kSeparatePasses = 8;

}  // namespace

// Relative parts wrap round the edge of the sheet instead of failing: row 2 shifted by -5 lands on
// row 8189. Absolute parts stay as they are.
CellRef ShiftedPosition(CellRef target, bool column_absolute, bool row_absolute, int dc, int dr) {
  CellRef out = target;
  if (!column_absolute) out.column = Wrap(target.column + dc, kColumnCount);
  if (!row_absolute) out.row = Wrap(target.row + dr, kRowCount);
  return out;
}

// The visitor accepts every step, so the outcome depends on the code alone. Code that cannot be
// walked to its end is replaced by an empty FormulaCode, and false tells the caller that its
// content is gone.
bool RepairForWalk(FormulaCode& code, const OpcodeTable& table) {
  if (WalkCode(code, table, [](const CodeStep&) { return true; }) == WalkStatus::kComplete) {
    return true;
  }
  code = FormulaCode();
  return false;
}

// Rewrites the references in place and creates target cells that do not exist yet, so the store
// can grow even when the result is kNoMemory. The walk goes on after such a failure, leaving 0 in
// each reference that got no node; CopyCell then drops the code.
ShiftStatus ShiftCodeForCopy(FormulaCode& code, CellStore& store, const OpcodeTable& table, int dc,
                             int dr) {
  ShiftStatus status = ShiftStatus::kShifted;
  MemoryManager& memory = store.memory();
  ForEachReference(code, table, [&](int at) {
    CodeReference ref = ReadReference(code.data() + at);
    CellRef position{-1, -1};
    if (ref.node != 0 && memory.IsNodeAllocated(ref.node)) position = store.NodePosition(ref.node);
    // A reference whose node is freed or has no position becomes 0 in the copy. This does not
    // count as a failure: the status stays as it was.
    if (!position.IsValid()) {
      WriteU32(code.data() + at, 0);
      return;
    }
    const CellRef target = ShiftedPosition(position, ref.column_absolute, ref.row_absolute, dc, dr);
    NodeHandle node = 0;
    if (store.GetOrCreateCell(target, kUnprotectedDefaultFormat) != 0)
      node = store.FindNode(target);
    if (node == 0) {
      status = ShiftStatus::kNoMemory;
      WriteU32(code.data() + at, 0);
      return;
    }
    ref.node = node;
    WriteU32(code.data() + at, ref.Encode());
  });
  return status;
}

bool HasRangeOperand(const FormulaCode& code, const OpcodeTable& table) {
  bool found = false;
  ForEachRangeOperand(code, table, [&found](int, int) { found = true; });
  return found;
}

// --- Copying a cell -----------------------------------------------------------------

namespace {

CopyCellStatus StatusOf(const StoreResult& r, const ErrorState& errors) {
  // A store that reports success still counts as kNoMemory while the out-of-memory flag is set.
  if (r.ok()) return errors.out_of_memory() ? CopyCellStatus::kNoMemory : CopyCellStatus::kCopied;
  switch (r.status) {
    case StoreStatus::kProtected:
      return CopyCellStatus::kProtected;
    case StoreStatus::kNoMemory:
      return CopyCellStatus::kNoMemory;
    default:
      return errors.out_of_memory() ? CopyCellStatus::kNoMemory : CopyCellStatus::kFailed;
  }
}

}  // namespace

CopyCellStatus CopyCell(FormulaEngine& engine, CellRef from, CellRef to) {
  if (from == to) return CopyCellStatus::kSkipped;
  CellStore& store = engine.store();
  const BlockHandle source = store.FindCell(from);
  // Copying an empty cell empties the target.
  if (source == 0) return StatusOf(store.FreeCell(to), store.errors());
  const FormatByte format = store.FormatOf(source);
  if (store.protection() && (format & kProtectedBit) != 0) return CopyCellStatus::kSkipped;
  const KindByte kind_byte = store.KindByteOf(source);
  StoreResult r;
  switch (KindOf(kind_byte)) {
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      r = store.StoreNumber(to, store.ValueOf(source), format);
      break;
    case CellKind::kLabel: {
      // The text is held in its own string, so it does not depend on the source record while the
      // store is being changed.
      const std::string text(store.LabelText(source));
      r = store.StoreLabel(to, text, format);
      break;
    }
    case CellKind::kBlank:
      r = store.StoreBlank(to, format);
      break;
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula: {
      FormulaCode code = FormulaCode::FromBytes(store.FormulaCodeOf(source));
      if ((kind_byte & kKindFileFormBit) != 0) {
        // Not linked yet: the file form holds relative parts as offsets
        // from the formula's own cell, so the bytes copy as they are.
        FormulaInit init;
        init.kind = KindOf(kind_byte);
        init.file_form = true;
        r = store.StoreFormula(to, code.bytes(), init, format);
        break;
      }
      RepairForWalk(code, engine.opcodes());
      if (ShiftCodeForCopy(code, store, engine.opcodes(), to.column - from.column,
                           to.row - from.row) != ShiftStatus::kShifted) {
        return CopyCellStatus::kNoMemory;
      }
      r = engine.StoreFormula(to, code, format);
      break;
    }
  }
  return StatusOf(r, store.errors());
}

// --- Stored ranges ------------------------------------------------------------------

void AdjustStoredRange(RangeRef& range, const AdjustmentWindow& window) {
  // Each corner is tested and moved by itself, so a range with one corner in the window stretches
  // or shrinks. With rows 5..20 moving by +1 and a limit ending at row 20, rows 3..10 become
  // 3..11, and a corner on row 20 stays there.
  if (!range.IsSet()) return;
  const RangeRef cells = window.cells.Normalized();
  const RangeRef limit = window.limit.Normalized();
  auto move = [&](int16_t& column, int16_t& row) {
    if (!cells.Contains(AdjustCell(column, row))) return;
    column = static_cast<int16_t>(
        std::clamp<int>(column + window.column_shift, limit.first_column, limit.last_column));
    row = static_cast<int16_t>(
        std::clamp<int>(row + window.row_shift, limit.first_row, limit.last_row));
  };
  move(range.first_column, range.first_row);
  move(range.last_column, range.last_row);
}

void AdjustStoredRanges(const RangeRegistry& registry, const AdjustmentWindow& window) {
  registry.ForEach([&window](RangeRef& range) { AdjustStoredRange(range, window); });
}

// Corners are tested, not overlap: a range that spans the area with both corners outside it does
// not match.
void UnsetRangesWithCornerIn(const RangeRegistry& registry, RangeRef area) {
  const RangeRef a = area.Normalized();
  UnsetRangesWithCorner(registry, [&a](CellRef corner) { return a.Contains(corner); });
}

// --- One structural change ----------------------------------------------------------

ReferenceAdjuster::ReferenceAdjuster(FormulaEngine& engine)
    : engine_(engine),
      store_(engine.store()),
      table_(engine.opcodes()),
      marks_(static_cast<size_t>(MemoryManager::kNodePages) * MemoryManager::kSlotsPerNodePage, 0) {
}

uint8_t& ReferenceAdjuster::MarkOf(NodeHandle node) {
  return marks_[MemoryManager::NodeSlotIndex(node)];
}

CellRef ReferenceAdjuster::PositionOf(NodeHandle node) {
  if (node == 0 || !store_.memory().IsNodeAllocated(node)) return CellRef{-1, -1};
  return store_.NodePosition(node);
}

// Gives 0 for anything but a linked formula. File-form code is left out because it holds offsets
// rather than node handles.
BlockHandle ReferenceAdjuster::FormulaRecord(NodeHandle node) {
  if (node == 0 || !store_.memory().IsNodeAllocated(node)) return 0;
  const BlockHandle rec = store_.NodeRecord(node);
  if (rec == 0) return 0;
  const KindByte kb = store_.KindByteOf(rec);
  if (!IsFormulaKind(KindOf(kb)) || (kb & kKindFileFormBit) != 0) return 0;
  return rec;
}

// Needs the code as it was when its edges were entered, so callers pass the copy made before
// rewriting. The mark keeps the edges from being removed twice.
void ReferenceAdjuster::TakeOut(NodeHandle formula, const FormulaCode& code) {
  uint8_t& mark = MarkOf(formula);
  if (mark & kRemoved) return;
  mark |= kRemoved;
  engine_.dependencies().RemoveForCode(formula, code);
}

void ReferenceAdjuster::Reenter(NodeHandle formula) {
  uint8_t& mark = MarkOf(formula);
  if (mark & kReenter) return;
  mark |= kReenter;
  reenter_.push_back(formula);
}

void ReferenceAdjuster::Affect(NodeHandle formula) {
  uint8_t& mark = MarkOf(formula);
  if (mark & kAffected) return;
  mark |= kAffected;
  affected_.push_back(formula);
}

void ReferenceAdjuster::DeletePositions(std::span<const NodeHandle> nodes, bool reenter_ranges) {
  Dependencies& dependencies = engine_.dependencies();
  // All the nodes are marked before any dependents are read. If B1 refers to A1 and both go, B1 is
  // already marked when A1's list is detached, so it is not queued for rewriting.
  for (NodeHandle n : nodes) {
    if (store_.NodeRecord(n) != 0) MarkOf(n) |= kDeleted;
  }
  // The lists of the cells that go are emptied first, so no link is left
  // for the store to free behind the dependency index.
  std::vector<NodeHandle> referring;
  for (NodeHandle n : nodes) {
    if (store_.NodeRecord(n) == 0) continue;
    for (NodeHandle d : dependencies.DetachDependents(n)) {
      if ((MarkOf(d) & kDeleted) == 0) referring.push_back(d);
    }
  }
  auto doomed = [this](NodeHandle node) {
    return store_.memory().IsNodeAllocated(node) && (MarkOf(node) & kDeleted) != 0;
  };
  for (NodeHandle d : referring) {
    uint8_t& mark = MarkOf(d);
    if (mark & kReferring) continue;
    mark |= kReferring;
    Affect(d);
    const BlockHandle rec = FormulaRecord(d);
    if (rec == 0) continue;
    const FormulaCode code = FormulaCode::FromBytes(store_.FormulaCodeOf(rec));
    FormulaCode rewritten = code;
    // With no reference invalidated, the formula keeps its code and is only recalculated, unless
    // reenter_ranges asks for its range edges to be made anew.
    if (InvalidateReferences(rewritten, table_, doomed) == 0) {
      if (reenter_ranges && HasRangeOperand(code, table_)) {
        TakeOut(d, code);
        Reenter(d);
      }
      continue;
    }
    // Its edges go while its ranges still cover what they covered; the
    // references left are entered again once the cells are in place.
    TakeOut(d, code);
    store_.WriteFormulaCode(rec, rewritten.bytes());
    store_.SetKindByte(rec, store_.KindByteOf(rec) | kKindErrorBit);
    Reenter(d);
  }
  // Records go last, since `doomed` matches only nodes that are still allocated.
  for (NodeHandle n : nodes) {
    if (store_.NodeRecord(n) != 0) store_.DeleteRecord(n);
  }
}

RangeIndex& ReferenceAdjuster::engine_ranges() {
  return engine_.dependencies().ranges();
}

void ReferenceAdjuster::RelocateRanges() {
  engine_.dependencies().RelocateRanges([this](NodeHandle formula) {
    if ((MarkOf(formula) & kDeleted) == 0) Affect(formula);
  });
}

// The rectangle only decides whether to relocate; the ranges take their new extent from their
// corner nodes. Both paths return true.
bool ReferenceAdjuster::EnterInsertedCells(RangeRef inserted) {
  if (!engine_.dependencies().range_interior() || !inserted.IsSet()) return true;
  RelocateRanges();
  return true;
}

// Relocation comes first because it adds formulas to affected_, which must be complete before the
// live ones are picked. A formula whose dependencies cannot be entered makes the result false, but
// the others are still entered and recalculated.
bool ReferenceAdjuster::Finish() {
  RelocateRanges();
  bool ok = true;
  for (NodeHandle d : reenter_) {
    if ((MarkOf(d) & kDeleted) != 0 || FormulaRecord(d) == 0) continue;
    if (!engine_.AddDependencies(d)) ok = false;
  }
  std::vector<NodeHandle> live;
  live.reserve(affected_.size());
  for (NodeHandle d : affected_) {
    if ((MarkOf(d) & kDeleted) == 0 && FormulaRecord(d) != 0) live.push_back(d);
  }
  if (live.empty()) return ok;
  if (engine_.manual()) {
    for (NodeHandle d : live) engine_.AfterEntry(d);
  } else if (live.size() <= kSeparatePasses) {
    for (NodeHandle d : live) engine_.RecalcFrom(d);
  } else {
    // The box grows from the first formula's cell; live is not empty here. Formulas at column 2,
    // row 3 and column 0, row 10 give columns 0..2, rows 3..10, so other cells inside the box are
    // recalculated too.
    RangeRef box = RangeRef::Of(store_.NodePosition(live.front()));
    for (NodeHandle d : live) {
      const CellRef at = store_.NodePosition(d);
      box.first_column = std::min(box.first_column, at.column);
      box.first_row = std::min(box.first_row, at.row);
      box.last_column = std::max(box.last_column, at.column);
      box.last_row = std::max(box.last_row, at.row);
    }
    engine_.RecalcRange(box);
  }
  return ok;
}

}  // namespace planix
