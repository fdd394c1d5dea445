// What the worksheet display needs from the settings of the shell and of the
// layers above it. The shell fills one DisplaySettings from the settings block
// and the command line and keeps it current; the display reads it on every
// draw and writes back only `end_mode` and the pointer words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/cell_ref.h"
#include "store/international.h"

namespace planix {

struct DisplaySettings {
  // Screen geometry (rows and columns 0-based).
  int screen_rows = 25;
  int screen_cols = 80;
  int panel_row = 0;       // control panel line 0: address and contents
  int panel_lines = 2;     // control panel lines above the window area
  int fn_line_row = 23;    // the function-key line
  int indicator_row = 24;  // the status line, with the mode indicator box
  int indicator_col = 35;  // the box starts one column before this

  // Screen characters (code page 437).
  uint8_t separator_char = 0xB3;   // between columns in the column-letter row
  uint8_t dot_line_char = '.';     // fill of the column-letter row
  uint8_t background_char = 0xB0;  // outside the windows
  uint8_t hscroll_char = 0xB1;
  uint8_t vscroll_char = 0xB1;
  uint8_t point_char = 0x04;  // scroll-bar thumb

  int page_length = kDefaultPageLength;  // rows per panel
  bool end_mode = false;                 // End was pressed; the display toggles it
  uint8_t error_attr = 0x47;             // "# WAIT #"

  bool border_on = true;          // letters, row numbers, bars, status line, panel line 0
  bool screen_updating = true;    // cleared while a macro runs with updates off
  bool panel_updating = true;     // the control panel lines are written
  bool centre_letters = false;    // "/CT": column letters centred in their column
  bool show_unprotected = false;  // "/DW": "UnPro" colour even with protection off
  bool highlight_negative = false;
  bool zero_blank = false;        // zero values shown blank
  bool grid_mark = false;         // graphics choices: dotted line under each character row
  bool pictures_enabled = false;  // picture anchors are drawn as blanks
  uint8_t picture_colour = 0x07;  // graph background x 16 + 7

  // Status line.
  bool manual_recalc = false;
  bool recalc_fixed = false;         // "/NR"
  bool protection_unlocked = false;  // "UNLK"
  uint32_t memory_total = 1;         // MemoryTotal: free heap plus pool at start

  std::string function_key_line =
      " F1:? F2:Edit F3:Macro F4:Abs F5:Goto F6:Wind F7:View F9:Calc F10:Graph ";
  std::string worksheet_name;  // shown in window frames, at most 12 characters

  // Number texts; null means the defaults.
  const InternationalSettings* international = nullptr;

  // The cell pointer as last drawn (the pointer words of the settings block).
  int pointer_screen_col = 6;
  int pointer_screen_row = 6;
  int pointer_width = 9;
};

// What the display asks of the layers above it. Any of them may be empty.
struct DisplayHooks {
  // The text of a formula cell (shown for format 75h and on the control
  // panel). Empty: the stored value is shown instead.
  std::function<std::string(CellRef)> formula_text;
  // The trace marks of the audit commands: 0 none, 1 or 2.
  std::function<int(CellRef)> trace_mark;
  // A picture anchor (label of format 7Ch) came into view.
  std::function<void(int row, int column)> add_picture;
  // The pictures over the sheet, after a window was drawn.
  std::function<void()> draw_pictures;
  // True while pictures are listed: a scroll redraws the window, so they
  // move with the rows (or leave when no longer wholly shown).
  std::function<bool()> pictures_listed;
};

// The cells the pointer may reach; the data-input command narrows them.
struct PointerBounds {
  int first_column = 0;
  int first_row = 0;
  int last_column = kColumnCount - 1;
  int last_row = kRowCount - 1;
};

}  // namespace planix
