#include "commands/structure_change.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "commands/dialogue.h"
#include "formula/formula_engine.h"
#include "store/cell_record.h"
#include "store/cell_store.h"

namespace planix {

namespace {

constexpr std::array<std::string_view, 6> kErrorTexts{
    "Error",       "Cells in Last Column", "Cells in Bottom Row",
    "Move Error ", "Copy Error",           "Protected Cells",
};

bool StartsValue(uint8_t c, char decimal_char) {
  return (c >= '0' && c <= '9') || c == static_cast<uint8_t>(decimal_char) || c == '+' ||
         c == '-' || c == '(' || c == '@' || c == '#' || c == '$' || c == '!' || c == '%';
}

// A whole-number text as typed: sign, digits with one decimal character, an
// optional exponent.
std::optional<double> WholeNumber(std::string_view text, char decimal_char) {
  std::string plain(text);
  for (char& c : plain) {
    if (c == decimal_char) c = '.';
  }
  size_t i = 0;
  if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < plain.size() && (plain[i] == 'E' || plain[i] == 'e')) {
    size_t j = i + 1;
    if (j < plain.size() && (plain[j] == '+' || plain[j] == '-')) ++j;
    const size_t exponent_start = j;
    while (j < plain.size() && plain[j] >= '0' && plain[j] <= '9') ++j;
    if (j == exponent_start) return std::nullopt;
    i = j;
  }
  if (i != plain.size()) return std::nullopt;
  const size_t start = plain[0] == '+' ? 1 : 0;
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data() + start, plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

}  // namespace

bool EnterAsTyped(CommandContext& context, std::string_view text, CellRef cell) {
  if (context.hooks.store_entry) return context.hooks.store_entry(text, cell);
  if (text.empty()) return false;
  FormulaEngine& engine = context.engine;
  const char decimal = engine.settings().chars.decimal_char();
  const uint8_t first = static_cast<uint8_t>(text[0]);
  StoreResult r;
  if (IsLabelPrefix(first) || !StartsValue(first, decimal)) {
    r = context.store.StoreLabel(cell, text);
    if (r.ok()) engine.AfterEntry(r.node);
  } else if (const std::optional<double> number = WholeNumber(text, decimal)) {
    r = engine.StoreNumber(cell, *number);
  } else {
    r = engine.EnterFormula(cell, text);
  }
  return r.ok();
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

int PanelEnd(int row, int page_length) {
  if (page_length <= 0 || page_length >= kRowCount) return kRowCount - 1;
  return std::min(kRowCount - 1, (row / page_length + 1) * page_length - 1);
}

bool EnsureRowGroups(CellStore& store, int first_row, int last_row) {
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, kRowCount - 1);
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
  const int column = store.NodeColumn(segment.head);
  NodeHandle prev = 0;
  NodeHandle n = store.RowHead(row);
  while (n != 0 && store.NodeColumn(n) < column) {
    prev = n;
    n = store.NodeNext(n);
  }
  store.SetNodeNext(segment.tail, n);
  if (prev == 0) {
    store.SetRowHead(row, segment.head);
  } else {
    store.SetNodeNext(prev, segment.head);
  }
}

}  // namespace planix
