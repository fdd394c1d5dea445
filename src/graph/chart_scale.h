// The chart layout and scales: the plot rectangle inside the virtual canvas
// (640 x 350 units, times a factor k for the picture file), the value ranges
// of both axes and the mapping from values to canvas units. Recomputed for
// every drawing from the record and the cells.
#pragma once

#include "graph/chart_canvas.h"
#include "graph/chart_data.h"
#include "graph/graph_settings.h"

namespace planix {

namespace chart_type {
inline constexpr int kXY = 0, kBar = 1, kPie = 2, kStack = 3, kLine = 4, kCume = 5, kHloc = 6,
                     kRadar = 7, kArea = 8, kDelta = 9, kPolar = 10, kStrip = 11, kWall = 12,
                     kContour = 13;
}  // namespace chart_type

// Font size items of the record.
namespace chart_font {
inline constexpr int kMain = 0, kSecond = 1, kXTitle = 2, kYTitle = 3, kLegend = 4, kValues = 5,
                     kLabels = 6;
}  // namespace chart_font

bool NumericXType(int type);
bool StackedType(int type);
bool SymmetricType(int type);
bool ZeroBaseType(int type);
bool BarLikeLegend(int type);
// Depth drawn: the flag is on and the type is neither Pie nor Area.
bool DepthDrawn(const GraphSettings& settings);

// Nearest integer, halves away from zero; magnitudes past 32767 are held
// at +-32767 so a far point stays far (and is clipped) instead of jumping.
int ChartRound(double value);
// The largest power of ten not above v (v >= 1e-10).
double Decade(double value);

// Where one chart stands when an overlay shares the canvas.
struct ChartPlacement {
  bool half = false;  // split: the upper half, or the lower one
  bool lower = false;
  bool overlaid = false;  // a merged overlay is drawn over this chart
};

struct ChartLayout {
  int canvas_width = 640;
  int canvas_height = 350;
  int area_top = 0;  // the part of the canvas this chart takes (split: a half)
  int area_height = 350;
  bool overlaid = false;
  int factor = 1;  // k
  int cell = 12;   // C = 12k
  int left = 0, top = 0, right = 0, bottom = 0;
  int rows = 1;  // rows of X labels
  bool depth = false;
  int dx = 0, dy = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CanvasPoint Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // A text cell of relative size s: rnd(12 k s).
  int CharSize(double size) const;
};

struct ChartScale {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  double xrange = 0, yrange = 0;  // ln(max/min) on a logarithmic axis
  double xscale = 0, yscale = 0;  // canvas units per value unit (or per ln)
  bool x_log = false, y_log = false;
  int x_steps = 1, y_steps = 1;  // the steps of the record, as log scaling sets them
  bool faulty = false;           // a logarithm of a value <= 0 was taken
  double contour_low = 0, contour_high = 0;
};

struct ChartFrame {
  ChartLayout layout;
  ChartScale scale;
  // Plot-relative column and row of a value pair, and the canvas position.
  double Column(double x) const;
  double Row(double y) const;
  CanvasPoint Map(double x, double y) const;
};

ChartLayout LayoutChart(const GraphSettings& settings, const ChartData& data, int factor,
                        ChartPlacement placement = {});
ChartScale ScaleChart(const GraphSettings& settings, const ChartData& data,
                      const ChartLayout& layout);
ChartFrame FrameChart(const GraphSettings& settings, const ChartData& data, int factor,
                      ChartPlacement placement = {});

}  // namespace planix
