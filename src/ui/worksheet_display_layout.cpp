/*
 * Turns column widths into running start offsets, so the width of a run of columns is one
 * subtraction. The fitting and title-width functions read those offsets, so Refresh must run again
 * after a width changes. Pane clamping is separate and needs only screen and sheet limits.
 */
#include "ui/worksheet_display_layout.h"

#include <algorithm>

namespace planix {

void ColumnLayout::Refresh(const ColumnWidths& widths, int default_width) {
  const int fallback = std::clamp(default_width, 0, 255);
  int32_t start = 0;
  for (int c = 0; c < kColumnCount; ++c) {
    const uint8_t raw = widths.RawWidth(c);
    const int w = raw == ColumnWidths::kUseGlobal ? fallback : raw;
    widths_[static_cast<size_t>(c)] = static_cast<int16_t>(w);
    starts_[static_cast<size_t>(c)] = start;
    start += w;
  }
  starts_[kColumnCount] = start;
}

// A column counts once its left edge is inside the room. With widths of 9 and room 70 from column
// 0, column 7 starts at 63 and is kept; column 8 starts at 72 and ends the loop.
int ColumnLayout::FitFromLeft(int first, int room) const {
  first = std::clamp(first, 0, kColumnCount - 1);
  int last = first;
  for (int c = first + 1; c < kColumnCount; ++c) {
    if (Span(first, c) >= room) break;
    last = c;
  }
  return last;
}

// Columns added here must fit whole: with widths of 9, room 70 and last 10, seven columns take 63,
// giving 4.
int ColumnLayout::FitFromRight(int last, int room, int lowest) const {
  last = std::clamp(last, 0, kColumnCount - 1);
  lowest = std::clamp(lowest, 0, last);
  int first = last;
  for (int c = last - 1; c >= lowest; --c) {
    if (Span(c, last + 1) > room) break;
    first = c;
  }
  return first;
}

int TitleColumnsWidth(const PaneState& pane, const ColumnLayout& layout) {
  if (pane.title_columns <= 0) return 0;
  const int first = std::clamp<int>(pane.first_title_column, 0, kColumnCount - 1);
  const int end = std::clamp(first + pane.title_columns, first, kColumnCount);
  return std::min(layout.Span(first, end), std::max<int>(pane.grid_width, 0));
}

int ScrollingWidth(const PaneState& pane, const ColumnLayout& layout) {
  return std::max(0, pane.grid_width - TitleColumnsWidth(pane, layout));
}

void SanitizePane(PaneState& pane, int screen_rows, int screen_cols) {
  auto clamp16 = [](int16_t& v, int lo, int hi) {
    // The lower bound wins when a small screen puts hi below lo, because std::clamp requires lo <=
    // hi.
    v = static_cast<int16_t>(std::clamp<int>(v, lo, std::max(lo, hi)));
  };
  clamp16(pane.title_columns, 0, kColumnCount - 1);
  clamp16(pane.title_rows, 0, std::max(0, screen_rows - 4));
  clamp16(pane.first_title_column, 0, kColumnCount - 1 - pane.title_columns);
  clamp16(pane.first_title_row, 0, kRowCount - 1 - pane.title_rows);
  clamp16(pane.pointer_column, 0, kColumnCount - 1);
  clamp16(pane.pointer_row, 0, kRowCount - 1);
  clamp16(pane.first_visible_column, 0, kColumnCount - 1);
  clamp16(pane.last_visible_column, pane.first_visible_column, kColumnCount - 1);
  clamp16(pane.default_width, 0, 240);
  clamp16(pane.grid_origin_column, 7, screen_cols);
  clamp16(pane.grid_width, 1, screen_cols - pane.grid_origin_column + 1);
  // Uses the title rows clamped above; visible_rows and then top_row depend on this result in
  // turn, so keep the order.
  clamp16(pane.first_grid_row, pane.title_rows + 1, screen_rows - 2);
  clamp16(pane.visible_rows, 1, screen_rows - 1 - pane.first_grid_row);
  clamp16(pane.top_row, 0, kRowCount - pane.visible_rows);
}

}  // namespace planix
