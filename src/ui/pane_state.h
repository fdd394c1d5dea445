// One pane of a worksheet window: where its cell pointer is, which part of the
// sheet it shows and where on the screen it lies.
//
// PaneState, 31 bytes as stored in a WindowRecord (little-endian words):
//    0  pointer column          16  title columns (frozen)
//    2  pointer row             18  title rows (frozen)
//    4  default format (low     20  first title column
//       byte: the FormatByte    22  first title row
//       cells of format 7Fh     24  grid origin column G: the row-number field
//       take in this pane)          occupies screen columns G-7..G-2, grid
//    6  default width (columns      text starts at column G-1
//       whose width byte is 255)26  first grid row: screen row of the first
//    8  last visible column         scrolling sheet row
//   10  visible rows (scrolling 28  grid width: characters for sheet columns
//       rows, titles excluded)  30  pane byte (8 bits, carried; the letter
//   12  first visible column        row is always derived: first grid row -
//   14  top row                     title rows - 1)
//
// Frozen title rows are shown on the screen rows just above the first grid
// row, frozen title columns at the left of the grid; the scrolling part
// never shows a title row or column.
#pragma once

#include <cstdint>

namespace planix {

struct PaneState {
  static constexpr int kSize = 31;

  int16_t pointer_column = 0;
  int16_t pointer_row = 0;
  uint16_t default_format = 0x71;
  int16_t default_width = 9;
  int16_t last_visible_column = 7;
  int16_t visible_rows = 20;
  int16_t first_visible_column = 0;
  int16_t top_row = 0;
  int16_t title_columns = 0;
  int16_t title_rows = 0;
  int16_t first_title_column = 0;
  int16_t first_title_row = 0;
  int16_t grid_origin_column = 7;
  int16_t first_grid_row = 2;
  int16_t grid_width = 72;
  uint8_t pane_byte = 0;

  // Screen row of the pane's column letters.
  int ColumnLetterRow() const { return first_grid_row - title_rows - 1; }
  // Screen column where the grid text (title columns first) starts.
  int GridTextColumn() const { return grid_origin_column - 1; }
  // Lowest row and column the scrolling part may show (below and right of
  // the frozen titles).
  int ScrollingRowStart() const { return title_rows > 0 ? first_title_row + title_rows : 0; }
  int ScrollingColumnStart() const {
    return title_columns > 0 ? first_title_column + title_columns : 0;
  }

  void Pack(uint8_t* out) const;
  static PaneState Unpack(const uint8_t* in);
  bool operator==(const PaneState&) const = default;
};

// The pane of the first window of a new worksheet: pointer at A1, default
// format 71h, default width 9, columns A..H and 20 rows visible, grid origin 7,
// first grid row 2, grid width 72.
inline constexpr PaneState kDefaultPaneState{};

}  // namespace planix
