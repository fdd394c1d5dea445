// The cross-reference report of a range, line by line (without line ends).
// Every line starts with left-margin blanks:
//
//   FILE NAME : Cross Reference Report A1..C9
//   (empty)
//   CELL  ,  TYPE , COUNT : REFERENCES
//   ===== (80 minus the margin)
//
// then, for every cell of the range that exists, row by row and left to
// right: the address padded to 6, ", ", the kind name padded to 10 ("-Err!"
// appended for an error value), the number of cells that depend on it
// right-aligned in 3, " : ", and their addresses in the order of the sheet,
// each padded to 8, seven on a line, further lines indented by the margin
// plus 26 blanks; then an empty line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/cell_ref.h"


namespace planix {

class CellStore;
class Dependencies;

struct CrossReferenceLayout {
  std::string file_name;
  int left_margin = 0;  // 0..240
  int page_length = kDefaultPageLength;
};

void WriteCrossReference(CellStore& store, Dependencies& dependencies, RangeRef range, const CrossReferenceLayout& layout,
                         const std::function<void(std::string_view line)>& line);

}  // namespace planix
