// Inserting and deleting whole columns and rows (commands 13 and 16), and
// inserting a page break.
//
// Cells move by re-linking: a column shift rewrites the column byte of each
// moved node, a row shift attaches whole row lists to their new row numbers
// and rewrites the row field of each record. Nodes keep their handles, so
// formulas follow the cells they name. The width table and every stored
// range of the RangeRegistry move with the cells; formulas whose ranges
// change shape have their dependencies entered again and are recalculated.
//
// Insert n columns at c: fails with error 1 (nothing changed) when the last
// used column plus n would reach 256. Nodes at c and beyond move n right;
// the width entries c..255-n move to c+n..255, and c..c+n-1 keep theirs.
// Stored range corners in columns c..255 move n right (kept on the sheet).
//
// Delete n columns at c: the count is cut so the deleted columns end at the
// last used column (none when c lies beyond it). References to the deleted
// cells become invalid (ERR), stored ranges with a corner in the deleted
// columns become unset, the cells beyond move n left, the width entries
// c+n..255 move n left and the last n become the default.
//
// Rows likewise, within the panel that holds the last row named (the whole
// sheet without panels): insertion fails with error 2 when the last used row
// plus n would reach 8192, or, with panels, when cells stand in the last n
// rows of that panel (they would be pushed out of it; blanks of a default
// format that no formula names, such as the inside of a range, are dropped
// instead); rows of later panels stay where they are, and the last used row
// changes only when it lies in the panel. Stored range corners move with the
// rows of the panel.
//
// The last used column and row never go below 0.
#pragma once

#include "commands/command_context.h"
#include "commands/structure_change.h"

namespace planix {

class FormulaEngine;

StructureOutcome InsertColumns(FormulaEngine& engine, int column, int count);
StructureOutcome DeleteColumns(FormulaEngine& engine, int column, int count);
StructureOutcome InsertRows(FormulaEngine& engine, int row, int count,
                            int page_length = kDefaultPageLength);
StructureOutcome DeleteRows(FormulaEngine& engine, int row, int count,
                            int page_length = kDefaultPageLength);

// "Insert " with "Column Row Page ", then "Insert at Cell(s) :" (pointing):
// the count is the range's width or height. Page inserts rows as Row does
// and then enters the page-break label "|::" at the cell pointer.
MenuAfter InsertCommand(CommandContext& context);  // 13
// "Delete " with "Column Row ", then "Delete at Cell(s) :".
MenuAfter DeleteCommand(CommandContext& context);  // 16

inline constexpr std::string_view kInsertOptionText = "Column Row Page ";
inline constexpr std::string_view kDeleteOptionText = "Column Row ";
inline constexpr std::string_view kPageBreakLabel = "|::";

}  // namespace planix
