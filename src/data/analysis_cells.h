// Reading and writing the numbers of regression, goal seek and the matrix
// commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;

// The number a cell holds: a number, or a numeric formula whose value is no
// ERR. nullopt for labels, blanks, string formulas, ERR and no cell.
std::optional<double> NumericCellValue(CellStore& store, CellRef cell);

// A result into a cell through the entry rules (protection, recalculation
// of its dependents). On failure the error box shows why ("Protected Cell",
// "Out of Memory", "Out of Range") and the answer is false.
bool StoreResultNumber(CommandContext& context, double value, CellRef cell);
bool StoreResultEntry(CommandContext& context, std::string_view text, CellRef cell);

// `cell` moved by whole rows and columns; an invalid cell past the sheet's
// edge (the store refuses it).
CellRef OffsetCell(CellRef cell, int rows, int columns);

// A word of an option line with a status after it: the blanks inside become
// NULs (shown as blanks), as option words are split at blanks.
std::string OptionWordWithStatus(std::string_view word, std::string_view status);

}  // namespace planix
