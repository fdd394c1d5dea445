/*
 * Reads a cell into an EvalValue and writes an EvalValue out as a call's result; a position is
 * first resolved to its node, then read as one.
 */
#include "formula/fn_cells.h"

namespace planix {

EvalValue CellValue(SheetView& sheet, NodeHandle node) {
  if (node == 0) return EvalValue::Error();
  CellReading c = sheet.Read(node);
  // Checked before the kind, so an ERR formula never passes on its number or text.
  if (!c.exists || c.error) return EvalValue::Error();
  if (IsNumericKind(c.kind)) return EvalValue::Number(c.number);
  return EvalValue::Text(c.text);
}

EvalValue CellValueAt(SheetView& sheet, CellRef cell) {
  if (!cell.IsValid()) return EvalValue::Error();
  return CellValue(sheet, sheet.FindNode(cell));
}

void SetResult(FunctionCall& call, const EvalValue& value) {
  if (value.error) {
    call.SetError();
  } else if (value.is_string()) {
    call.SetText(value.text);
  } else {
    call.SetNumber(value.number);
  }
}

}  // namespace planix
