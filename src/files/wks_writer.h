// Writes a worksheet file into memory: a full save, or a range export.
//
// A full save writes record 0 (version 0404h), record 6 (the active area: 0,
// 0, last used column, last used row), the settings records in their fixed
// order (the "G!" pseudo-name first among the names), the cells, record 1,
// 1A 00, the extension part, record 1 and 1A 1A. A range export writes
// records 0 and 6 (the range's size), the cells of the range with columns
// and rows counted from its top-left corner, and the extension part; no
// settings of the standard part.
//
// Cells, row by row and left to right, as the store hands them out; each
// starts with the cell header (format byte, column word, row word):
//   RealNumber      14, number
//   IntegerNumber   13, 16-bit signed integer
//   Label           15, the text with its prefix, NUL
//   NumberFormula   16, value (00 00 00 00 00 00 F0 7F when it is ERR),
//                   code size c = n - 1 (word), bytes 2..n of the code in
//                   file form (formula_file_form.h)
//   StringFormula   16 with the value slot 00 00 00 00 00 00 F0 7F, then 51:
//                   cell header, the current string, NUL
//   Blank           12, header only, unless it would come back the same
//                   without the record: a protected blank of the default
//                   format (FFh) that no formula refers to reads back as no
//                   cell at all, and an unprotected one (7Fh) that formulas
//                   refer to is made again (as the placeholder of format 7Fh)
//                   when its referring formulas are linked. Every other blank
//                   is written, so unprotected empty cells stay unprotected.
//                   No blanks at all while the blank-cells toggle is on.
// Relative references in an exported formula keep their offsets and
// absolute ones their cells.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "files/settings_name.h"
#include "files/wks_settings.h"
#include "formula/opcode_table.h"
#include "store/cell_ref.h"

namespace planix {

class CellStore;

struct WksWriteInput {
  CellStore& store;
  const OpcodeTable& table;
  WksSettingsRegistry& settings;
  WorksheetFlags flags;
  std::optional<RangeRef> export_range;  // a range export instead of a full save
  bool skip_blanks = false;              // the blank-cells toggle
  // The first cell written and every 32nd after it (the progress display).
  std::function<void(CellRef)> progress;
};

std::vector<uint8_t> WriteWorksheet(const WksWriteInput& input);

}  // namespace planix
