// Column widths: the cursor's column set interactively (118), back to the
// global width (119), hidden (121); the global width set interactively
// (120); a column range with a skip pattern (122).
//
// The interactive widths stop at 72, the largest width a worksheet file
// keeps, and at the window's width. ESC puts back what the column (or the
// global width) had before.
//
// Column range width: "Enter Column Range to Modify " (pointing), "Enter
// Column Width: " (0..72, offered the global width), "Columns to Skip: "
// (0..255, offered the last skip). From the range's first column on, one
// column gets the width, then `skip` columns are passed over, to the range's
// last column. ESC at the skip goes back to the width; ESC elsewhere ends.
#pragma once

#include "commands/command_context.h"
#include "store/cell_ref.h"

namespace planix {

class ColumnWidths;

inline constexpr int kMaxColumnWidth = 72;
inline constexpr int kMaxColumnSkip = 255;

// Sets every (skip + 1)th column of the range's columns, from its first.
void SetColumnRangeWidth(ColumnWidths& widths, RangeRef range, int width, int skip);

MenuAfter SetColumnWidthCommand(CommandContext& context);    // 118
MenuAfter ResetColumnWidthCommand(CommandContext& context);  // 119
MenuAfter SetGlobalWidthCommand(CommandContext& context);    // 120
MenuAfter HideColumnCommand(CommandContext& context);        // 121
MenuAfter ColumnRangeWidthCommand(CommandContext& context);  // 122

}  // namespace planix
