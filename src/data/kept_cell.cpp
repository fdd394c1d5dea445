#include "data/kept_cell.h"

#include <span>

#include "formula/formula_code.h"
#include "formula/formula_engine.h"
#include "store/cell_store.h"

namespace planix {

KeptCell KeptCell::Take(CellStore& store, CellRef cell) {
  KeptCell kept;
  kept.cell_ = cell;
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return kept;
  kept.existed_ = true;
  kept.kind_ = store.KindOfRecord(record);
  kept.format_ = store.FormatOf(record);
  switch (kept.kind_) {
    case CellKind::kLabel:
      kept.label_ = std::string(store.LabelText(record));
      break;
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula: {
      const std::span<const uint8_t> code = store.FormulaCodeOf(record);
      kept.code_.assign(code.begin(), code.end());
      break;
    }
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      kept.value_ = store.ValueOf(record);
      break;
    case CellKind::kBlank:
      break;
  }
  return kept;
}

bool KeptCell::PutBack(FormulaEngine& engine) const {
  CellStore& store = engine.store();
  StoreResult back;
  switch (existed_ ? kind_ : CellKind::kBlank) {
    case CellKind::kLabel:
      back = store.StoreLabel(cell_, label_, format_);
      break;
    case CellKind::kNumberFormula:
    case CellKind::kStringFormula:
      back = engine.StoreFormula(cell_, FormulaCode::FromBytes(code_), format_);
      break;
    case CellKind::kRealNumber:
    case CellKind::kIntegerNumber:
      back = store.StoreNumber(cell_, value_, format_);
      break;
    case CellKind::kBlank:
      back = store.StoreBlank(cell_, format_);
      break;
  }
  if (!back.ok()) return false;
  engine.AfterEntry(back.node);
  // A position that had no record loses the blank again, unless formulas
  // now refer to it through it (then it stays their placeholder).
  if (!existed_) return store.FreeCell(cell_).ok();
  return true;
}

}  // namespace planix
