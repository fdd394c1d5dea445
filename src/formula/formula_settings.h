// Settings the compiler, renderer and evaluator share: the separators, the
// page length of addresses, and the hooks through which the upper layers
// supply range names, the macro status value and the cell pointer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formula/char_classes.h"
#include "store/cell_ref.h"

namespace planix {

// Range names (filled by the range-name commands; empty means no names).
struct NameHooks {
  // An upper-case name without "$" -> its range, nullopt when there is none.
  std::function<std::optional<RangeRef>(std::string_view name)> range_of_name;
  // A range (corners as stored, first = written first) -> the name to show
  // for it, nullopt when no name has exactly that range.
  std::function<std::optional<std::string>(RangeRef range)> name_of_range;
};

struct FormulaSettings {
  CharClasses chars;  // argument separator and decimal character
  int page_length = kDefaultPageLength;
  NameHooks names;
  // The word STATUS compiles to this value at the moment of compiling.
  std::function<double()> status_value;
  // The word CURSOR stands for this cell.
  std::function<CellRef()> cursor;
};

}  // namespace planix
