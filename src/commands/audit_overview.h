// The overview map: one screen that shows where the sheet's cells are and
// of which kind.
//
//   row 0      "PLANIX........... Global Overview [ " NAME (12) "] : A1.." last cell
//   row 1      the frame's top, column letters every fourth map column
//   rows 2..   L map lines: the first row number of the block (4 wide), the
//              frame, 65 map characters, the frame
//   then       the frame's bottom, a line of percentages and a line of kind
//              names, kinds 0..6 in fields of 10 (no percentages for an
//              empty sheet)
//
// L is the screen height minus 8, at most 40. A map character stands for R
// rows by C columns: R = (last used row + 1) / L + 1 and C = (last used
// column + 1) / 65 rounded up, both at least 1; a block's character is the
// first letter of the kind name of its last cell (row by row), "." when it
// has none. An error value counts as kind 6.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "store/cell_ref.h"

namespace planix {

class CellStore;

inline constexpr int kOverviewMapColumns = 65;
inline constexpr int kOverviewMaxLines = 40;

struct OverviewLayout {
  int screen_rows = 25;
  int screen_columns = 80;
  std::string file_name;  // its name part is shown
  int page_length = kDefaultPageLength;
};

struct OverviewMap {
  int lines = 1;                 // L
  int rows_per_line = 1;         // R
  int columns_per_char = 1;      // C
  std::vector<std::string> map;  // L lines of 65 characters
  std::array<int, 7> counts{};   // cells by kind 0..6
  int total = 0;
};

OverviewMap BuildOverviewMap(CellStore& store, int screen_rows);
// The screen: exactly screen_rows lines of screen_columns CP437 bytes.
std::vector<std::string> OverviewLines(CellStore& store, const OverviewLayout& layout);

}  // namespace planix
