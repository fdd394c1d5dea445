// The text of one sheet row as the worksheet shows it: what each cell shows
// in its column, and the laying of a row's cells side by side. The worksheet
// display adds the attributes on top (ui/worksheet_display_row.h); the print
// job prints the text as it stands. One set of rules for both:
//
// Each cell's text is laid at its column's start plus its padding. A cell
// with contents first blanks its own column, so a label spilling in from the
// left is cut there; text longer than its column runs on into the next
// columns until a later cell with contents overwrites it. Columns of width 0
// show nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "store/cell_ref.h"
#include "store/display_format.h"
#include "store/international.h"

namespace planix {

class CellStore;
using BlockHandle = uint32_t;

// What one cell shows in a column.
struct CellShown {
  std::string text;
  int padding = 0;
  bool contents = false;  // blanks its column before its text is laid
  bool negative = false;  // a number below zero
  bool error = false;     // a formula whose value is an error
  // Format 7Bh: the attribute the value selects.
  std::optional<uint8_t> attribute;
};

struct RowTextOptions {
  const InternationalSettings* international = nullptr;
  uint8_t default_format = 0x71;   // the format of cells of format 7Fh
  RenderOptions render;            // zero display
  bool pictures_as_blank = false;  // picture anchors show as blanks
  // The text of a formula cell (shown for format 75h). Null or empty: the
  // stored value is shown instead.
  const std::function<std::string(CellRef)>* formula_text = nullptr;
  // A picture anchor (label of format 7Ch) was laid.
  const std::function<void(int row, int column)>* add_picture = nullptr;
};

// The format a cell shows with: 7Fh becomes the default format.
uint8_t ResolveFormat(uint8_t format, uint8_t default_format);

void ShowCell(CellStore& store, const RowTextOptions& options, CellRef cell, BlockHandle record,
              int width, CellShown& out);

// One cell after its text went into the row: its column starts at `from`,
// its text ended at `text_end` (cut to the row).
struct LaidCell {
  CellRef cell;
  BlockHandle record;
  size_t from;
  int width;
  size_t text_end;
  const CellShown& shown;
};

// Lays the cells of `row`, columns lead..last, into `text`, which becomes
// `size` characters (blanks where nothing is laid). `starts` holds the 257
// cumulative column starts (starts[c] is column c's offset from column A).
// `on_cell`, when given, sees each laid cell in turn.
void LayRowText(CellStore& store, const RowTextOptions& options, std::span<const int32_t> starts,
                int row, int lead, int last, size_t size, std::string& text,
                const std::function<void(const LaidCell&)>* on_cell = nullptr);

// The box-drawing text of a blank of format 7Dh in a column of `width`, from
// which of its four neighbours are boxed blanks too.
std::string BoxCellText(bool up, bool down, bool left, bool right, int width);

}  // namespace planix
