/*
 * Builds the picture a window shows. RenderFrame takes the RenderScreen picture and, in text mode,
 * overwrites palette indices in it, first for the cursor and then for the mouse pointer.
 * WholePixelScale picks an enlargement, and ScaleToRgb turns the indices into colours. Nothing is
 * kept between calls.
 */
#include "platform/screen_frame.h"

#include <algorithm>

#include "platform/bitmap_font.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace planix {

// RenderFrame places its own pixels by this height, so a value other than RenderScreen's would put
// them on the wrong lines. 25 rows give the 14-line font, 43 rows the 8-line one.
int FrameCharHeight(const Video& video) {
  return video.Rows() > 25 ? kFont8Height : kFont14Height;
}

ScreenImage RenderFrame(const Video& video, const Mouse& mouse) {
  ScreenImage image = RenderScreen(video);
  if (video.GraphicsShown()) return image;
  const int height = FrameCharHeight(video);
  auto paint_cell = [&](int col, int row, uint8_t attr, int first_line, int last_line) {
    const TextCell cell = video.At(col, row);
    std::span<const uint8_t> glyph = Glyph(height, cell.ch);
    for (int line = std::max(first_line, 0); line <= std::min(last_line, height - 1); ++line) {
      uint8_t* dst =
          &image.pixels[static_cast<size_t>(row * height + line) * image.width + col * 8];
      for (int bit = 0; bit < 8; ++bit) {
        dst[bit] = (glyph[line] & (0x80 >> bit)) ? (attr & 0x0F) : (attr >> 4);
      }
    }
  };
  const bool on_screen_cursor = video.CursorCol() >= 0 && video.CursorCol() < video.Cols() &&
                                video.CursorRow() >= 0 && video.CursorRow() < video.Rows();
  if (video.CursorVisible() && on_screen_cursor) {
    // The BIOS shape counts scan lines of an 8-line cell; a taller font
    // stretches it. The cursor shows in the cell's foreground colour.
    const int start = video.CursorShape() >> 8 & 0x1F;
    const int end = video.CursorShape() & 0x1F;
    if (start <= end && start < 8) {
      // Shape 0607h in the 14-line font gives first = 6 * 14 / 8 = 10 and last = 8 * 14 / 8 - 1 =
      // 13, the bottom four lines.
      const int first = start * height / 8;
      const int last = (std::min(end, 7) + 1) * height / 8 - 1;
      const uint8_t fg = video.At(video.CursorCol(), video.CursorRow()).attr & 0x0F;
      for (int line = first; line <= last; ++line) {
        uint8_t* dst = &image.pixels[static_cast<size_t>(video.CursorRow() * height + line) *
                                         image.width +
                                     video.CursorCol() * 8];
        std::fill(dst, dst + 8, fg);
      }
    }
  }
  // Painted last and over the whole cell, so the pointer covers a cursor in the same cell.
  if (mouse.PointerVisible()) {
    const int col = mouse.X() / 8;
    const int row = mouse.Y() / std::max(mouse.CharHeight(), 1);
    if (col >= 0 && col < video.Cols() && row >= 0 && row < video.Rows()) {
      paint_cell(col, row, video.At(col, row).attr ^ mouse.TextCursorMask(), 0, height - 1);
    }
  }
  return image;
}

int WholePixelScale(int area_w, int area_h, int image_w, int image_h) {
  if (image_w <= 0 || image_h <= 0) return 1;
  // An area smaller than the image divides to 0 and is raised to 1, so the result may not fit.
  return std::max(1, std::min(area_w / image_w, area_h / image_h));
}

void ScaleToRgb(const ScreenImage& image, int scale, std::vector<uint32_t>& rgb) {
  scale = std::max(scale, 1);
  const std::array<uint32_t, 16>& palette = PcPalette();
  const size_t out_w = static_cast<size_t>(image.width) * scale;
  rgb.resize(out_w * static_cast<size_t>(image.height) * scale);
  for (int y = 0; y < image.height; ++y) {
    uint32_t* first = &rgb[static_cast<size_t>(y) * scale * out_w];
    const uint8_t* src = &image.pixels[static_cast<size_t>(y) * image.width];
    uint32_t* dst = first;
    // The mask keeps the index within the 16 palette entries.
    for (int x = 0; x < image.width; ++x) dst = std::fill_n(dst, scale, palette[src[x] & 0x0F]);
    // The other lines of the block repeat the first.
    for (int r = 1; r < scale; ++r) std::copy(first, first + out_w, first + r * out_w);
  }
}

}  // namespace planix
