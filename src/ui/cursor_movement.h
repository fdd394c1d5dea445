// Moving the cell pointer of a pane with the cursor keys, and keeping the
// pane's scroll position consistent with it. Only pane state changes here;
// the display compares the scroll position before and after to decide what
// to redraw.
//
// Keys (KeyCodes):          without End                  with End
//   4 Right, 11 Left,       one cell                      the End walk
//   16 Down, 25 Up
//   7 Home                  first cell after the titles   highest used column and row
//   9 Tab / Ctrl+Right      one screen right (the column after the last
//                           visible becomes the first, the pointer keeps its
//                           offset); 2 Shift+Tab / Ctrl+Left one screen left
//   14 PgUp, 17 PgDn        pointer and top row by the visible rows
//   30 / 31 Ctrl+PgUp/PgDn  pointer and top row by PageLength rows
//   15 End                  toggles End mode
// Every movement key other than End clears End mode.
//
// End walk: step one cell; note whether it is occupied (a record other than a
// Blank, or a Blank of the Box format 7Dh). From an occupied cell the pointer
// stops on the last occupied cell of the run; from an empty one, on the next
// occupied cell after the gap; past the used extent it goes to column IV or
// row 8192; Left and Up stop at column A and row 1.
#pragma once

#include "store/cell_ref.h"
#include "ui/key_codes.h"
#include "ui/pane_state.h"
#include "ui/worksheet_display_layout.h"
#include "ui/worksheet_display_settings.h"

namespace planix {

class CellStore;

// The keys of the table above.
bool IsMovementKey(KeyCode key);

// Whether a cell counts as occupied for the End walk.
bool IsOccupiedCell(CellStore& store, CellRef cell);

// Where an End walk from `from` in direction (dc, dr) stops.
CellRef EndWalk(CellStore& store, CellRef from, int dc, int dr);

// Clamps (column, row) to the bounds and the titles, makes it the pointer
// and scrolls the pane so it is visible (fitting widths from the right when
// it lies right of the last visible column, from the left when it lies left
// of the first). The last visible column is always recomputed.
void SetPanePointer(PaneState& pane, int column, int row, const ColumnLayout& layout,
                    const PointerBounds& bounds);

struct MoveContext {
  CellStore& store;
  const ColumnLayout& layout;
  const PointerBounds& bounds;
  int page_length = kDefaultPageLength;
};

// Applies one key to the pane. Returns false (and changes nothing) for keys
// that are not movement keys. `end_mode` is toggled by End and cleared by
// every other movement key.
bool MovePanePointer(PaneState& pane, KeyCode key, bool& end_mode, const MoveContext& context);

}  // namespace planix
