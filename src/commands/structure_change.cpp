/*
 * Gives the structural commands a shared way to report failures and to move cells by re-linking
 * row lists. A row's nodes form a singly linked list in column order, ended by handle 0.
 * ExtractSegment takes a run out and SpliceSegment links it in; EnsureRowGroups has to come first,
 * since neither checks whether setting a row head succeeded.
 */
#include "commands/structure_change.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "commands/dialogue.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

// Indexed by StructureError, so the order must follow the enum's values.
constexpr std::array<std::string_view, 6> kErrorTexts{
    "Error",       "Cells in Last Column", "Cells in Bottom Row",
    "Move Error ", "Copy Error",           "Protected Cells",
};

}  // namespace

bool EnterAsTyped(CommandContext& context, std::string_view text, CellRef cell) {
  return context.entry.StoreEntry(text, cell) == EntryOutcome::kStored;
}

int MemoryStatusNumber(const MemoryManager& memory) {
  if (memory.node_error_code() != 0) return memory.node_error_code();
  return memory.swap_error_code();
}

std::string StructureErrorText(StructureError error, const MemoryManager& memory) {
  std::string text(kErrorTexts[static_cast<size_t>(error)]);
  text += ':';
  text += std::to_string(MemoryStatusNumber(memory));
  return text;
}

void ReportStructureOutcome(CommandContext& context, const StructureOutcome& outcome) {
  if (outcome.error) {
    context.dialogue.ShowError(StructureErrorText(*outcome.error, context.store.memory()));
  }
  context.store.errors().Clear();
}

// Row 70 with 60-row panels gives (70 / 60 + 1) * 60 - 1 = 119. A length of 0 or less, or of at
// least a whole sheet, means one panel down to the last row.
int PanelEnd(int row, int page_length) {
  if (page_length <= 0 || page_length >= kRowCount) return kRowCount - 1;
  return std::min(kRowCount - 1, (row / page_length + 1) * page_length - 1);
}

bool EnsureRowGroups(CellStore& store, int first_row, int last_row) {
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, kRowCount - 1);
  // Groups hold 64 rows. Writing a row's own head back changes no list but makes the store provide
  // the group; rows 70..200 touch groups 1 to 3 through rows 70, 128 and 192.
  for (int g = first_row >> 6; g <= last_row >> 6 && first_row <= last_row; ++g) {
    const int row = std::max(g << 6, first_row);
    if (!store.SetRowHead(row, store.RowHead(row))) return false;
  }
  return true;
}

RowSegment ExtractSegment(CellStore& store, int row, int first_column, int last_column) {
  RowSegment segment;
  segment.row = row;
  NodeHandle prev = 0;
  NodeHandle n = store.RowHead(row);
  while (n != 0 && store.NodeColumn(n) < first_column) {
    prev = n;
    n = store.NodeNext(n);
  }
  if (n == 0 || store.NodeColumn(n) > last_column) return segment;
  segment.head = n;
  while (true) {
    const NodeHandle next = store.NodeNext(n);
    if (next == 0 || store.NodeColumn(next) > last_column) break;
    n = next;
  }
  segment.tail = n;
  const NodeHandle after = store.NodeNext(n);
  if (prev == 0) {
    store.SetRowHead(row, after);
  } else {
    store.SetNodeNext(prev, after);
  }
  return segment;
}

void SpliceSegment(CellStore& store, int row, const RowSegment& segment) {
  if (segment.empty()) return;
  // The head's column decides the place, so the nodes must already carry their new columns.
  const int column = store.NodeColumn(segment.head);
  NodeHandle prev = 0;
  NodeHandle n = store.RowHead(row);
  while (n != 0 && store.NodeColumn(n) < column) {
    prev = n;
    n = store.NodeNext(n);
  }
  // Replaces the tail's old link, which ExtractSegment left pointing into the source row.
  store.SetNodeNext(segment.tail, n);
  if (prev == 0) {
    store.SetRowHead(row, segment.head);
  } else {
    store.SetNodeNext(prev, segment.head);
  }
}

}  // namespace planix
