/*
 * Inserts and deletes columns and rows, and runs the two menu commands that ask for them. Each
 * shape function first settles the count and any refusal, then lets a ReferenceAdjuster take notes
 * while the cells still have their old positions. Only then are nodes renumbered, moved or retired
 * and the used extent set. FinishAdjusting follows, and the stored ranges are shifted last. The
 * commands ask for an option and a range, call one shape function, redraw and report its
 * StructureOutcome.
 */
#include "commands/insert_delete.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/dialogue.h"
#include "commands/questions.h"
#include "commands/sheet_window.h"
#include "formula/formula_engine.h"
#include "formula/reference_adjust.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/column_widths.h"

namespace planix {

namespace {

// Calls f(node) for every node of rows first..last whose column is at
// least `from_column`.
template <class F>
void ForEachNodeFrom(CellStore& store, int first_row, int last_row, int from_column, F&& f) {
  for (int row = std::max(first_row, 0); row <= last_row; ++row) {
    // The link is read after f(n) returns, so f may renumber a node but must not retire or unlink
    // it.
    for (NodeHandle n = store.RowHead(row); n != 0; n = store.NodeNext(n)) {
      if (store.NodeColumn(n) >= from_column) f(n);
    }
  }
}

void RetireChain(CellStore& store, NodeHandle head) {
  while (head != 0) {
    // Read before the node is retired, since its link can't be relied on afterwards.
    const NodeHandle next = store.NodeNext(head);
    store.RetireNode(head);
    head = next;
  }
}

// Attaches the list of `from` to row `to` (which is empty) and renumbers
// its records.
void MoveRowList(CellStore& store, int from, int to) {
  // An empty source leaves the target row as it is, which is why the target must be empty
  // beforehand.
  const NodeHandle head = store.RowHead(from);
  if (head == 0) return;
  store.SetRowHead(to, head);
  store.SetRowHead(from, 0);
  // Nodes carry the column but records carry the row, so the list moves whole and only the records
  // are rewritten. A node without a record has no row to change.
  for (NodeHandle n = head; n != 0; n = store.NodeNext(n)) {
    const BlockHandle rec = store.NodeRecord(n);
    if (rec != 0) store.SetRecordRow(rec, to);
  }
}

// Whether a cell may be dropped when an insertion pushes it out of its
// panel: a blank of a default format that no formula names itself (it may
// lie inside ranges, which are entered again afterwards).
bool Droppable(FormulaEngine& engine, NodeHandle node) {
  CellStore& store = engine.store();
  const BlockHandle rec = store.NodeRecord(node);
  if (rec == 0) return true;
  const FormatByte format = store.FormatOf(rec);
  if (store.KindOfRecord(rec) != CellKind::kBlank ||
      (format != kDefaultFormat && format != kUnprotectedDefaultFormat)) {
    return false;
  }
  bool named = false;
  // The callback returns true to go on to the next dependent, so the walk ends with the first
  // formula found to name the cell.
  store.ForEachDependent(rec, [&](NodeHandle d) {
    const BlockHandle drec = store.NodeRecord(d);
    if (drec == 0 || !IsFormulaKind(store.KindOfRecord(drec))) return true;
    const FormulaCode code = FormulaCode::FromBytes(store.FormulaCodeOf(drec));
    ForEachReference(code, engine.opcodes(), [&](int at) {
      // Compares node handles, not positions, so only a reference to this very node counts.
      if (ReadReference(code.data() + at).node == node) named = true;
    });
    return !named;
  });
  return !named;
}

// A page length of 0 or less, or one of at least the whole sheet's rows, means the sheet isn't
// divided.
bool HasPanels(int page_length) {
  return page_length > 0 && page_length < kRowCount;
}

RangeRef Rect(int first_column, int first_row, int last_column, int last_row) {
  return RangeRef{static_cast<int16_t>(first_column), static_cast<int16_t>(first_row),
                  static_cast<int16_t>(last_column), static_cast<int16_t>(last_row)};
}

// `inserted`: the new empty cells of an insertion, which join the ranges
// that span them.
void FinishAdjusting(ReferenceAdjuster& adjuster, CellStore& store, StructureOutcome& outcome,
                     RangeRef inserted = RangeRef::None()) {
  // Kept in a variable so that Finish() below still runs when entering the inserted cells fails.
  // By now the cells have moved, so an error set here doesn't mean that the sheet is unchanged.
  const bool entered = adjuster.EnterInsertedCells(inserted);
  if ((!adjuster.Finish() || !entered) && store.errors().out_of_memory()) {
    outcome.error = StructureError::kError;
  }
}

}  // namespace

StructureOutcome InsertColumns(FormulaEngine& engine, int column, int count) {
  StructureOutcome outcome;
  if (count <= 0 || column < 0 || column >= kColumnCount) return outcome;
  count = std::min(count, kColumnCount - column);
  CellStore& store = engine.store();
  CellRef extent = store.used_extent();
  // Tested before anything is touched, so a refusal leaves the sheet as it was. With 256 columns
  // and a last used column of 250, inserting 5 gives 255 and passes, while 6 gives 256 and is
  // refused.
  if (extent.column + count >= kColumnCount) {
    outcome.error = StructureError::kLastColumn;
    return outcome;
  }
  ReferenceAdjuster adjuster(engine);
  // With no used column at or right of the insertion no node has to move, but widths and stored
  // ranges are still shifted below.
  if (extent.column >= column) {
    // Inserted columns only ever widen a range that spans them; one wholly
    // at or right of `column` moves as it is.
    auto rigid = [column](CellRef p, CellRef q) {
      return p.column >= column && q.column >= column;
    };
    adjuster.NoteArea(Rect(column, 0, kColumnCount - 1, kRowCount - 1), rigid);
    // A pass of its own before the renumbering, so that every note is taken while all cells still
    // have their old columns.
    ForEachNodeFrom(store, 0, extent.row, column, [&](NodeHandle n) {
      adjuster.NoteMovingCell(n, rigid, ReferenceAdjuster::Reshape::kGrow);
    });
    // Adding the same count to every node from `column` on keeps their order within the row, so no
    // links change.
    ForEachNodeFrom(store, 0, extent.row, column,
                    [&](NodeHandle n) { store.SetNodeColumn(n, store.NodeColumn(n) + count); });
    extent.column = static_cast<int16_t>(extent.column + count);
    store.set_used_extent(extent);
  }
  ColumnWidths& widths = store.column_widths();
  // Runs from right to left so that each width is read before it is overwritten. Inserting 1 at
  // column 2 copies 254 to 255 first and 2 to 3 last; the other direction would spread column 2's
  // width over the rest.
  for (int c = kColumnCount - 1; c >= column + count; --c)
    widths.SetWidth(c, widths.RawWidth(c - count));
  FinishAdjusting(adjuster, store, outcome, Rect(column, 0, column + count - 1, kRowCount - 1));
  AdjustStoredRanges(store.range_registry(),
                     AdjustmentWindow{Rect(column, 0, kColumnCount - 1, kRowCount - 1), count, 0});
  outcome.changed = Rect(column, 0, kColumnCount - 1, extent.row);
  return outcome;
}

StructureOutcome DeleteColumns(FormulaEngine& engine, int column, int count) {
  StructureOutcome outcome;
  if (count <= 0 || column < 0 || column >= kColumnCount) return outcome;
  CellStore& store = engine.store();
  CellRef extent = store.used_extent();
  // If the last used column is 10, deleting 5 columns at 8 is cut to 3, columns 8 to 10. A start
  // beyond the used columns gives 0 or less and ends the call below.
  count = std::min(count, extent.column - column + 1);
  if (count <= 0) return outcome;
  const int last = column + count - 1;

  std::vector<NodeHandle> doomed;
  ForEachNodeFrom(store, 0, extent.row, column, [&](NodeHandle n) {
    if (store.NodeColumn(n) <= last) doomed.push_back(n);
  });
  ReferenceAdjuster adjuster(engine);
  adjuster.NoteArea(Rect(column, 0, kColumnCount - 1, kRowCount - 1),
                    [last](CellRef p, CellRef q) { return p.column > last && q.column > last; });
  // Done while the doomed nodes are still linked in their rows; they are retired only afterwards.
  adjuster.DeletePositions(doomed, false);

  // Hints stay off while the lists are taken apart and come back only when links and columns agree
  // again.
  store.set_hints_enabled(false);
  for (int row = 0; row <= extent.row; ++row) {
    if (store.RowHead(row) == 0) continue;
    const RowSegment gone = ExtractSegment(store, row, column, last);
    if (!gone.empty()) {
      // Ends the extracted segment at its tail, so that RetireChain can't run on into cells that
      // stay in the row.
      store.SetNodeNext(gone.tail, 0);
      RetireChain(store, gone.head);
    }
  }
  ForEachNodeFrom(store, 0, extent.row, last + 1,
                  [&](NodeHandle n) { store.SetNodeColumn(n, store.NodeColumn(n) - count); });
  store.set_hints_enabled(true);
  // Deleting the only used column, 0, would give -1; the extent stops at 0.
  extent.column = static_cast<int16_t>(std::max(extent.column - count, 0));
  store.set_used_extent(extent);

  ColumnWidths& widths = store.column_widths();
  // Runs from left to right, the opposite of an insertion, because each width comes from a column
  // further right that must not be overwritten yet. With a count of 2, columns 254 and 255 have no
  // source and take the global width.
  for (int c = column; c < kColumnCount; ++c) {
    widths.SetWidth(
        c, c + count < kColumnCount ? widths.RawWidth(c + count) : ColumnWidths::kUseGlobal);
  }
  FinishAdjusting(adjuster, store, outcome);
  const RangeRegistry& ranges = store.range_registry();
  // Must come before the shift. When column 5 is deleted, a corner at 6 moves to 5 and would
  // otherwise be taken for one in the deleted column.
  UnsetRangesWithCornerIn(ranges, Rect(column, 0, last, kRowCount - 1));
  AdjustStoredRanges(
      ranges, AdjustmentWindow{Rect(last + 1, 0, kColumnCount - 1, kRowCount - 1), -count, 0});
  outcome.changed = Rect(column, 0, kColumnCount - 1, extent.row);
  return outcome;
}

StructureOutcome InsertRows(FormulaEngine& engine, int row, int count, int page_length) {
  StructureOutcome outcome;
  if (count <= 0 || row < 0 || row >= kRowCount) return outcome;
  count = std::min(count, kRowCount - row);
  CellStore& store = engine.store();
  CellRef extent = store.used_extent();
  // The panel is that of the last inserted row, not of the first, so an insertion that crosses a
  // panel's end works up to the end of the next one.
  const int end = PanelEnd(row + count - 1, page_length);
  const bool panels = HasPanels(page_length);
  if (!panels && extent.row + count >= kRowCount) {
    outcome.error = StructureError::kBottomRow;
    return outcome;
  }
  // The rows that would be pushed past the panel's end must be empty, but
  // for blanks no formula names.
  const int tail = std::max(end - count + 1, row);
  std::vector<NodeHandle> dropped;
  if (panels) {
    for (int r = tail; r <= std::min<int>(end, extent.row); ++r) {
      for (NodeHandle n = store.RowHead(r); n != 0; n = store.NodeNext(n)) {
        // One cell that can't be dropped refuses the whole insertion. Up to here nodes have only
        // been collected, so nothing needs undoing.
        if (!Droppable(engine, n)) {
          outcome.error = StructureError::kBottomRow;
          return outcome;
        }
        dropped.push_back(n);
      }
    }
  }
  // The last used row that still fits after the move: with `end` 59 and a count of 3, row 56 goes
  // to 59. Below `row`, there is nothing to move.
  const int last_source = std::min<int>(extent.row, end - count);
  // The target rows are made ready before any change, so a failure can still be reported with the
  // sheet untouched.
  if (last_source >= row && !EnsureRowGroups(store, row + count, last_source + count)) {
    outcome.error = StructureError::kError;
    // The outcome carries the error to the caller, so the store's own error state is cleared.
    store.errors().Clear();
    return outcome;
  }

  ReferenceAdjuster adjuster(engine);
  adjuster.DeletePositions(dropped, true);
  auto moved = [row, end](CellRef p) { return p.row >= row && p.row <= end; };
  // A range moves as it is only when both corners lie in the moving rows. One that starts above
  // `row` or ends past `end` changes shape.
  auto rigid = [&moved](CellRef p, CellRef q) { return moved(p) && moved(q); };
  adjuster.NoteArea(Rect(0, row, kColumnCount - 1, end), rigid);
  for (int r = row; r <= last_source; ++r) {
    for (NodeHandle n = store.RowHead(r); n != 0; n = store.NodeNext(n)) {
      adjuster.NoteMovingCell(n, rigid, ReferenceAdjuster::Reshape::kGrow);
    }
  }
  store.set_hints_enabled(false);
  for (int r = tail; r <= std::min<int>(end, extent.row); ++r) {
    const NodeHandle head = store.RowHead(r);
    if (head == 0) continue;
    // The row lets go of its list before the nodes are retired, which also leaves it empty as a
    // target for MoveRowList.
    store.SetRowHead(r, 0);
    RetireChain(store, head);
  }
  // Goes from the bottom up because MoveRowList needs an empty target. Inserting 1 at row 10 moves
  // 12 to 13, then 11 to 12, then 10 to 11; from the top, row 10's list would replace that of row
  // 11.
  for (int r = last_source; r >= row; --r) MoveRowList(store, r, r + count);
  store.set_hints_enabled(true);
  if (extent.row >= row && extent.row <= end) {
    // Capped at the panel's end: a last used row of 58 plus 3 gives 61, but with `end` 59 only
    // dropped blanks lay that low, so 59 is kept.
    extent.row = static_cast<int16_t>(std::min(extent.row + count, end));
    store.set_used_extent(extent);
  }
  FinishAdjusting(adjuster, store, outcome, Rect(0, row, kColumnCount - 1, row + count - 1));
  AdjustStoredRanges(store.range_registry(),
                     AdjustmentWindow{Rect(0, row, kColumnCount - 1, end), 0, count,
                                      Rect(0, 0, kColumnCount - 1, end)});
  outcome.changed = Rect(0, row, kColumnCount - 1, end);
  return outcome;
}

StructureOutcome DeleteRows(FormulaEngine& engine, int row, int count, int page_length) {
  StructureOutcome outcome;
  if (count <= 0 || row < 0 || row >= kRowCount) return outcome;
  CellStore& store = engine.store();
  CellRef extent = store.used_extent();
  count = std::min(count, extent.row - row + 1);
  if (count <= 0) return outcome;
  const int last = row + count - 1;
  const int end = PanelEnd(last, page_length);
  // Only rows up to the panel's end close up. Deleting rows 10 and 11 in a panel ending at 59
  // moves 12 to 59 up to 10 to 57 and leaves 58 and 59 empty.
  const int last_source = std::min<int>(extent.row, end);
  // As in InsertRows, the step that can fail comes before the first change.
  if (last_source > last && !EnsureRowGroups(store, row, last_source - count)) {
    outcome.error = StructureError::kError;
    store.errors().Clear();
    return outcome;
  }

  std::vector<NodeHandle> doomed;
  for (int r = row; r <= last; ++r) {
    for (NodeHandle n = store.RowHead(r); n != 0; n = store.NodeNext(n)) doomed.push_back(n);
  }
  ReferenceAdjuster adjuster(engine);
  adjuster.NoteArea(Rect(0, row, kColumnCount - 1, end), [last, end](CellRef p, CellRef q) {
    return p.row > last && p.row <= end && q.row > last && q.row <= end;
  });
  // With panels a range may reach past the rows that close up, whose last
  // rows then lie empty inside it.
  adjuster.DeletePositions(doomed, end < kRowCount - 1);

  store.set_hints_enabled(false);
  for (int r = row; r <= last; ++r) {
    const NodeHandle head = store.RowHead(r);
    if (head == 0) continue;
    store.SetRowHead(r, 0);
    RetireChain(store, head);
  }
  // Goes from the top down, so each target has been emptied by the loop above or by an earlier
  // move: 12 goes to 10, 13 to 11, then 14 to the vacated 12.
  for (int r = last + 1; r <= last_source; ++r) MoveRowList(store, r, r - count);
  store.set_hints_enabled(true);
  // A last used row in a later panel stays, since the rows there don't move.
  if (extent.row <= end) {
    extent.row = static_cast<int16_t>(std::max(extent.row - count, 0));
    store.set_used_extent(extent);
  }
  FinishAdjusting(adjuster, store, outcome);
  const RangeRegistry& ranges = store.range_registry();
  // Unset before the shift for the same reason as in DeleteColumns: rows moving up take the
  // numbers of the deleted ones.
  UnsetRangesWithCornerIn(ranges, Rect(0, row, kColumnCount - 1, last));
  AdjustStoredRanges(ranges, AdjustmentWindow{Rect(0, last + 1, kColumnCount - 1, end), 0, -count});
  outcome.changed = Rect(0, row, kColumnCount - 1, end);
  return outcome;
}

namespace {

// The range of an insert or delete: the pointed cells, starting at the
// cell pointer. False after ESC.
bool AskPlace(CommandContext& context, std::string_view title, RangeRef& range) {
  std::string prompt(title);
  prompt += "at Cell(s) :";
  if (!context.dialogue.PointRange(prompt, true, range)) return false;
  // Puts the first corner at the top left, so that the callers' last - first + 1 can't come out
  // below 1.
  range = range.Normalized();
  return range.IsValid();
}

// Also runs after a refused change. The screen is redrawn before the outcome is reported.
void AfterShapeChange(CommandContext& context, bool columns, const StructureOutcome& outcome) {
  if (columns) context.window.ColumnWidthsChanged();
  context.window.RedrawScreen();
  ReportStructureOutcome(context, outcome);
}

}  // namespace

MenuAfter InsertCommand(CommandContext& context) {
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kInsert, kInsertOptionText, 1);
  if (choice < 1 || choice > 3) return MenuAfter::kClose;
  RangeRef range;
  if (!AskPlace(context, "Insert ", range)) return MenuAfter::kClose;
  StructureOutcome outcome;
  if (choice == 1) {
    outcome = InsertColumns(context.engine, range.first_column,
                            range.last_column - range.first_column + 1);
  } else {
    outcome = InsertRows(context.engine, range.first_row, range.last_row - range.first_row + 1,
                         context.window.PageLength());
    // Skipped when the insertion failed, as the label would then land in a row that was never
    // opened up. It goes to the cell pointer's cell, not to the range's corner.
    if (choice == 3 && outcome.ok()) {
      EnterAsTyped(context, kPageBreakLabel, context.window.CurrentCell());
    }
  }
  AfterShapeChange(context, choice == 1, outcome);
  return MenuAfter::kClose;
}

MenuAfter DeleteCommand(CommandContext& context) {
  const int choice = AskQuestion(context.dialogue, OptionQuestion::kDelete, kDeleteOptionText, 1);
  if (choice < 1 || choice > 2) return MenuAfter::kClose;
  RangeRef range;
  if (!AskPlace(context, "Delete ", range)) return MenuAfter::kClose;
  StructureOutcome outcome;
  if (choice == 1) {
    outcome = DeleteColumns(context.engine, range.first_column,
                            range.last_column - range.first_column + 1);
  } else {
    // The count is the height of the pointed range; its columns play no part, as whole rows go.
    outcome = DeleteRows(context.engine, range.first_row, range.last_row - range.first_row + 1,
                         context.window.PageLength());
  }
  AfterShapeChange(context, choice == 1, outcome);
  return MenuAfter::kClose;
}

}  // namespace planix
