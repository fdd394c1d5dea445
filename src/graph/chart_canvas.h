// What a chart is drawn on: a device with its own pixel grid. The chart
// code converts its virtual canvas to device coordinates before each call,
// so every coordinate here is a device pixel (x to the right, y downward,
// 0,0 the top left corner). Colours are the PC's 0..15. A device clips
// whatever falls outside it.
//
// Line styles (as the series styles of a graph): (style - 1) mod 3 gives
// solid, dotted or dashed; styles above 3 draw each pixel doubled (thick).
// Fill patterns 0..12: 8 rows of 8 bits, most significant bit leftmost,
// anchored to device coordinates; a set bit takes the foreground colour,
// a clear bit the background colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace planix {

struct CanvasPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CanvasPoint&) const = default;
};

enum class TextDirection : uint8_t { kRight, kUp };

inline constexpr int kFillPatterns = 13;
// The 8 rows of fill pattern `pattern` (0..12; others read as NONE).
const std::array<uint8_t, 8>& FillPatternRows(int pattern);

class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True when the device shows colours and filled backgrounds; a one-colour
  // device draws every line and set pattern bit in its one ink.
  virtual bool Colourful() const = 0;

  // The whole device in one colour.
  virtual void Clear(int colour) = 0;
  virtual void Line(CanvasPoint from, CanvasPoint to, int colour, int style) = 0;
  // Closed polygon, filled by the even-odd rule; at most 200 vertices used.
  virtual void FillPolygon(std::span<const CanvasPoint> points, int pattern, int foreground,
                           int background) = 0;
  // Inclusive corners in either order.
  virtual void FillRect(CanvasPoint a, CanvasPoint b, int pattern, int foreground,
                        int background) = 0;
  // CP437 text whose character cells are `cell_width` x `cell_height`
  // pixels; `at` is the top left corner of the first cell (kUp: the bottom
  // left corner, the text reading upward).
  virtual void Text(std::string_view text, CanvasPoint at, int cell_width, int cell_height,
                    TextDirection direction, int colour) = 0;
};

// A canvas over a pixel store: the rasterising every bitmap device shares.
// Subclasses put single pixels.
class RasterCanvas : public ChartCanvas {
 public:
  RasterCanvas(int width, int height, bool colourful)
      : width_(width), height_(height), colourful_(colourful) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Colourful() const override { return colourful_; }

  void Clear(int colour) override;
  void Line(CanvasPoint from, CanvasPoint to, int colour, int style) override;
  void FillPolygon(std::span<const CanvasPoint> points, int pattern, int foreground,
                   int background) override;
  void FillRect(CanvasPoint a, CanvasPoint b, int pattern, int foreground, int background) override;
  void Text(std::string_view text, CanvasPoint at, int cell_width, int cell_height,
            TextDirection direction, int colour) override;

 protected:
  // Only called inside 0..width-1 and the row window.
  virtual void Put(int x, int y, uint8_t colour) = 0;
  // Rows [first, end) are all a device keeps (a printer's band): nothing
  // is rasterised outside them. The whole height unless set.
  void SetRowWindow(int first, int end) {
    row_first_ = first < 0 ? 0 : first;
    row_end_ = end > height_ ? height_ : end;
  }

 private:
  void Dot(int x, int y, int colour);
  void Span(int y, int x1, int x2, int pattern, int foreground, int background);
  int Ink(int colour) const;

  int width_;
  int height_;
  bool colourful_;
  int row_first_ = 0;
  int row_end_ = height_;
};

}  // namespace planix
