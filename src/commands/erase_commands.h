// Erasing: range erase (command 24) and erasing the whole worksheet (14).
#pragma once

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;
class FormulaEngine;

struct EraseResult {
  int erased = 0;         // cells that became blanks
  bool pictures = false;  // a picture anchor lost its picture
  bool failed = false;    // a cell could not get the memory for its blank
};

// Every cell of the range becomes a blank that keeps its format and its
// dependents; with global protection on, protected cells are left alone. A
// picture anchor (format 7Ch) gets format 7Fh. The formulas that depend on
// erased cells are recalculated (in manual mode they wait for the next
// recalculation).
EraseResult EraseRange(FormulaEngine& engine, RangeRef range);

// The part of a new worksheet that the layers below the screen hold: no
// cells, every column at the global width and the global width the default,
// the default label prefix "'", one window; then the screen is redrawn.
void ResetToNewWorksheet(CommandContext& context);

MenuAfter RangeEraseCommand(CommandContext& context);      // 24
MenuAfter EraseWorksheetCommand(CommandContext& context);  // 14: "No Yes"

}  // namespace planix
