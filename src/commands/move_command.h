// Moving a block of cells (command 3).
//
// The cells themselves move: their nodes are taken out of the source rows
// and linked into the destination rows, so every reference to a moved cell
// follows it. A cell already standing where a moved one arrives is deleted
// as a position: references to it become invalid (ERR) and stored ranges
// with a corner on it are unset. Formulas whose ranges change shape or
// content have their dependencies entered again and are recalculated.
// Stored ranges move with the block: a corner inside the source moves by
// the distance moved.
//
// Errors, each leaving the sheet unchanged: error 3 when the destination's
// bottom-right corner is off the sheet; error 5 when global protection is on
// and any destination position outside the source is protected (the
// position's format, or the global default where there is no cell), every
// one checked before anything moves; error 0 when the row directory has no
// room for the destination rows.
#pragma once

#include "commands/command_context.h"
#include "commands/structure_change.h"

namespace planix {

class FormulaEngine;

StructureOutcome MoveCells(FormulaEngine& engine, RangeRef source, CellRef destination);

// "Move Cell(s) FROM: " (pointing, anchored at the cell pointer), then
// "Move Cell(s) TO: " (pointing from the source's bottom-right corner); ESC
// at TO asks FROM again, ESC at FROM leaves. The cell pointer is back where
// it was afterwards.
MenuAfter MoveCommand(CommandContext& context);  // 3

// The FROM and TO questions of Move and Copy under `title`; false after ESC
// at FROM. The cell pointer is back where it was.
bool AskFromTo(CommandContext& context, std::string_view title, RangeRef& from, RangeRef& to);

}  // namespace planix
