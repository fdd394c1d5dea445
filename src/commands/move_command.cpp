/*
 * Moves a block by relinking its nodes from the source rows into the destination rows, and holds
 * the FROM and TO questions. MoveCells works in phases whose order matters: checks that can
 * refuse, noting the affected formulas while cells still stand in their old places, taking out the
 * block, clearing the destination, linking the block in, and last adjusting formulas and stored
 * ranges. ReferenceAdjuster spans the phases, noting before the move and finishing after it.
 * Source and destination may overlap, so several steps treat shared positions separately.
 */
#include "commands/move_command.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "formula/reference_adjust.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// Numbers cells row by row, which is unique as long as the column is below kColumnCount.
uint32_t Key(CellRef cell) {
  return static_cast<uint32_t>(cell.row) * kColumnCount + static_cast<uint32_t>(cell.column);
}

// Whether a position of t outside s is protected: a cell whose format has
// the protection bit, or a position without a cell while the global default
// format has it.
bool AnyProtectedDestination(CellStore& store, const RangeRef& s, const RangeRef& t) {
  const bool empty_protected = (store.global_format() & kProtectedBit) != 0;
  // Source columns 2..5 and destination columns 4..7 share min(5,7) - max(2,4) + 1 = 2 columns.
  // The max with 0 covers blocks that lie apart.
  const int overlap_columns = std::max(
      0, std::min(s.last_column, t.last_column) - std::max(s.first_column, t.first_column) + 1);
  const int width = t.last_column - t.first_column + 1;
  for (int row = t.first_row; row <= t.last_row; ++row) {
    const bool row_in_source = row >= s.first_row && row <= s.last_row;
    // In the example above, a row shared with the source leaves 4 - 2 = 2 positions to check; a
    // row outside the source leaves all 4.
    const int positions = width - (row_in_source ? overlap_columns : 0);
    if (positions == 0) continue;
    int with_cell = 0;
    for (NodeHandle n = store.RowHead(row); n != 0; n = store.NodeNext(n)) {
      const int column = store.NodeColumn(n);
      // Nodes are linked in column order, so nothing further along the row can be in range.
      if (column > t.last_column) break;
      if (column < t.first_column) continue;
      if (row_in_source && column >= s.first_column && column <= s.last_column) continue;
      const BlockHandle rec = store.NodeRecord(n);
      // A node without a record counts as an empty position and so falls under the global default
      // format.
      if (rec == 0) continue;
      ++with_cell;
      if (store.FormatOf(rec) & kProtectedBit) return true;
    }
    // Fewer cells than positions means at least one position is empty, and the default protects
    // it.
    if (empty_protected && with_cell < positions) return true;
  }
  return false;
}

RangeRef MoveRect(int first_column, int first_row, int last_column, int last_row) {
  return RangeRef{static_cast<int16_t>(first_column), static_cast<int16_t>(first_row),
                  static_cast<int16_t>(last_column), static_cast<int16_t>(last_row)};
}

}  // namespace

StructureOutcome MoveCells(FormulaEngine& engine, RangeRef source, CellRef destination) {
  StructureOutcome outcome;
  if (!source.IsSet()) return outcome;
  CellStore& store = engine.store();
  const RangeRef s = source.Normalized();
  if (!s.IsValid() || !destination.IsValid()) {
    outcome.error = StructureError::kMove;
    return outcome;
  }
  const int dc = destination.column - s.first_column;
  const int dr = destination.row - s.first_row;
  const RangeRef t =
      MoveRect(s.first_column + dc, s.first_row + dr, s.last_column + dc, s.last_row + dr);
  // The top-left corner is the destination itself and has already been checked, so the far corner
  // settles the whole block.
  if (!t.Last().IsValid()) {
    outcome.error = StructureError::kMove;
    return outcome;
  }
  outcome.changed = t;
  if (dc == 0 && dr == 0) return outcome;
  if (store.protection() && AnyProtectedDestination(store, s, t)) {
    outcome.error = StructureError::kProtected;
    outcome.changed = RangeRef::None();
    return outcome;
  }
  // Done before any node is touched, so a failure leaves the cells where they are. The outcome
  // carries the error, so the store's own report is cleared.
  if (!EnsureRowGroups(store, t.first_row, t.last_row)) {
    outcome.error = StructureError::kError;
    outcome.changed = RangeRef::None();
    store.errors().Clear();
    return outcome;
  }

  // The cells where the block lands, outside the block itself.
  std::vector<NodeHandle> overwritten;
  // The list takes nodes with or without a record, but this set takes only positions that hold a
  // record, and it alone decides which stored ranges are unset.
  std::unordered_set<uint32_t> overwritten_at;
  for (int row = t.first_row; row <= t.last_row; ++row) {
    for (NodeHandle n = store.RowHead(row); n != 0; n = store.NodeNext(n)) {
      const int column = store.NodeColumn(n);
      if (column > t.last_column) break;
      const CellRef at = CellAt(column, row);
      // Cells of the block that stand in the destination are not overwritten; they move away
      // themselves.
      if (column < t.first_column || s.Contains(at)) continue;
      overwritten.push_back(n);
      if (store.NodeRecord(n) != 0) overwritten_at.insert(Key(at));
    }
  }
  ReferenceAdjuster adjuster(engine);
  // Deleted first: a formula that refers to an overwritten cell has that
  // reference made invalid before its ranges are looked at.
  adjuster.DeletePositions(overwritten, true);
  // A range with both corners in the source travels as a whole and keeps its shape.
  auto rigid = [&s](CellRef p, CellRef q) { return s.Contains(p) && s.Contains(q); };
  adjuster.NoteArea(s, rigid);
  adjuster.NoteArea(t, rigid);
  for (int row = s.first_row; row <= s.last_row; ++row) {
    for (NodeHandle n = store.RowHead(row); n != 0; n = store.NodeNext(n)) {
      const int column = store.NodeColumn(n);
      if (column > s.last_column) break;
      if (column >= s.first_column)
        adjuster.NoteMovingCell(n, rigid, ReferenceAdjuster::Reshape::kReenter);
    }
  }

  // Every source row's run of block cells comes out first, then what is
  // left in the destination, so no order of visiting can overwrite a cell
  // that has not moved yet.
  store.set_hints_enabled(false);
  std::vector<RowSegment> segments;
  for (int row = s.first_row; row <= s.last_row; ++row) {
    RowSegment segment = ExtractSegment(store, row, s.first_column, s.last_column);
    if (segment.empty()) continue;
    // Ends the run at its own tail, so the later walk over the segment cannot run on into cells
    // outside the block.
    store.SetNodeNext(segment.tail, 0);
    segments.push_back(segment);
  }
  for (int row = t.first_row; row <= t.last_row; ++row) {
    const RowSegment gone = ExtractSegment(store, row, t.first_column, t.last_column);
    for (NodeHandle n = gone.head; n != 0;) {
      // The link is read before the node is retired, and the tail's link is not followed because
      // it may lead out of the segment.
      const NodeHandle next = n == gone.tail ? 0 : store.NodeNext(n);
      store.RetireNode(n);
      n = next;
    }
  }
  // The used extent only grows here; emptied source rows do not shrink it.
  CellRef reach = store.used_extent();
  for (const RowSegment& segment : segments) {
    const int row = segment.row + dr;
    for (NodeHandle n = segment.head; n != 0; n = store.NodeNext(n)) {
      // One offset applies to the whole run, so its column order holds. The record keeps a row of
      // its own, which has to change along with the node's place.
      const int column = store.NodeColumn(n) + dc;
      store.SetNodeColumn(n, column);
      const BlockHandle rec = store.NodeRecord(n);
      if (rec != 0) store.SetRecordRow(rec, row);
      reach.column = std::max<int16_t>(reach.column, static_cast<int16_t>(column));
    }
    reach.row = std::max<int16_t>(reach.row, static_cast<int16_t>(row));
    SpliceSegment(store, row, segment);
  }
  store.set_hints_enabled(true);
  store.set_used_extent(reach);

  if (!adjuster.Finish() && store.errors().out_of_memory()) outcome.error = StructureError::kError;
  const RangeRegistry& ranges = store.range_registry();
  if (!overwritten_at.empty()) {
    // Must come before AdjustStoredRanges. If cell A1 moves onto C1, a range cornered at A1 is
    // then moved to C1; unsetting afterwards would take that range for one on the overwritten
    // cell.
    UnsetRangesWithCorner(ranges, [&](CellRef corner) {
      return corner.IsValid() && overwritten_at.count(Key(corner)) != 0;
    });
  }
  AdjustStoredRanges(ranges, AdjustmentWindow{s, dc, dr});
  return outcome;
}

bool AskFromTo(CommandContext& context, std::string_view title, RangeRef& from, RangeRef& to) {
  SheetWindow& window = context.window;
  const CellRef start = window.CurrentCell();
  const std::string from_prompt = std::string(title) + " Cell(s) FROM: ";
  const std::string to_prompt = std::string(title) + " Cell(s) TO: ";
  while (true) {
    if (window.CurrentCell() != start) window.GoTo(start);
    if (!context.dialogue.PointRange(from_prompt, true, from)) return false;
    from = from.Normalized();
    // Pointing for TO starts at the bottom-right corner of the chosen source.
    window.GoTo(from.Last());
    const bool chosen = context.dialogue.PointRange(to_prompt, false, to);
    window.GoTo(start);
    if (chosen) {
      to = to.Normalized();
      return true;
    }
  }
}

MenuAfter MoveCommand(CommandContext& context) {
  RangeRef from;
  RangeRef to;
  if (!AskFromTo(context, "Move", from, to)) return MenuAfter::kClose;
  // Only the top-left corner of TO counts; the size of the block comes from FROM.
  const StructureOutcome outcome = MoveCells(context.engine, from, to.First());
  context.window.RedrawScreen();
  ReportStructureOutcome(context, outcome);
  return MenuAfter::kClose;
}

}  // namespace planix
