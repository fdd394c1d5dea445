// A device of pixels: the screens' framebuffer and the printers' band
// bitmap. It holds colour numbers 0..15 for the rows [first_row, first_row +
// rows) of a device `width` x `height` pixels, so a printer draws the whole
// chart once per band and keeps only the band's rows. Everything is clipped
// to the clip rectangle and to the rows held before a pixel is written.
//
// Lines are Bresenham's, clipped by Liang-Barsky, in the current line style
// (16 bits, one per pixel step, bit 15 first). Fills use the current 8 x 8
// pattern anchored to device pixels (row y % 8, bit 7 - x % 8): a set bit
// takes the pair's foreground, a clear one its background. Text comes from
// the 8 x 8 font below 14 units of height and the 8 x 14 font otherwise,
// repeated by whole pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graph/graph_device.h"

namespace planix {

class Video;

class PixelCanvas final : public GraphDevice {
 public:
  PixelCanvas(int width, int height) : PixelCanvas(width, height, 0, height) {}
  PixelCanvas(int width, int height, int first_row, int rows);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int FirstRow() const { return first_row_; }
  int Rows() const { return rows_; }

  // Colour pairs of chart items 1..10: foreground in the low four bits,
  // background in the high four.
  void SetItemColours(const std::array<uint8_t, 11>& pairs) { item_pairs_ = pairs; }
  void SetColour(int c) override;
  void SetLineStyle(uint16_t style) { line_style_ = style; }
  void SetPattern(const std::array<uint8_t, 8>& pattern) { pattern_ = pattern; }
  // Inclusive device coordinates; clamped to the device.
  void SetClip(int x1, int y1, int x2, int y2);

  void Line(int x1, int y1, int x2, int y2) override;
  void FillPolygon(std::span<const DevicePoint> points) override;
  void FillRect(int x1, int y1, int x2, int y2);
  void SetCharSize(int height, int width) override;
  void Text(std::string_view text, int x, int y, bool rotated) override;

  // Colour of a pixel; 0 outside the rows held.
  uint8_t Pixel(int x, int y) const;
  // One pixel from another rasteriser; dropped outside the clip and the
  // rows held.
  void Set(int x, int y, uint8_t colour) { Plot(x, y, colour); }
  void Clear(uint8_t colour = 0);
  // Moves the rows held to start at `first_row` and clears them.
  void StartBand(int first_row);
  // Shows the canvas as the graphics screen: the framebuffer takes the
  // device's size and the rows held (the rest clear).
  void ShowOn(Video& video) const;

 private:
  void Plot(int x, int y, uint8_t colour);
  void Span(int y, int x1, int x2);  // a pattern-filled run of one row

  int width_, height_, first_row_, rows_;
  std::vector<uint8_t> pixels_;
  int clip_x1_ = 0, clip_y1_ = 0, clip_x2_, clip_y2_;
  std::array<uint8_t, 11> item_pairs_{};
  uint8_t foreground_ = 15;
  uint8_t background_ = 0;
  uint16_t line_style_ = 0xFFFF;
  std::array<uint8_t, 8> pattern_{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int char_height_ = 14;
};

}  // namespace planix
