// What a chart is drawn on: the primitives the chart layout calls, in the
// device's own coordinates (x to the right, y down from the top, 0-based).
// The screens, the printer band bitmaps and the picture file implement it.
#pragma once

#include <span>
#include <string_view>

namespace planix {

struct DevicePoint {
  int x = 0;
  int y = 0;
};

class GraphDevice {
 public:
  virtual ~GraphDevice() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // 1..10: the colour pair of chart item c; a negative c is colour -c itself.
  virtual void SetColour(int c) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // At most kMaxPolygonPoints corners; more are dropped.
  virtual void FillPolygon(std::span<const DevicePoint> points) = 0;
  // Character cell in device units.
  virtual void SetCharSize(int height, int width) = 0;
  // Code page 437 text starting at (x, y); rotated runs upward (a Y-axis title).
  virtual void Text(std::string_view text, int x, int y, bool rotated) = 0;

  static constexpr int kMaxPolygonPoints = 200;
};

}  // namespace planix
