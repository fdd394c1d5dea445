/*
 * Runs a key loop that walks the pointer through a list of a range's unprotected cells. The list
 * is collected and sorted once, before the loop, and an index into it is the loop's position. The
 * pointer's bounds are set for the time of the loop and lifted after ESC.
 */
#include "data/data_input.h"

#include <algorithm>
#include <string_view>

#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// Column-major order, the order the mode visits cells in.
bool VisitedBefore(CellRef a, CellRef b) {
  // RunDataInput also uses this order to tell which way an entry moved the pointer.
  return a.column != b.column ? a.column < b.column : a.row < b.row;
}

}  // namespace

std::vector<CellRef> UnprotectedCells(CellStore& store, RangeRef range) {
  std::vector<CellRef> cells;
  if (!range.IsSet() || !range.IsValid()) return cells;
  store.ForEachInRange(range.Normalized(), [&](CellRef cell, NodeHandle node) {
    const BlockHandle record = store.NodeRecord(node);
    if (record != 0 && (store.FormatOf(record) & kProtectedBit) == 0) cells.push_back(cell);
    return true;
  });
  // Sorting makes the result independent of the order in which the store walks its nodes.
  std::sort(cells.begin(), cells.end(), VisitedBefore);
  return cells;
}

void RunDataInput(CommandContext& context, RangeRef range) {
  const std::vector<CellRef> cells = UnprotectedCells(context.store, range);
  if (cells.empty()) return;
  const int count = static_cast<int>(cells.size());
  const CellRef home = context.window.CurrentCell();
  context.window.SetPointerBounds(range.Normalized());
  int index = 0;
  context.window.GoTo(cells[0]);
  while (true) {
    const uint8_t key = context.dialogue.ReadModeKey(kDataInputIndicator);
    if (key == dialogue_key::kEsc) break;
    if (key == dialogue_key::kRight || key == dialogue_key::kDown) {
      index = (index + 1) % count;
    } else if (key == dialogue_key::kLeft || key == dialogue_key::kUp) {
      // Adding count first keeps the operand from going negative: with 5 cells, index 0 goes to (0
      // + 4) % 5 = 4, the last one.
      index = (index + count - 1) % count;
    } else if (key == dialogue_key::kEdit || key >= 32) {
      const CellRef entered = cells[static_cast<size_t>(index)];
      context.dialogue.EnterCellAtPointer(key);
      const CellRef now = context.window.CurrentCell();
      // The entry ended without moving the pointer, so it already stands on the cell of `index`.
      if (now == entered) continue;
      const auto found = std::find(cells.begin(), cells.end(), now);
      if (found != cells.end()) {
        index = static_cast<int>(found - cells.begin());
      } else {
        // The pointer left the listed cells, so the step is one place in the list from the entered
        // cell, not to the nearest cell. With A3, A7 and B2 listed, an entry in A3 that ends on B3
        // goes on to A7, because B3 comes after A3 in column order.
        index = (index + (VisitedBefore(entered, now) ? 1 : count - 1)) % count;
      }
    } else {
      continue;
    }
    context.window.GoTo(cells[static_cast<size_t>(index)]);
  }
  // The bounds are lifted first, as the starting cell may lie outside the range.
  context.window.SetPointerBounds(RangeRef::None());
  context.window.GoTo(home);
}

MenuAfter DataInputCommand(CommandContext& context) {
  RangeRef range = RangeRef::None();
  if (!context.dialogue.AskRangeWithDefault("Define DATA Input Range", range, 0)) {
    return MenuAfter::kClose;
  }
  // The range prompt would stand over the entries' edit line.
  context.window.ClearControlPanel();
  RunDataInput(context, range);
  return MenuAfter::kClose;
}

}  // namespace planix
