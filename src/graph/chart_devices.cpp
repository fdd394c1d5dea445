/*
 * Turns the chart's drawing calls into output for two kinds of device: vector commands for a
 * picture writer and pixels in a printer band. The picture side remembers the last colour and
 * character size it sent, so whatever it draws passes through Colour first and a command goes out
 * just on a change. The band side leaves rasterising to its base class and decides where each
 * pixel lands.
 */
#include "graph/chart_devices.h"

#include <algorithm>
#include <vector>

#include "graph/pic_writer.h"
#include "graph/pixel_canvas.h"

namespace planix {

int PicChartCanvas::Width() const { return writer_.Width(); }
int PicChartCanvas::Height() const { return writer_.Height(); }

void PicChartCanvas::Colour(int colour) {
  // The mask gives 0 to 15, so the starting colour_ of -1 matches nothing and the first colour is
  // sent. 18 becomes 2 and goes out as -2.
  const int c = colour & 15;
  if (c == colour_) return;
  colour_ = c;
  writer_.SetColour(-c);
}

void PicChartCanvas::Line(CanvasPoint from, CanvasPoint to, int colour, int /*style*/) {
  Colour(colour);
  writer_.Line(from.x, from.y, to.x, to.y);
}

void PicChartCanvas::FillPolygon(std::span<const CanvasPoint> points, int pattern, int foreground,
                                 int /*background*/) {
  if (pattern == 0 || points.size() < 3) return;
  std::vector<DevicePoint> corners;
  corners.reserve(std::min<size_t>(points.size(), GraphDevice::kMaxPolygonPoints));
  for (const CanvasPoint& p : points) {
    if (corners.size() == GraphDevice::kMaxPolygonPoints) break;
    corners.push_back({p.x, p.y});
  }
  Colour(foreground);
  writer_.FillPolygon(corners);
}

void PicChartCanvas::FillRect(CanvasPoint a, CanvasPoint b, int pattern, int foreground,
                              int background) {
  const CanvasPoint corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
  FillPolygon(corners, pattern, foreground, background);
}

void PicChartCanvas::Text(std::string_view text, CanvasPoint at, int cell_width, int cell_height,
                          TextDirection direction, int colour) {
  if (text.empty()) return;
  Colour(colour);
  if (cell_height != char_height_ || cell_width != char_width_) {
    char_height_ = cell_height;
    char_width_ = cell_width;
    writer_.SetCharSize(cell_height, cell_width);
  }
  if (direction == TextDirection::kRight) {
    // The point given is the top of the cell box; adding the height reaches the base line, so y 20
    // with height 15 goes out as 35.
    writer_.Text(text, at.x, at.y + cell_height, false);
  } else {
    writer_.Text(text, at.x + cell_height, at.y, true);
  }
}

BandChartCanvas::BandChartCanvas(PixelCanvas& band, bool rotated)
    : RasterCanvas(rotated ? band.Height() : band.Width(), rotated ? band.Width() : band.Height(),
                   false),
      band_(band),
      rotated_(rotated) {
  // Upright, the band's rows are the chart's rows; rotated they are its
  // columns, and every row of the chart may reach the band.
  if (!rotated_) SetRowWindow(band.FirstRow(), band.FirstRow() + band.Rows());
}

void BandChartCanvas::Put(int x, int y, uint8_t colour) {
  if (rotated_) {
    // On a band 200 wide, chart point (30, 0) lands at column 199, row 30.
    band_.Set(band_.Width() - 1 - y, x, colour);
  } else {
    band_.Set(x, y, colour);
  }
}

}  // namespace planix
