// Column positions of one pane: each column's width (the width byte, or the
// pane's default width for byte 255) and the 257 cumulative start positions,
// and the fitting of columns into a grid width.
//
// Fitting adds column widths until the sum exceeds the room; the last visible
// column is the last one that starts inside the room, so it may be partly
// cut. Every loop runs over column numbers, never over widths, so columns of
// width 0 cannot stall it.
#pragma once

#include <array>
#include <cstdint>

#include "store/cell_ref.h"
#include "store/column_widths.h"
#include "ui/pane_state.h"

namespace planix {

class ColumnLayout {
 public:
  ColumnLayout() { Refresh(ColumnWidths{}, ColumnWidths::kDefaultGlobalWidth); }

  // Recomputes widths and starts from the width table and a default width.
  void Refresh(const ColumnWidths& widths, int default_width);

  int Width(int column) const { return widths_[static_cast<size_t>(column)]; }
  // Character offset of the column's left edge from column A; Start(256) is
  // the width of the whole sheet.
  int Start(int column) const { return starts_[static_cast<size_t>(column)]; }
  // Characters from `first` up to (not including) `column`.
  int Span(int first, int column) const { return Start(column) - Start(first); }
  const std::array<int32_t, kColumnCount + 1>& starts() const { return starts_; }

  // The last column visible when `first` is the leftmost and `room`
  // characters are available (at least `first`).
  int FitFromLeft(int first, int room) const;
  // The leftmost column when `last` must be visible, not left of `lowest`
  // (at most `last`).
  int FitFromRight(int last, int room, int lowest) const;

 private:
  std::array<int16_t, kColumnCount> widths_{};
  std::array<int32_t, kColumnCount + 1> starts_{};
};

// Characters of the frozen title columns, cut to the grid width.
int TitleColumnsWidth(const PaneState& pane, const ColumnLayout& layout);
// Characters left for the scrolling columns.
int ScrollingWidth(const PaneState& pane, const ColumnLayout& layout);

// Puts every field of a pane into a range the display can use: pointer,
// scroll position and titles on the sheet, the grid on the screen, at least
// one visible row. Windows read from files pass through it before drawing.
void SanitizePane(PaneState& pane, int screen_rows, int screen_cols);

}  // namespace planix
