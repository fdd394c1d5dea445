// The chart canvases of the output devices that are not the screen: the
// picture file and a printer's band. DrawChart draws on them exactly as on
// the screen; only the device's size and what a primitive turns into
// differ.
#pragma once

#include <string_view>

#include "graph/chart_canvas.h"

namespace planix {

class PicWriter;
class PixelCanvas;

// The picture file (3400 x 2300, drawn at canvas factor 5). The writer's
// commands are vectors: a colour command goes out only when the colour
// changes, a character size only when the size changes, and a fill with
// pattern 0 (only the background) is left out, since a picture has no
// background to paint. Line styles are not part of the format.
class PicChartCanvas final : public ChartCanvas {
 public:
  static constexpr int kFactor = 5;

  explicit PicChartCanvas(PicWriter& writer) : writer_(writer) {}

  int Width() const override;
  int Height() const override;
  bool Colourful() const override { return true; }
  void Clear(int /*colour*/) override {}
  void Line(CanvasPoint from, CanvasPoint to, int colour, int style) override;
  void FillPolygon(std::span<const CanvasPoint> points, int pattern, int foreground,
                   int background) override;
  void FillRect(CanvasPoint a, CanvasPoint b, int pattern, int foreground, int background) override;
  // Placed at the start of its base line: the bottom left corner of the
  // first cell across, the bottom right of it when reading upward.
  void Text(std::string_view text, CanvasPoint at, int cell_width, int cell_height,
            TextDirection direction, int colour) override;

 private:
  void Colour(int colour);

  PicWriter& writer_;
  int colour_ = -1;
  int char_height_ = -1;
  int char_width_ = -1;
};

// A printer's picture drawn into one band of a PixelCanvas at a time: the
// canvas is the whole picture, only the band's rows are rasterised. One ink
// (a printer has no colours): every set pixel is a dot.
//
// Rotated (landscape): the chart is `band.Height()` wide and `band.Width()`
// high and turned a quarter to the right on the paper, so the chart's left
// edge runs along the paper's top and its bottom along the paper's left:
// chart (x, y) is paper (band.Width() - 1 - y, x).
class BandChartCanvas final : public RasterCanvas {
 public:
  BandChartCanvas(PixelCanvas& band, bool rotated);

 protected:
  void Put(int x, int y, uint8_t colour) override;

 private:
  PixelCanvas& band_;
  bool rotated_;
};

}  // namespace planix
