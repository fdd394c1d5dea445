// What the structural commands (insert, delete, move, copy and the value
// copies) share: their error texts, their outcome, and the row-list work
// of re-linking cells without copying them.
//
// Error texts, shown with ":" and the memory manager's last status number
// appended ("Cells in Last Column:0"):
//   0 "Error"   1 "Cells in Last Column"   2 "Cells in Bottom Row"
//   3 "Move Error "   4 "Copy Error"   5 "Protected Cells"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "store/cell_ref.h"
#include "store/memory_manager.h"

namespace planix {

class CellStore;

enum class StructureError : uint8_t {
  kError = 0,       // no memory for the row directory
  kLastColumn = 1,  // an insertion would push cells past column IV
  kBottomRow = 2,   // an insertion would push cells past the last row (of the panel)
  kMove = 3,        // the block would not fit on the sheet
  kCopy = 4,        // the copy would not fit, or memory ran out
  kProtected = 5,   // a protected destination under global protection
};

// The memory manager's last status number: its internal-limit code (node
// pages, then swap pages), 0 when none occurred.
int MemoryStatusNumber(const MemoryManager& memory);
std::string StructureErrorText(StructureError error, const MemoryManager& memory);

struct StructureOutcome {
  std::optional<StructureError> error;
  // The cells the command changed (unset when none): recalculated and
  // redrawn, the command's selected range.
  RangeRef changed = RangeRef::None();
  bool ok() const { return !error.has_value(); }
};

// Shows the outcome's error (if any) in the error box and clears the error
// state the command left.
void ReportStructureOutcome(CommandContext& context, const StructureOutcome& outcome);

// The last row of the panel that holds `row`: with panels of `page_length`
// rows (below 8192), the rows of a panel move only within it.
int PanelEnd(int row, int page_length);

// Makes sure every row group of rows first..last exists, so that rows can be
// re-linked there without a failure half way. False when the heap has no
// room for one (nothing else changed).
bool EnsureRowGroups(CellStore& store, int first_row, int last_row);

// A run of a row's nodes taken out of its list: head to tail, in column
// order, tail's next not yet cleared.
struct RowSegment {
  NodeHandle head = 0;
  NodeHandle tail = 0;
  int row = 0;
  bool empty() const { return head == 0; }
};

// Unlinks the nodes of `row` whose columns lie in first..last.
RowSegment ExtractSegment(CellStore& store, int row, int first_column, int last_column);
// Links a segment into `row`, whose list has no node in the segment's
// columns.
void SpliceSegment(CellStore& store, int row, const RowSegment& segment);

// Stores a text as if typed, through the context's entry rules (which report
// their own errors). False when nothing was stored.
bool EnterAsTyped(CommandContext& context, std::string_view text, CellRef cell);

inline CellRef CellAt(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

}  // namespace planix
