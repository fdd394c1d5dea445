/*
 * Sets column widths for one column, for the whole sheet's default or for a stepped range of
 * columns. The interactive commands apply each trial width at once, so that the sheet shows it,
 * and write the earlier value back when the dialogue is abandoned. Each change to the width table
 * is followed by ColumnWidthsChanged on the window.
 */
#include "commands/column_width.h"

#include <algorithm>

#include "commands/dialogue.h"
#include "commands/sheet_window.h"
#include "store/cell_store.h"
#include "store/column_widths.h"

namespace planix {

namespace {

int InteractiveLimit(SheetWindow& window) {
  return std::clamp(window.WindowWidth(), 0, kMaxColumnWidth);
}

}  // namespace

void SetColumnRangeWidth(ColumnWidths& widths, RangeRef range, int width, int skip) {
  if (!range.IsSet()) return;
  const RangeRef r = range.Normalized();
  // Columns outside the sheet are cut off here, so the loop passes SetWidth only existing columns.
  const int first = std::max<int>(r.first_column, 0);
  const int last = std::min<int>(r.last_column, kColumnCount - 1);
  // A skip of 2 gives step 3: in columns 1 to 8, columns 1, 4 and 7 are set.
  const int step = std::clamp(skip, 0, kMaxColumnSkip) + 1;
  const auto byte = static_cast<uint8_t>(std::clamp(width, 0, kMaxColumnWidth));
  for (int column = first; column <= last; column += step) widths.SetWidth(column, byte);
}

MenuAfter SetColumnWidthCommand(CommandContext& context) {
  SheetWindow& window = context.window;
  ColumnWidths& widths = context.store.column_widths();
  const int column = window.CurrentCell().column;
  const uint8_t before = widths.RawWidth(column);
  const int limit = InteractiveLimit(window);
  // The kUseGlobal marker is not a width, so the dialogue starts from the global width instead.
  // The marker itself stays in `before`, and a cancelled change therefore leaves the column
  // following the global width.
  const int start =
      std::min(before == ColumnWidths::kUseGlobal ? window.GlobalWidth() : before, limit);
  const bool done = context.dialogue.AdjustColumnWidth(column, start, limit, [&](int width) {
    widths.SetWidth(column, static_cast<uint8_t>(std::clamp(width, 0, limit)));
    window.ColumnWidthsChanged();
  });
  if (!done) {
    widths.SetWidth(column, before);
    window.ColumnWidthsChanged();
  }
  return MenuAfter::kClose;
}

MenuAfter ResetColumnWidthCommand(CommandContext& context) {
  context.store.column_widths().SetWidth(context.window.CurrentCell().column,
                                         ColumnWidths::kUseGlobal);
  context.window.ColumnWidthsChanged();
  return MenuAfter::kClose;
}

MenuAfter SetGlobalWidthCommand(CommandContext& context) {
  SheetWindow& window = context.window;
  const int before = window.GlobalWidth();
  const int limit = InteractiveLimit(window);
  const bool done = context.dialogue.AdjustColumnWidth(
      window.CurrentCell().column, std::min(before, limit), limit,
      [&](int width) { window.SetGlobalWidth(std::clamp(width, 0, limit)); });
  // The unlimited `before` goes back, not the start value that was cut to the window.
  if (!done) window.SetGlobalWidth(before);
  return MenuAfter::kClose;
}

MenuAfter HideColumnCommand(CommandContext& context) {
  context.store.column_widths().SetWidth(context.window.CurrentCell().column, 0);
  context.window.ColumnWidthsChanged();
  return MenuAfter::kClose;
}

MenuAfter ColumnRangeWidthCommand(CommandContext& context) {
  Dialogue& dialogue = context.dialogue;
  RangeRef range;
  if (!dialogue.PointRange("Enter Column Range to Modify ", true, range)) return MenuAfter::kClose;
  int width = std::clamp(context.window.GlobalWidth(), 0, kMaxColumnWidth);
  while (true) {
    if (!dialogue.AskInteger(0, kMaxColumnWidth, "Enter Column Width: ", width)) {
      return MenuAfter::kClose;
    }
    // Read afresh from the state on each pass, while `width` lives outside the loop and keeps its
    // value when the user steps back.
    int skip = context.state.width_skip;
    if (!dialogue.AskInteger(0, kMaxColumnSkip, "Columns to Skip: ", skip)) continue;
    context.state.width_skip = skip;
    SetColumnRangeWidth(context.store.column_widths(), range, width, skip);
    context.window.ColumnWidthsChanged();
    return MenuAfter::kClose;
  }
}

}  // namespace planix
