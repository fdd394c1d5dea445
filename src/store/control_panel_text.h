// Line 0 of the control panel, also the lines of a printed cell listing: the
// current cell's address, its attributes in brackets and its contents as the
// edit line would show them:
//   " A1: text"   " B:C7 [W12 F2]: 3.14"   " A3 [Pr]: "
// Attributes: "W" and the width when the column has a width of its own; the
// short format code when the cell's format is not FFh; "Pr" for a cell
// without record while protection is on. The bracket is left out when empty.
#pragma once

#include <functional>
#include <string>

#include "store/cell_ref.h"
#include "store/international.h"

namespace planix {

class CellStore;

// The cell's contents as the edit line shows them: a number as its read-back text,
// a label with its prefix, a formula as its text (from `formula_text`; without
// it, the stored value), nothing for a blank or an empty position.
std::string CellEditText(CellStore& store, CellRef cell,
                         const std::function<std::string(CellRef)>& formula_text,
                         const InternationalSettings& intl);

// The whole panel line, not padded.
std::string ControlPanelText(CellStore& store, CellRef cell, int page_length,
                             const std::function<std::string(CellRef)>& formula_text,
                             const InternationalSettings& intl);

}  // namespace planix
