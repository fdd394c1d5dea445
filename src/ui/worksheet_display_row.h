// Rendering one sheet row of a pane: a character string and a parallel
// attribute string for a run of columns, built by walking the row's cell list
// once from left to right. The text follows the rules of store/row_text.h,
// which the print job shares. A cell's attribute covers its column, or its
// text where that runs further, whenever it differs from the "Value" colour.
#pragma once

#include <cstdint>
#include <string>

#include "store/cell_ref.h"
#include "store/display_format.h"
#include "store/international.h"
#include "store/row_text.h"
#include "ui/colour_table.h"
#include "ui/worksheet_display_layout.h"
#include "ui/worksheet_display_settings.h"

namespace planix {

class CellStore;

struct RenderedRow {
  std::string text;   // CP437
  std::string attrs;  // one attribute byte per character
};

// Everything a row needs besides the row number; built once per draw.
struct RowRenderContext {
  CellStore* store = nullptr;
  const ColumnLayout* layout = nullptr;
  const ColourTable* colours = nullptr;
  const InternationalSettings* international = nullptr;
  const DisplayHooks* hooks = nullptr;
  uint8_t default_format = 0x71;  // the pane's format for cells of format 7Fh
  RenderOptions render;           // zero display
  bool highlight_negative = false;
  bool show_unprotected = false;   // protection on, or "/DW"
  bool pictures_as_blank = false;  // graphics choice or pictures enabled
  uint8_t picture_colour = 0x07;
};

// The text and attributes of columns first..last of `row`, `width`
// characters from the left edge of `first`. With `spill`, up to three columns
// left of `first` (whose widths add up to less than 160) are rendered too, so
// long labels from there run into view.
void RenderRow(const RowRenderContext& context, int row, int first, int last, int width, bool spill,
               RenderedRow& out);

}  // namespace planix
