/*
 * Reads operands for the numeric commands and puts results back into the sheet. Reading looks
 * straight at the store's cell record, while writing goes through the entry layer; when a number
 * cannot be stored, the store's error state is turned into an error box here.
 */
#include "data/analysis_cells.h"

#include <algorithm>

#include "commands/dialogue.h"
#include "commands/store_entry.h"
#include "store/cell_record.h"
#include "store/cell_store.h"
#include "store/error_state.h"

namespace planix {

namespace {

// The message is copied out before Clear resets the error state, so the state is already reset
// when the box opens. Without a message, the out-of-memory flag picks one of two fallback texts.
void ReportAnalysisStoreFailure(CommandContext& context) {
  ErrorState& errors = context.store.errors();
  std::string message = errors.message();
  if (message.empty()) message = errors.out_of_memory() ? "Out of Memory" : "Out of Range";
  errors.Clear();
  context.dialogue.ShowError(message);
}

}  // namespace

std::optional<double> NumericCellValue(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return std::nullopt;
  const KindByte kind_byte = store.KindByteOf(record);
  // The error bit is tested apart from the kind, since a cell of numeric kind can still carry ERR.
  if (!IsNumericKind(KindOf(kind_byte)) || (kind_byte & kKindErrorBit) != 0) return std::nullopt;
  return store.ValueOf(record);
}

bool StoreResultNumber(CommandContext& context, double value, CellRef cell) {
  if (context.entry.StoreNumber(value, cell)) return true;
  ReportAnalysisStoreFailure(context);
  return false;
}

bool StoreResultEntry(CommandContext& context, std::string_view text, CellRef cell) {
  // StoreEntry shows its own error box.
  return context.entry.StoreEntry(text, cell) == EntryOutcome::kStored;
}

CellRef OffsetCell(CellRef cell, int rows, int columns) {
  const int column = cell.column + columns;
  const int row = cell.row + rows;
  // The sums are ints, so the edge is tested before they are narrowed to 16 bits.
  if (column >= kColumnCount || row >= kRowCount) return CellRef{-1, -1};
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

std::string OptionWordWithStatus(std::string_view word, std::string_view status) {
  std::string text(word);
  text.append(status);
  // Runs after the append, so blanks in the status become NULs too.
  std::replace(text.begin(), text.end(), ' ', '\0');
  return text;
}

}  // namespace planix
