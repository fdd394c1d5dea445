// The PC's video memory: a text buffer of CP437 character/attribute cells, the
// cursor, and an indexed pixel framebuffer for the graphics screen choices.
// The text buffer is kept current in every screen choice, so a text dump always
// shows what the user reads. Front ends only read from here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace planix {

struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const TextCell&) const = default;
};

class Video {
 public:
  static constexpr int kMaxCols = 132;
  static constexpr int kMaxRows = 60;
  static constexpr int kMaxPixelWidth = 720;
  static constexpr int kMaxPixelHeight = 480;
  static constexpr uint16_t kHiddenCursor = 0x2000;

  Video();

  // Text geometry; clamped to 1..kMaxCols and 1..kMaxRows. Cells keep their
  // contents where the new size overlaps the old.
  void SetTextSize(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // Out-of-range positions read as a blank and ignore writes.
  TextCell At(int col, int row) const;
  void Put(int col, int row, uint8_t ch, uint8_t attr);
  void SetAttr(int col, int row, uint8_t attr);
  void Fill(int left, int top, int right, int bottom, TextCell cell);  // inclusive, clipped

  // Cursor position is 0-based. The shape is the BIOS start/end scan-line
  // word; bit 13 (0x2000) hides it.
  void SetCursor(int col, int row);
  int CursorCol() const { return cursor_col_; }
  int CursorRow() const { return cursor_row_; }
  void SetCursorShape(uint16_t shape);
  uint16_t CursorShape() const { return cursor_shape_; }
  bool CursorVisible() const { return (cursor_shape_ & kHiddenCursor) == 0; }

  // Graphics: while shown, a front end presents the framebuffer instead of
  // the text cells. Pixels hold colour numbers 0..15.
  void ShowGraphics(int width, int height);
  void ShowText();
  bool GraphicsShown() const { return graphics_shown_; }
  int PixelWidth() const { return pixel_width_; }
  int PixelHeight() const { return pixel_height_; }
  uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint8_t colour);
  void ClearPixels(uint8_t colour);

  // Bumped by every change; a front end compares it to skip idle redraws.
  uint64_t Generation() const { return generation_; }

 private:
  int cols_ = 80;
  int rows_ = 25;
  std::vector<TextCell> cells_;  // kMaxCols * kMaxRows, row-major with stride kMaxCols
  int cursor_col_ = 0;
  int cursor_row_ = 0;
  uint16_t cursor_shape_ = 0x0607;
  bool graphics_shown_ = false;
  int pixel_width_ = 640;
  int pixel_height_ = 480;
  std::vector<uint8_t> pixels_;  // kMaxPixelWidth * kMaxPixelHeight
  uint64_t generation_ = 0;
};

}  // namespace planix
