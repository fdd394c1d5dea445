/*
 * Decides for each text cell whether the framebuffer still shows the character that the text
 * buffer holds there. The grid is checked against the pixel size first, then each cell's glyph is
 * compared in its own colours and, failing that, in black and white.
 */
#include "platform/graphics_text_cells.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/bitmap_font.h"
#include "platform/video.h"

namespace planix {

namespace {

constexpr int kCellInset = 2;

// True when the inner pixels of the cell at (x0, y0) are `glyph` in
// foreground `fg` on background `bg`.
bool CellShowsGlyph(const Video& video, int x0, int y0, std::span<const uint8_t> glyph, int rows,
                    uint8_t fg, uint8_t bg) {
  for (int line = kCellInset; line < rows - kCellInset; ++line) {
    const uint8_t bits = line < static_cast<int>(glyph.size()) ? glyph[line] : 0;
    for (int b = kCellInset; b < 8 - kCellInset; ++b) {
      const uint8_t want = (bits & (0x80 >> b)) != 0 ? fg : bg;
      if ((video.Pixel(x0 + b, y0 + line) & 15) != want) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<bool> TextCellsOverPixels(const Video& video) {
  const int cols = video.Cols();
  const int rows = video.Rows();
  if (cols <= 0 || rows <= 0 || cols * 8 != video.PixelWidth()) return {};
  // Whole division: 350 lines over 43 rows give 8, and the 6 lines left over at the bottom are not
  // looked at.
  const int step = video.PixelHeight() / rows;
  if (step < 8 || step > 16) return {};
  const int font_height = step >= kFont14Height ? kFont14Height : kFont8Height;
  std::vector<bool> text(static_cast<size_t>(cols) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const TextCell cell = video.At(col, row);
      const std::span<const uint8_t> glyph = Glyph(font_height, cell.ch);
      const uint8_t fg = cell.attr & 15;
      const uint8_t bg = (cell.attr >> 4) & 15;
      const bool inverse = bg != 0;
      const int x0 = col * 8, y0 = row * step;
      const int inner_rows = std::min(step, font_height);
      // Attribute 0x17 is tried as 7 on 1, then, since its background is not 0, as 0 on 15.
      text[static_cast<size_t>(row) * cols + col] =
          CellShowsGlyph(video, x0, y0, glyph, inner_rows, fg, bg) ||
          CellShowsGlyph(video, x0, y0, glyph, inner_rows, inverse ? 0 : 15, inverse ? 15 : 0);
    }
  }
  return text;
}

}  // namespace planix
