/*
 * Turns a movement key into a new pointer cell and scroll position for one pane. MovePanePointer
 * works out the target by a single step, an End walk, a page or a screen, and the result goes
 * through SetPanePointer, which clamps it and scrolls just far enough to show it. Page and screen
 * moves shift the scroll position first, so the pointer keeps its place in the window where it
 * can.
 */
#include "ui/cursor_movement.h"

#include <algorithm>

#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/display_format.h"

namespace planix {

namespace {

CellRef CursorRef(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

bool OnSheet(int column, int row) {
  return column >= 0 && column < kColumnCount && row >= 0 && row < kRowCount;
}

// With 20 visible rows and no titles, paging down from top row 0 and pointer row 5 gives top 20
// and pointer 25. Near the end of the sheet the top row stops first and the pointer goes on alone
// until it is clamped.
void PageRows(PaneState& pane, int rows, const MoveContext& ctx) {
  const int visible = std::max<int>(pane.visible_rows, 1);
  const int lowest = pane.ScrollingRowStart();
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow.
  const int top = std::clamp(pane.top_row + rows, lowest, std::max(lowest, kRowCount - visible));
  pane.top_row = static_cast<int16_t>(top);
  SetPanePointer(pane, pane.pointer_column, pane.pointer_row + rows, ctx.layout, ctx.bounds);
}

void ScreenRight(PaneState& pane, const MoveContext& ctx) {
  const ColumnLayout& layout = ctx.layout;
  const int room = ScrollingWidth(pane, layout);
  // Worked out again from the present widths, because the next screen starts at the column after
  // this one.
  pane.last_visible_column =
      static_cast<int16_t>(layout.FitFromLeft(pane.first_visible_column, room));
  if (pane.last_visible_column >= kColumnCount - 1) {
    SetPanePointer(pane, kColumnCount - 1, pane.pointer_row, layout, ctx.bounds);
    return;
  }
  // If columns 0 to 7 are visible and the pointer is on 3, the next screen starts at 8 and the
  // pointer goes to 11, or to the last column that fits if that comes sooner.
  const int offset = std::max(0, pane.pointer_column - pane.first_visible_column);
  const int first = pane.last_visible_column + 1;
  pane.first_visible_column = static_cast<int16_t>(first);
  const int last = layout.FitFromLeft(first, room);
  pane.last_visible_column = static_cast<int16_t>(last);
  SetPanePointer(pane, std::min(first + offset, last), pane.pointer_row, layout, ctx.bounds);
}

void ScreenLeft(PaneState& pane, const MoveContext& ctx) {
  const ColumnLayout& layout = ctx.layout;
  const int room = ScrollingWidth(pane, layout);
  const int lowest = pane.ScrollingColumnStart();
  if (pane.first_visible_column <= lowest) {
    SetPanePointer(pane, lowest, pane.pointer_row, layout, ctx.bounds);
    return;
  }
  const int offset = std::max(0, pane.pointer_column - pane.first_visible_column);
  // Fits backwards from the column just before the present screen, so no column is skipped between
  // the two screens even when their widths differ.
  const int first = layout.FitFromRight(pane.first_visible_column - 1, room, lowest);
  const int last = layout.FitFromLeft(first, room);
  pane.first_visible_column = static_cast<int16_t>(first);
  pane.last_visible_column = static_cast<int16_t>(last);
  SetPanePointer(pane, std::min(first + offset, last), pane.pointer_row, layout, ctx.bounds);
}

}  // namespace

bool IsMovementKey(KeyCode key) {
  switch (key) {
    case key::kRight:
    case key::kLeft:
    case key::kDown:
    case key::kUp:
    case key::kHome:
    case key::kTab:
    case key::kBackTab:
    case key::kPgUp:
    case key::kPgDn:
    case key::kCtrlPgUp:
    case key::kCtrlPgDn:
    case key::kEnd:
      return true;
    default:
      return false;
  }
}

bool IsOccupiedCell(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return false;
  if (store.KindOfRecord(record) != CellKind::kBlank) return true;
  return (store.FormatOf(record) & format_byte::kFormatBits) == format_byte::kBox;
}

// Exactly one of dc and dr should be 1 or -1; with both zero the run loop would test the same cell
// for ever. Say rows 3, 4, 5 and 9 of a column are filled and nothing lies below: going down, row
// 3 leads to 5, 5 to 9, and 9 to the last row.
CellRef EndWalk(CellStore& store, CellRef from, int dc, int dr) {
  int c = from.column + dc;
  int r = from.row + dr;
  if (!OnSheet(c, r)) return from;
  const CellRef extent = store.used_extent();
  if (IsOccupiedCell(store, CursorRef(c, r))) {
    // To the last occupied cell of the run (nothing beyond the extent is).
    while (OnSheet(c + dc, r + dr) && IsOccupiedCell(store, CursorRef(c + dc, r + dr))) {
      c += dc;
      r += dr;
    }
    return CursorRef(c, r);
  }
  // Across the gap to the next occupied cell.
  if (dc > 0 || dr > 0) {
    // The extent is tested before the cell, so the walk gives up at the edge of the used area and
    // does not look up each empty cell to the end of the sheet.
    while (c <= extent.column && r <= extent.row && !IsOccupiedCell(store, CursorRef(c, r))) {
      c += dc;
      r += dr;
    }
    if (c > extent.column || r > extent.row) {
      return dc > 0 ? CursorRef(kColumnCount - 1, r) : CursorRef(c, kRowCount - 1);
    }
    return CursorRef(c, r);
  }
  // Leftward or upward: cells past the extent are empty, so the walk may
  // start at the extent's edge.
  if (dc < 0) c = std::min<int>(c, extent.column);
  if (dr < 0) r = std::min<int>(r, extent.row);
  while (c >= 0 && r >= 0 && !IsOccupiedCell(store, CursorRef(c, r))) {
    c += dc;
    r += dr;
  }
  // A walk that finds nothing runs one step off the sheet, to -1, and is brought back to column or
  // row 0.
  return CursorRef(std::max(c, 0), std::max(r, 0));
}

void SetPanePointer(PaneState& pane, int column, int row, const ColumnLayout& layout,
                    const PointerBounds& bounds) {
  // Columns.
  const int lowest_column = pane.ScrollingColumnStart();
  const int min_column = std::max(bounds.first_column, lowest_column);
  // If the bounds end inside the titles, the first allowed column is also the last, so the clamp
  // still has a valid range.
  const int max_column = std::max(min_column, std::min(bounds.last_column, kColumnCount - 1));
  column = std::clamp(column, min_column, max_column);
  const int room = ScrollingWidth(pane, layout);
  int first = std::clamp<int>(pane.first_visible_column, lowest_column, kColumnCount - 1);
  int last = layout.FitFromLeft(first, room);
  if (column > last) {
    // Puts the target at the right edge with as many columns before it as fit. The last column is
    // then fitted again from the left, so first and last agree.
    first = layout.FitFromRight(column, room, lowest_column);
    last = layout.FitFromLeft(first, room);
  } else if (column < first) {
    first = column;
    last = layout.FitFromLeft(first, room);
  }
  pane.first_visible_column = static_cast<int16_t>(first);
  pane.last_visible_column = static_cast<int16_t>(last);
  pane.pointer_column = static_cast<int16_t>(column);

  // Rows.
  const int lowest_row = pane.ScrollingRowStart();
  const int min_row = std::max(bounds.first_row, lowest_row);
  const int max_row = std::max(min_row, std::min(bounds.last_row, kRowCount - 1));
  row = std::clamp(row, min_row, max_row);
  const int visible = std::max<int>(pane.visible_rows, 1);
  int top = pane.top_row;
  if (row < top) top = row;
  // With 20 visible rows, moving to row 25 from top row 0 gives 25 - 20 + 1 = 6, so the pointer
  // lands on the bottom line.
  if (row > top + visible - 1) top = row - visible + 1;
  // The title limit is applied last and so wins over the limit at the end of the sheet.
  top = std::max(std::min(top, kRowCount - visible), lowest_row);
  pane.top_row = static_cast<int16_t>(top);
  pane.pointer_row = static_cast<int16_t>(row);
}

bool MovePanePointer(PaneState& pane, KeyCode key, bool& end_mode, const MoveContext& ctx) {
  if (!IsMovementKey(key)) return false;
  if (key == key::kEnd) {
    end_mode = !end_mode;
    return true;
  }
  // End mode is read and then cleared before the key is applied, so it holds for one movement
  // only.
  const bool end = end_mode;
  end_mode = false;
  const CellRef at = CursorRef(pane.pointer_column, pane.pointer_row);
  int dc = 0, dr = 0;
  switch (key) {
    case key::kRight:
      dc = 1;
      break;
    case key::kLeft:
      dc = -1;
      break;
    case key::kDown:
      dr = 1;
      break;
    case key::kUp:
      dr = -1;
      break;
    case key::kHome:
      if (end) {
        const CellRef extent = ctx.store.used_extent();
        SetPanePointer(pane, extent.column, extent.row, ctx.layout, ctx.bounds);
      } else {
        SetPanePointer(pane, pane.ScrollingColumnStart(), pane.ScrollingRowStart(), ctx.layout,
                       ctx.bounds);
      }
      return true;
    case key::kTab:
      ScreenRight(pane, ctx);
      return true;
    case key::kBackTab:
      ScreenLeft(pane, ctx);
      return true;
    case key::kPgDn:
      // Taking at least 1 makes the key move a row even when the pane reports no visible rows.
      PageRows(pane, std::max<int>(pane.visible_rows, 1), ctx);
      return true;
    case key::kPgUp:
      PageRows(pane, -std::max<int>(pane.visible_rows, 1), ctx);
      return true;
    case key::kCtrlPgDn:
      PageRows(pane, std::max(ctx.page_length, 1), ctx);
      return true;
    case key::kCtrlPgUp:
      PageRows(pane, -std::max(ctx.page_length, 1), ctx);
      return true;
    default:
      return false;
  }
  // A plain step may point one cell off the sheet or out of bounds; SetPanePointer brings it back.
  CellRef to = end ? EndWalk(ctx.store, at, dc, dr) : CursorRef(at.column + dc, at.row + dr);
  SetPanePointer(pane, to.column, to.row, ctx.layout, ctx.bounds);
  return true;
}

}  // namespace planix
