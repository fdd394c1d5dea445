/*
 * Draws lines, pattern fills and text for RasterCanvas, passing finished pixels to Put. Rows from
 * row_first_ up to but not including row_end_ are written, while shapes are computed in
 * coordinates of the whole picture, so a picture drawn in parts lines up. Dot and Span do the
 * limiting: outlines and glyphs go through Dot, fills through Span. Without colour, Ink turns
 * every foreground to 15 and backgrounds become 0.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graph/chart_canvas.h"
#include "platform/bitmap_font.h"

namespace planix {

namespace {

// One entry per pattern number, eight rows each. Span picks the row by y & 7 and the bit by x & 7,
// bit 7 leftmost, so the tiles are fixed to the picture and neighbouring fills join without a
// seam.
constexpr std::array<std::array<uint8_t, 8>, kFillPatterns> kPatternRows = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xF0, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00},
    {0xCC, 0xCC, 0xFF, 0xFF, 0xCC, 0xCC, 0xFF, 0xFF},
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},
    {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},
    {0x24, 0x18, 0x18, 0x24, 0x42, 0x81, 0x81, 0x42},
    {0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x80, 0x40},
    {0x00, 0x10, 0x20, 0x40, 0x88, 0x04, 0x02, 0x01},
    {0x08, 0x1C, 0x3E, 0x7F, 0x3E, 0x1C, 0x08, 0x00},
    {0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00, 0x00},
    {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00},
}};

// FillPolygon uses at most this many corners and closes the shape from the last one kept back to
// the first.
constexpr size_t kMaxPolygon = 200;

// Liang-Barsky: the part of the segment inside the box, false when none.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double right, double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  // The box runs from 0,0 to right,bottom inclusive. A negative q with p zero means a parallel
  // line lying outside.
  const double q[4] = {x1, right - x1, y1, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      // Entering this edge after having left another means the segment misses the box. From 0,-10
      // to 0,10 the top edge gives t = 0.5, so the kept part starts at 0,0.
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // The new start waits in temporaries because the end point is still computed from the old x1 and
  // y1.
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace

const std::array<uint8_t, 8>& FillPatternRows(int pattern) {
  // Numbers outside the table fall back to pattern 0 instead of reading past it.
  return kPatternRows[pattern >= 0 && pattern < kFillPatterns ? pattern : 0];
}

int RasterCanvas::Ink(int colour) const {
  // Without colour even colour 0 draws as 15, so ink shows against the 0 that Clear and Span use
  // as background.
  return colourful_ ? (colour & 15) : 15;
}

void RasterCanvas::Dot(int x, int y, int colour) {
  // This test lets callers pass points outside the picture, as thick lines and glyphs at the
  // border do.
  if (x >= 0 && y >= row_first_ && x < width_ && y < row_end_) Put(x, y, static_cast<uint8_t>(colour));
}

void RasterCanvas::Clear(int colour) {
  const uint8_t c = static_cast<uint8_t>(colourful_ ? (colour & 15) : 0);
  for (int y = row_first_; y < row_end_; ++y) {
    for (int x = 0; x < width_; ++x) Put(x, y, c);
  }
}

void RasterCanvas::Line(CanvasPoint from, CanvasPoint to, int colour, int style) {
  double x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  // Clipping uses the full picture and not the rows held. Clipping to the rows would move the
  // rounded end points, and a slanted line could then step differently from one part of the
  // picture to the next.
  if (!ClipSegment(x1, y1, x2, y2, width_ - 1, height_ - 1)) return;
  int ax = static_cast<int>(std::lround(x1)), ay = static_cast<int>(std::lround(y1));
  const int bx = static_cast<int>(std::lround(x2)), by = static_cast<int>(std::lround(y2));
  const int dx = std::abs(bx - ax), dy = std::abs(by - ay);
  const bool x_major = dx >= dy;
  // Styles 1 to 3 are thin and 4 and up thick, with the dash kind repeating every three: style 5
  // is thick with kind 1. Values below 1 count as 1.
  const int kind = ((std::max(style, 1) - 1) % 3);
  const uint8_t mask = kind == 0 ? 0xFF : kind == 1 ? 0xCC : (x_major ? 0xFC : 0xF8);
  const bool thick = style > 3;
  const int ink = Ink(colour);
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int err = dx - dy;
  for (;;) {
    // Dashes follow the device coordinate along the longer axis, not a step count, so they fall in
    // the same places whichever end the line starts from.
    const int along = x_major ? ax : ay;
    if ((mask >> (7 - (along & 7))) & 1) {
      Dot(ax, ay, ink);
      if (thick) {
        // The second pixel goes across the main direction, below a flat line or to the right of a
        // steep one; along the line it would mostly cover pixels already drawn.
        if (x_major) {
          Dot(ax, ay + 1, ink);
        } else {
          Dot(ax + 1, ay, ink);
        }
      }
    }
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    // Both tests use the same e2, so a diagonal step can move x and y in one round.
    if (e2 > -dy) {
      err -= dy;
      ax += sx;
    }
    if (e2 < dx) {
      err += dx;
      ay += sy;
    }
  }
}

void RasterCanvas::Span(int y, int x1, int x2, int pattern, int foreground, int background) {
  // Put is called directly below, so this function must keep both the row and the columns in range
  // itself.
  if (y < row_first_ || y >= row_end_) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  const uint8_t row = FillPatternRows(pattern)[static_cast<size_t>(y & 7)];
  const int fg = Ink(foreground);
  const int bg = colourful_ ? (background & 15) : 0;
  for (int x = x1; x <= x2; ++x) {
    Put(x, y, static_cast<uint8_t>(((row >> (7 - (x & 7))) & 1) ? fg : bg));
  }
}

void RasterCanvas::FillRect(CanvasPoint a, CanvasPoint b, int pattern, int foreground,
                           int background) {
  // The corners may be given in any order; rows not held are cut off before the loop.
  const int top = std::max(std::min(a.y, b.y), row_first_);
  const int bottom = std::min(std::max(a.y, b.y), row_end_ - 1);
  for (int y = top; y <= bottom; ++y) {
    Span(y, std::min(a.x, b.x), std::max(a.x, b.x), pattern, foreground, background);
  }
}

void RasterCanvas::FillPolygon(std::span<const CanvasPoint> points, int pattern, int foreground,
                              int background) {
  if (points.size() > kMaxPolygon) points = points.first(kMaxPolygon);
  // Two points are enough, since the outline pass below still draws them as a line.
  if (points.size() < 2) return;
  int top = points[0].y, bottom = points[0].y;
  for (const CanvasPoint& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  top = std::max(top, row_first_);
  bottom = std::min(bottom, row_end_ - 1);
  std::vector<int> crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    const double scan = y + 0.5;
    for (size_t i = 0; i < points.size(); ++i) {
      const CanvasPoint a = points[i];
      const CanvasPoint b = points[(i + 1) % points.size()];
      // The scan line lies at half a row, so no corner sits on it. A corner where the outline
      // passes through counts once, and horizontal edges drop out before the division.
      if ((a.y <= scan) == (b.y <= scan)) continue;
      const double t = (scan - a.y) / static_cast<double>(b.y - a.y);
      crossings.push_back(static_cast<int>(std::lround(a.x + t * (b.x - a.x))));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Both ends are filled, unlike in PixelCanvas: crossings at 2 and 5 cover pixels 2 to 5.
      Span(y, crossings[i], crossings[i + 1], pattern, foreground, background);
    }
  }
  // The outline too, so thin slivers the scan lines miss still show.
  for (size_t i = 0; i < points.size(); ++i) {
    const CanvasPoint a = points[i];
    const CanvasPoint b = points[(i + 1) % points.size()];
    // Pattern 0 gets no outline, so its shape is painted in the background alone.
    if (pattern != 0) Line(a, b, foreground, 1);
  }
}

void RasterCanvas::Text(std::string_view text, CanvasPoint at, int cell_width, int cell_height,
                       TextDirection direction, int colour) {
  if (cell_width <= 0 || cell_height <= 0) return;
  // Glyphs are repeated by whole pixels, never sampled smaller: dropping a
  // row loses a stroke (the middle bar of an 8 or a 9). The 14-row font from
  // 14 rows up, the 8-row font below, centred in the cell's height.
  const int font_height = cell_height >= kFont14Height ? kFont14Height : kFont8Height;
  // A cell 30 high takes the 14-row font twice, 28 rows, and starts 1 row down. A cell 6 high
  // still gets all 8 rows and runs over its lower edge, because the repeat is never below 1 and
  // top never below 0.
  const int repeat_y = std::max(1, cell_height / font_height);
  const int repeat_x = std::max(1, cell_width / 8);
  const int top = std::max(0, (cell_height - font_height * repeat_y) / 2);
  const int ink = Ink(colour);
  for (size_t i = 0; i < text.size(); ++i) {
    const std::span<const uint8_t> glyph = Glyph(font_height, static_cast<uint8_t>(text[i]));
    for (int row = 0; row < font_height; ++row) {
      const uint8_t bits = glyph[static_cast<size_t>(row)];
      if (bits == 0) continue;
      for (int bit = 0; bit < 8; ++bit) {
        if (((bits >> (7 - bit)) & 1) == 0) continue;
        for (int dy = 0; dy < repeat_y; ++dy) {
          const int v = top + row * repeat_y + dy;
          for (int dx = 0; dx < repeat_x; ++dx) {
            // Characters advance by the cell width, not the drawn width: in a cell 20 wide the
            // glyph covers 16 pixels and the other 4 stay as spacing.
            const int along = static_cast<int>(i) * cell_width + bit * repeat_x + dx;
            if (direction == TextDirection::kRight) {
              Dot(at.x + along, at.y + v, ink);
            } else {
              // The axes swap for turned text: it runs upwards from the start point, and glyph
              // rows go from left to right.
              Dot(at.x + v, at.y - along, ink);
            }
          }
        }
      }
    }
  }
}

}  // namespace planix
