// Reading cells for the lookup and reference functions.
#pragma once

#include "formula/function_call.h"
#include "formula/sheet_view.h"

namespace planix {

// A cell's value as a cell reference reads it: a number, a string
// formula's text, a label's text without its prefix, the empty text for a
// blank; ERR for an ERR formula and for a position without a cell (node 0,
// or a node without a record).
EvalValue CellValue(SheetView& sheet, NodeHandle node);

// The same for a position (ERR for a position off the sheet).
EvalValue CellValueAt(SheetView& sheet, CellRef cell);

// A value as the function's result.
void SetResult(FunctionCall& call, const EvalValue& value);

}  // namespace planix
