/*
 * Keeps the text cells, the cursor and the pixel framebuffer in plain arrays and counts their
 * changes in generation_, so a front end can tell whether a redraw is due. Both arrays are
 * allocated once at their largest size; the current dimensions only bound what is in use. Writes
 * to a single cell or the cursor count up only when a value differs, while fills and accepted
 * pixel writes count up regardless.
 */
#include "platform/video.h"

#include <algorithm>

namespace planix {

Video::Video()
    : cells_(static_cast<size_t>(kMaxCols) * kMaxRows),
      pixels_(static_cast<size_t>(kMaxPixelWidth) * kMaxPixelHeight) {}

void Video::SetTextSize(int cols, int rows) {
  cols_ = std::clamp(cols, 1, kMaxCols);
  rows_ = std::clamp(rows, 1, kMaxRows);
  ++generation_;
}

TextCell Video::At(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return TextCell{};
  // The stride is kMaxCols, not cols_: column 5 of row 2 is at 2 * 132 + 5 = 269 at any width, so
  // a resize has no cells to move.
  return cells_[static_cast<size_t>(row) * kMaxCols + col];
}

void Video::Put(int col, int row, uint8_t ch, uint8_t attr) {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
  TextCell& cell = cells_[static_cast<size_t>(row) * kMaxCols + col];
  if (cell.ch != ch || cell.attr != attr) {
    cell = TextCell{ch, attr};
    ++generation_;
  }
}

void Video::SetAttr(int col, int row, uint8_t attr) {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
  TextCell& cell = cells_[static_cast<size_t>(row) * kMaxCols + col];
  if (cell.attr != attr) {
    cell.attr = attr;
    ++generation_;
  }
}

void Video::Fill(int left, int top, int right, int bottom, TextCell cell) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  // Left 90 on an 80-column screen meets right 79 here, so the loops do not run.
  right = std::min(right, cols_ - 1);
  bottom = std::min(bottom, rows_ - 1);
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      cells_[static_cast<size_t>(row) * kMaxCols + col] = cell;
    }
  }
  ++generation_;
}

void Video::SetCursor(int col, int row) {
  if (col == cursor_col_ && row == cursor_row_) return;
  cursor_col_ = col;
  cursor_row_ = row;
  ++generation_;
}

void Video::SetCursorShape(uint16_t shape) {
  if (shape == cursor_shape_) return;
  cursor_shape_ = shape;
  ++generation_;
}

void Video::ShowGraphics(int width, int height) {
  graphics_shown_ = true;
  pixel_width_ = std::clamp(width, 1, kMaxPixelWidth);
  pixel_height_ = std::clamp(height, 1, kMaxPixelHeight);
  ++generation_;
}

void Video::ShowText() {
  graphics_shown_ = false;
  ++generation_;
}

uint8_t Video::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kMaxPixelWidth || y >= kMaxPixelHeight) return 0;
  return pixels_[static_cast<size_t>(y) * kMaxPixelWidth + x];
}

void Video::SetPixel(int x, int y, uint8_t colour) {
  // The bounds are those of the whole buffer, not the shown size, so pixels can be set before
  // ShowGraphics picks the dimensions.
  if (x < 0 || y < 0 || x >= kMaxPixelWidth || y >= kMaxPixelHeight) return;
  pixels_[static_cast<size_t>(y) * kMaxPixelWidth + x] = colour & 0x0F;
  ++generation_;
}

void Video::ClearPixels(uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(colour & 0x0F));
  ++generation_;
}

}  // namespace planix
