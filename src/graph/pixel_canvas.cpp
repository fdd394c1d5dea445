/*
 * Rasterises lines, filled shapes and text into a byte-per-pixel buffer that may hold only a band
 * of the device's rows. Shapes are worked out in whole-device coordinates and reach the buffer
 * through Plot, which applies the clip and the band, so the same chart drawn again after each
 * StartBand gives pieces that join. Colour, pattern, line style, clip and character size are state
 * that the setters leave for later drawing calls.
 */
#include "graph/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/bitmap_font.h"
#include "platform/video.h"

namespace planix {

// The initialisers follow the declaration order in the class: pixels_ and the clip limits use
// width_, height_ and rows_ after these have been raised to at least 1.
PixelCanvas::PixelCanvas(int width, int height, int first_row, int rows)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      first_row_(first_row),
      rows_(std::max(rows, 1)),
      pixels_(static_cast<size_t>(width_) * rows_, 0),
      clip_x2_(width_ - 1),
      clip_y2_(height_ - 1) {}

void PixelCanvas::SetColour(int c) {
  // A negative value sets the foreground alone and keeps the background. Items 1 to 10 set both:
  // pair 0x1E gives foreground 14 on background 1. Zero and values above 10 change nothing.
  if (c < 0) {
    foreground_ = static_cast<uint8_t>(-c & 0x0F);
  } else if (c >= 1 && c <= 10) {
    foreground_ = item_pairs_[static_cast<size_t>(c)] & 0x0F;
    background_ = item_pairs_[static_cast<size_t>(c)] >> 4;
  }
}

void PixelCanvas::SetClip(int x1, int y1, int x2, int y2) {
  // The corners may come in either order. Clamping to the device matters beyond the clip itself:
  // Plot relies on these limits to keep x inside a buffer row.
  clip_x1_ = std::clamp(std::min(x1, x2), 0, width_ - 1);
  clip_x2_ = std::clamp(std::max(x1, x2), 0, width_ - 1);
  clip_y1_ = std::clamp(std::min(y1, y2), 0, height_ - 1);
  clip_y2_ = std::clamp(std::max(y1, y2), 0, height_ - 1);
}

void PixelCanvas::Plot(int x, int y, uint8_t colour) {
  if (x < clip_x1_ || x > clip_x2_ || y < clip_y1_ || y > clip_y2_) return;
  // The buffer starts at first_row_, so with first_row_ 128 device row 130 lies in buffer row 2.
  if (y < first_row_ || y >= first_row_ + rows_) return;
  pixels_[static_cast<size_t>(y - first_row_) * width_ + x] = colour;
}

uint8_t PixelCanvas::Pixel(int x, int y) const {
  if (x < 0 || x >= width_ || y < first_row_ || y >= first_row_ + rows_) return 0;
  return pixels_[static_cast<size_t>(y - first_row_) * width_ + x];
}

void PixelCanvas::Clear(uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void PixelCanvas::StartBand(int first_row) {
  first_row_ = first_row;
  Clear();
}

void PixelCanvas::ShowOn(Video& video) const {
  video.ShowGraphics(width_, height_);
  video.ClearPixels(0);
  const int end = std::min(first_row_ + rows_, height_);
  for (int y = std::max(first_row_, 0); y < end; ++y) {
    for (int x = 0; x < width_; ++x) video.SetPixel(x, y, Pixel(x, y));
  }
}

void PixelCanvas::Line(int x1, int y1, int x2, int y2) {
  // Liang-Barsky against the clip rectangle: the part inside, if any.
  const double dx = x2 - x1, dy = y2 - y1;
  // t0 and t1 bound the visible part of the line as fractions of its length. From x = -10 to 10
  // with the clip's left edge at 0, p is -20 and q is -10, so t0 becomes 0.5 and drawing starts at
  // x = 0.
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(x1 - clip_x1_), static_cast<double>(clip_x2_ - x1),
                       static_cast<double>(y1 - clip_y1_), static_cast<double>(clip_y2_ - y1)};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge, so there is no crossing to divide for: it is either
    // wholly outside or not limited by the edge.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return;
  }
  int ax = static_cast<int>(std::lround(x1 + t0 * dx));
  int ay = static_cast<int>(std::lround(y1 + t0 * dy));
  const int bx = static_cast<int>(std::lround(x1 + t1 * dx));
  const int by = static_cast<int>(std::lround(y1 + t1 * dy));
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  const int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay);
  int err = ddx + ddy;
  int step = 0;
  for (;;) {
    // The style bits count from the first visible pixel, so each call starts its dashes afresh,
    // also where a line enters the clip.
    if (line_style_ & (0x8000 >> (step++ & 15))) Plot(ax, ay, foreground_);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= ddy) err += ddy, ax += sx;
    if (e2 <= ddx) err += ddx, ay += sy;
  }
}

void PixelCanvas::Span(int y, int x1, int x2) {
  // The double remainder keeps the index in 0..7 for negative rows too: y = -3 uses pattern row 5.
  const uint8_t bits = pattern_[static_cast<size_t>(((y % 8) + 8) % 8)];
  for (int x = std::max(x1, clip_x1_); x <= std::min(x2, clip_x2_); ++x) {
    Plot(x, y, (bits & (0x80 >> (x & 7))) ? foreground_ : background_);
  }
}

void PixelCanvas::FillRect(int x1, int y1, int x2, int y2) {
  // Limiting the rows beforehand saves walking through parts of the shape that this band cannot
  // hold.
  const int top = std::max({std::min(y1, y2), clip_y1_, first_row_});
  const int bottom = std::min({std::max(y1, y2), clip_y2_, first_row_ + rows_ - 1});
  for (int y = top; y <= bottom; ++y) Span(y, std::min(x1, x2), std::max(x1, x2));
}

void PixelCanvas::FillPolygon(std::span<const DevicePoint> points) {
  const size_t count = std::min<size_t>(points.size(), kMaxPolygonPoints);
  if (count < 3) return;
  int top = points[0].y, bottom = points[0].y;
  for (size_t i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  top = std::max({top, clip_y1_, first_row_});
  bottom = std::min({bottom, clip_y2_, first_row_ + rows_ - 1});
  std::vector<int> xs;
  for (int y = top; y <= bottom; ++y) {
    // Crossings of the row's centre line; even-odd between pairs.
    const double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < count; ++i) {
      const DevicePoint a = points[i], b = points[(i + 1) % count];
      // An edge counts when its ends lie on different sides of the centre line. Horizontal edges
      // are thereby skipped, which also keeps the division below from meeting zero.
      if ((a.y <= yc) == (b.y <= yc)) continue;
      const double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      xs.push_back(static_cast<int>(std::floor(x + 0.5)));
    }
    std::sort(xs.begin(), xs.end());
    // The right crossing is left out, so shapes sharing an edge do not overlap: crossings at 2 and
    // 5 fill pixels 2 to 4.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) Span(y, xs[i], xs[i + 1] - 1);
  }
}

void PixelCanvas::SetCharSize(int height, int /*width*/) { char_height_ = std::max(height, 1); }

void PixelCanvas::Text(std::string_view text, int x, int y, bool rotated) {
  const int font = char_height_ < kFont14Height ? kFont8Height : kFont14Height;
  // Only whole multiples are used: height 30 takes the 14-row font twice, giving 28 rows.
  const int scale = std::max(1, char_height_ / font);
  int pen = 0;  // along the text, in pixels
  for (char ch : text) {
    std::span<const uint8_t> glyph = Glyph(font, static_cast<uint8_t>(ch));
    for (int row = 0; row < font * scale; ++row) {
      const uint8_t bits = glyph[static_cast<size_t>(row / scale)];
      for (int col = 0; col < 8 * scale; ++col) {
        // Clear glyph bits are skipped, so whatever was drawn behind the text stays visible.
        if ((bits & (0x80 >> (col / scale))) == 0) continue;
        // Rotated a quarter turn to the left: the text runs up from (x, y),
        // the glyph's top towards the left.
        if (rotated) {
          Plot(x + row, y - pen - col, foreground_);
        } else {
          Plot(x + pen + col, y + row, foreground_);
        }
      }
    }
    pen += 8 * scale;
  }
}

}  // namespace planix
