/*
 * Turns a graph record and its cells into the geometry for one drawing. FrameChart first has
 * LayoutChart fix the plot rectangle, then has ScaleChart fit the axis limits to that rectangle,
 * because the scale factors divide the plot's width and height by the value ranges. The frame's
 * Column, Row and Map then carry values to canvas units with those results alone. Logarithmic axes
 * go through ScaleLog both when the range is set and when a point is mapped, so the two agree.
 */
#include "graph/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace planix {

namespace {

constexpr double kLogOfNonPositive = -60.33371;

double ScaleLog(double v, bool& faulty) {
  if (v <= 0) {
    faulty = true;
    return kLogOfNonPositive;
  }
  return std::log(v);
}

// Without a single filled cell, any stays false and the span reads 0 to 0 with sum 0.
struct ValueSpan {
  bool any = false;
  double low = 0, high = 0, sum = 0;
};

ValueSpan SpanOfCells(const std::vector<ChartCell>& cells) {
  ValueSpan span;
  for (const ChartCell& cell : cells) {
    if (!cell.value) continue;
    const double v = *cell.value;
    // The first value sets both ends; starting from 0 instead would wrongly stretch a span such as
    // -5 to -2 up to 0.
    span.low = span.any ? std::min(span.low, v) : v;
    span.high = span.any ? std::max(span.high, v) : v;
    span.sum += v;
    span.any = true;
  }
  return span;
}

// Logarithmic scaling of one axis: the limits out to whole decades, the
// range in natural logarithms and the steps one per decade.
void LogAxis(double& low, double& high, double& range, int& steps, bool& faulty) {
  // Limits 3 and 450 become 1 and Decade(4500) = 1000, a range of ln 1000 = 6.91 and 3 steps. A
  // limit of 0 or below stays as it is, raises the flag and leaves the step count untouched.
  high = high > 0 ? Decade(10 * high) : high;
  low = low > 0 ? Decade(low) : low;
  if (low <= 0 || high <= 0) faulty = true;
  range = ScaleLog(high, faulty) - ScaleLog(low, faulty);
  if (low > 0 && high > 0) steps = std::max(1, ChartRound(range / std::log(10.0) + 0.00005));
}

}  // namespace

bool NumericXType(int type) {
  using namespace chart_type;
  return type == kXY || type == kCume || type == kRadar || type == kDelta || type == kPolar ||
         type == kContour;
}
bool StackedType(int type) {
  return type == chart_type::kStack || type == chart_type::kArea;
}
bool SymmetricType(int type) {
  return type == chart_type::kRadar || type == chart_type::kPolar;
}
bool ZeroBaseType(int type) {
  using namespace chart_type;
  return type == kBar || type == kStack || type == kLine || type == kHloc || type == kArea ||
         type == kStrip || type == kWall;
}
bool BarLikeLegend(int type) {
  using namespace chart_type;
  return type == kBar || type == kStack || type == kArea || type == kRadar || type == kPolar ||
         type == kStrip || type == kWall;
}
bool DepthDrawn(const GraphSettings& settings) {
  const int type = settings.Type();
  return (settings.DisplayFlags() & graph_flag::kDepth) != 0 && type != chart_type::kPie &&
         type != chart_type::kArea;
}

int ChartRound(double value) {
  // NaN is the one value unequal to itself. It and the large magnitudes must be caught before the
  // cast, which is undefined for values an int can't hold.
  if (!(value == value)) return 0;
  if (value >= 32767) return 32767;
  if (value <= -32767) return -32767;
  return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

double Decade(double value) {
  // Adding 10 keeps the logarithm non-negative, so trunc rounds down: 0.05 gives -1.3, then 8.7, 8
  // and -2, hence 0.01. Truncating -1.3 directly would give 0.1, above the value.
  return std::pow(10.0, std::trunc(std::log10(std::max(value, 1e-10)) + 10) - 10);
}

int ChartLayout::CharSize(double size) const {
  return ChartRound(cell * size);
}

// Margins are counted in cells scaled by the font sizes. With factor 1, all sizes 1, one label
// row, no depth and no legend at the right, the plot runs from 120 to 592 across and from 42 to
// 296 down.
ChartLayout LayoutChart(const GraphSettings& settings, const ChartData& data, int factor,
                        ChartPlacement placement) {
  ChartLayout l;
  l.factor = std::max(factor, 1);
  l.canvas_width = 640 * l.factor;
  l.canvas_height = 350 * l.factor;
  l.area_height = placement.half ? l.canvas_height / 2 : l.canvas_height;
  l.area_top = placement.half && placement.lower ? l.area_height : 0;
  l.overlaid = placement.overlaid;
  l.cell = 12 * l.factor;
  const double c = l.cell;
  const double s_values = settings.FontSize(chart_font::kValues);
  const double s_legend = settings.FontSize(chart_font::kLegend);
  const bool legend_right =
      (settings.DisplayFlags() & graph_flag::kLegendRight) != 0 || placement.overlaid;
  l.left = ChartRound(2 * c * settings.FontSize(chart_font::kYTitle) + 8 * c * s_values);
  l.right =
      l.canvas_width - (legend_right ? ChartRound(9 * c * s_legend) : ChartRound(4 * c * s_values));
  l.top = l.area_top + ChartRound(c * (settings.FontSize(chart_font::kMain) +
                                       settings.FontSize(chart_font::kSecond) + s_values / 2 + 1));
  const int type = settings.Type();
  const int categories = static_cast<int>(data.x.size());
  const int x_steps = NumericXType(type) ? settings.Steps(Axis::kX) : categories;
  // More than ten X steps take two label rows; this must be settled before bottom, which makes
  // room for them.
  l.rows = x_steps <= 10 ? 1 : 2;
  l.bottom =
      l.area_top + l.area_height -
      ChartRound(1.5 * c * (l.rows * s_values + s_legend + settings.FontSize(chart_font::kXTitle)));
  l.depth = DepthDrawn(settings);
  if (l.depth) {
    // Strip and Wall need one depth step per defined series, the other types a single one. The
    // right and top edges move in by the whole shift so the depth stays inside the margins.
    const int series = type == chart_type::kStrip || type == chart_type::kWall
                           ? std::max(data.DefinedSeries(), 1)
                           : 1;
    l.dx = l.cell * series;
    l.dy = l.cell / 2 * series;
    l.right -= l.dx;
    l.top += l.dy;
  }
  return l;
}

ChartScale ScaleChart(const GraphSettings& settings, const ChartData& data,
                      const ChartLayout& layout) {
  ChartScale s;
  const int type = settings.Type();
  s.x_steps = settings.Steps(Axis::kX);
  s.y_steps = settings.Steps(Axis::kY);
  s.xmin = settings.Lower(Axis::kX);
  s.xmax = settings.Upper(Axis::kX);
  const bool contour = type == chart_type::kContour;
  if (!NumericXType(type)) {
    // Each category owns a slot one unit wide, so four X cells give the axis 1 to 5.
    s.xmin = 1;
    s.xmax = static_cast<double>(data.x.size()) + 1;
  } else if (!settings.ManualScale(Axis::kX) || contour) {
    const ValueSpan xs = SpanOfCells(data.x);
    // For Contour the X cells are a grid of heights: their span becomes the contour limits even
    // under a manual scale, while the automatic axes count columns and rows from 0.
    if (contour) {
      s.contour_low = xs.low;
      s.contour_high = xs.high;
      if (!settings.ManualScale(Axis::kX)) {
        s.xmin = 0;
        s.xmax = std::max(data.x_columns - 1, 0);
      }
    } else {
      s.xmin = xs.low;
      s.xmax = xs.high;
    }
  }
  s.x_log = NumericXType(type) && settings.Logarithmic(Axis::kX);
  s.y_log = settings.Logarithmic(Axis::kY) && type != chart_type::kPie;

  if (settings.ManualScale(Axis::kY)) {
    s.ymin = settings.Lower(Axis::kY);
    s.ymax = settings.Upper(Axis::kY);
  } else if (contour) {
    s.ymin = 0;
    s.ymax = std::max(data.x_rows - 1, 0);
  } else {
    bool first = true;
    double max_sum = 0, min_sum = 0;
    for (const ChartSeries& series : data.series) {
      if (!series.defined) continue;
      ValueSpan span = SpanOfCells(series.cells);
      if (type == chart_type::kCume) {
        span.high = span.sum;
        span.low = 0;
      }
      // A stack can reach at most the sum of the series' peaks, so peaks of 5 and 7 reserve 12
      // even when they fall in different categories.
      max_sum += span.high;
      min_sum += span.low;
      if (first) {
        s.ymax = span.high;
        s.ymin = span.low;
        first = false;
      } else if (type != chart_type::kPie) {
        s.ymax = std::max(s.ymax, span.high);
        s.ymin = std::min(s.ymin, span.low);
      }
    }
    if (StackedType(type)) {
      s.ymax = max_sum;
      s.ymin = min_sum;
    }
    // Values from 20 to 80 are thus drawn from 0 to 80. A logarithmic axis is left out, as zero
    // has no logarithm.
    if (ZeroBaseType(type) && !s.y_log && s.ymin > 0) s.ymin = 0;
  }
  // Applies to manual limits too: -3 to 8 becomes -8 to 8, which puts zero in the middle.
  if (SymmetricType(type)) {
    const double m = std::max(std::fabs(s.ymax), std::fabs(s.ymin));
    s.ymax = m;
    s.ymin = -m;
  }
  // An empty value range is widened so every value still lands on the plot.
  if (!s.x_log && !(s.xmax > s.xmin)) s.xmax = s.xmin + 1;
  // The negated test also catches reversed limits. Logarithmic axes skip it because LogAxis
  // already spreads a single positive value: 5 to 5 becomes 1 to 10.
  if (!s.y_log && !(s.ymax > s.ymin)) s.ymax = s.ymin + 1;

  s.xrange = s.xmax - s.xmin;
  // LogAxis replaces the limits, range and steps together, so it has to run before the scale
  // factors are taken from the range.
  if (s.x_log) LogAxis(s.xmin, s.xmax, s.xrange, s.x_steps, s.faulty);
  s.yrange = s.ymax - s.ymin;
  if (s.y_log) LogAxis(s.ymin, s.ymax, s.yrange, s.y_steps, s.faulty);
  s.xscale = s.xrange > 0 ? layout.Width() / s.xrange : 0;
  s.yscale = s.yrange > 0 ? layout.Height() / s.yrange : 0;
  return s;
}

ChartFrame FrameChart(const GraphSettings& settings, const ChartData& data, int factor,
                      ChartPlacement placement) {
  ChartFrame frame;
  frame.layout = LayoutChart(settings, data, factor, placement);
  frame.scale = ScaleChart(settings, data, frame.layout);
  return frame;
}

double ChartFrame::Column(double x) const {
  bool faulty = false;
  // The local flag is dropped, since faulty in the scale reports on the axis limits and not on
  // single points. With limits 1 to 1000 on a plot 300 wide without depth, 10 lands at column 100.
  const double offset =
      scale.x_log ? ScaleLog(x, faulty) - ScaleLog(scale.xmin, faulty) : x - scale.xmin;
  return offset * scale.xscale + (layout.depth ? layout.dx / 2 : 0);
}

double ChartFrame::Row(double y) const {
  bool faulty = false;
  const double offset =
      scale.y_log ? ScaleLog(y, faulty) - ScaleLog(scale.ymin, faulty) : y - scale.ymin;
  // Canvas rows grow downwards, so ymin maps to the full plot height and ymax to 0.
  return layout.Height() - offset * scale.yscale;
}

CanvasPoint ChartFrame::Map(double x, double y) const {
  // Rounding comes before the plot origin is added, so the hold at 32767 applies to the
  // plot-relative offset.
  return {layout.left + ChartRound(Column(x)), layout.top + ChartRound(Row(y))};
}

}  // namespace planix
