/*
 * Stores cells and their positions in two parallel vectors, in order of creation, with a map from
 * position key to vector index that gives row-major order. A handle encodes that index, so it
 * stays good as the vectors grow. HandleOf is where cells come into being; At and NodeForReference
 * go through it, while FindNode looks up without creating. Calls that take a handle check it
 * through CellOf first.
 */
#include "formula/memory_sheet.h"

namespace planix {

NodeHandle MemorySheet::HandleOf(CellRef cell) {
  auto it = by_position_.find(Key(cell));
  if (it != by_position_.end()) return HandleFor(it->second);
  size_t index = cells_.size();
  cells_.emplace_back();
  positions_.push_back(cell);
  by_position_.emplace(Key(cell), index);
  return HandleFor(index);
}

// The reference holds until the next cell is created, as growing cells_ may move its elements.
MemorySheet::Cell& MemorySheet::At(CellRef cell) {
  return cells_[IndexOf(HandleOf(cell))];
}

MemorySheet::Cell* MemorySheet::CellOf(NodeHandle node) {
  // A low word outside 1..64 is no slot: handle 0 fails here, and so does a reference whose
  // absolute flags (bits 10 and 11) are still set. Index 64 has the handle 0x10001, page 1 and
  // slot 1.
  if ((node & 0xFFFF) == 0 || (node & 0xFFFF) > 64) return nullptr;
  size_t i = IndexOf(node);
  return i < cells_.size() ? &cells_[i] : nullptr;
}

NodeHandle MemorySheet::NodeForReference(CellRef cell) {
  return cell.IsValid() ? HandleOf(cell) : 0;
}

std::optional<CellRef> MemorySheet::PositionOf(NodeHandle node) {
  if (CellOf(node) == nullptr) return std::nullopt;
  return positions_[IndexOf(node)];
}

NodeHandle MemorySheet::FindNode(CellRef cell) {
  auto it = by_position_.find(Key(cell));
  return it == by_position_.end() ? 0 : HandleFor(it->second);
}

CellReading MemorySheet::Read(NodeHandle node) {
  CellReading r;
  const Cell* c = CellOf(node);
  if (c == nullptr) return r;
  r.exists = true;
  r.kind = c->kind;
  r.error = IsFormulaKind(c->kind) && c->error;
  if (IsNumericKind(c->kind)) r.number = r.error ? 0 : c->number;
  if (IsTextKind(c->kind)) r.text = c->text;
  return r;
}

bool MemorySheet::ForEachInRange(RangeRef range,
                                 const std::function<bool(CellRef, NodeHandle)>& f) {
  if (!range.IsSet()) return true;
  RangeRef r = range.Normalized();
  for (auto it = by_position_.lower_bound(Key(r.First())); it != by_position_.end(); ++it) {
    CellRef cell = positions_[it->second];
    // Keys sort by row first, so no later cell can be in the range.
    if (cell.row > r.last_row) break;
    if (cell.column < r.first_column || cell.column > r.last_column) continue;
    if (!f(cell, HandleFor(it->second))) return false;
  }
  return true;
}

bool MemorySheet::FormulaCodeOf(NodeHandle node, FormulaCode& code) {
  const Cell* c = CellOf(node);
  if (c == nullptr || !IsFormulaKind(c->kind)) return false;
  code = c->code;
  return true;
}

void MemorySheet::StoreResult(NodeHandle node, const EvalValue& value) {
  Cell* c = CellOf(node);
  if (c == nullptr || !IsFormulaKind(c->kind)) return;
  c->error = value.error;
  // An error is kept as a number formula with value 0 and no text, whatever kind the formula had
  // before.
  c->kind = !value.error && value.is_string() ? CellKind::kStringFormula : CellKind::kNumberFormula;
  c->number = value.error ? 0 : value.number;
  c->text = c->kind == CellKind::kStringFormula ? value.text : std::string();
}

}  // namespace planix
