// Data input: the cell pointer held inside a range and moved only among its
// unprotected cells, where the user types entries as in READY mode.
//
// The unprotected cells are the range's stored cells (blank ones included)
// whose format byte has the protection bit clear, whether or not the
// worksheet's protection is on. They are visited down each column, column
// after column, wrapping around at both ends. Right and Down go to the next,
// Left and Up to the previous; F2 or a printable key starts a cell entry
// there; ESC ends the mode; other keys do nothing. An entry that ends with a
// movement key and leaves the pointer off the unprotected cells goes on to
// the next one (previous one) in the direction it moved. Afterwards the
// pointer may reach the whole sheet again and is back where it was.
#pragma once

#include <vector>

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;

inline constexpr std::string_view kDataInputIndicator = " INPUT? ";

// In visiting order.
std::vector<CellRef> UnprotectedCells(CellStore& store, RangeRef range);

// The mode over `range`; with no unprotected cell it ends at once.
void RunDataInput(CommandContext& context, RangeRef range);

MenuAfter DataInputCommand(CommandContext& context);  // 106

}  // namespace planix
