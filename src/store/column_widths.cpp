/*
 * Width changes end in a full rebuild of the start positions, from column 0 rightward.
 */
#include "store/column_widths.h"

namespace planix {

void ColumnWidths::SetWidth(int column, uint8_t width) {
  if (column < 0 || column >= 256) return;
  widths_[column] = width;
  Recompute();
}

void ColumnWidths::SetGlobalWidth(int width) {
  global_width_ = width;
  Recompute();
}

void ColumnWidths::ResetAll() {
  widths_.fill(kUseGlobal);
  Recompute();
}

void ColumnWidths::Recompute() {
  starts_[0] = 0;
  // Widths 9, 12 and 9 give starts 0, 9, 21 and 30.
  for (int c = 0; c < 256; ++c) starts_[c + 1] = starts_[c] + Width(c);
}

}  // namespace planix
