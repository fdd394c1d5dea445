/*
 * Draws a complete chart on any canvas from cells that were gathered beforehand. A drawer works
 * out layout and scale once, places everything in the layout's own units, and hands each primitive
 * to a painter that converts it to device pixels. The series types share one walk over the points,
 * which also collects the data labels, and stacked, area and high-low series build on rows and
 * sums left by the series drawn before them. Order therefore matters: the stores are reset before
 * the first series and labels come after the last. An overlay chart gets a second drawer, either
 * with its own half or on the first one's layout.
 */
#include "graph/chart_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "store/display_format.h"
#include "store/international.h"

namespace planix {

namespace {

// Colour items of the record.
constexpr int kInnerItem = 6, kOuterItem = 7, kTitleItem = 8, kValueItem = 9;
// Pattern items for the faces that give depth: the side of bars and walls, and the top of bars.
constexpr int kSidePattern = 6, kTopPattern = 7;
constexpr uint8_t kGeneralAxisFormat = 113, kFixedTwoAxisFormat = 130;
// Categories past this count have no stored row or sum. Stacks then draw their bars from the base
// row, while area, wall and high-low series leave those points out.
constexpr int kMaxStoredCategories = 500;
// Counted afresh in each walk over a series. Points beyond it are still drawn, just without a
// label.
constexpr size_t kMaxLabelsPerSeries = 100;

// Mark segments in mark units, y growing downward.
struct MarkSegment {
  int8_t x1, y1, x2, y2;
};
const std::vector<MarkSegment>& MarkSegments(int mark) {
  static const std::array<std::vector<MarkSegment>, 13> kMarks = {{
      {},
      {{-4, 4, 4, -4}, {-4, -4, 4, 4}},
      {{-4, 4, 4, 4}, {4, 4, 4, -4}, {4, -4, -4, -4}, {-4, -4, -4, 4}},
      {{0, 4, 4, 0}, {4, 0, 0, -4}, {0, -4, -4, 0}, {-4, 0, 0, 4}},
      {{-4, 0, 4, 0}, {0, -4, 0, 4}},
      {{-6, -3, 6, -3}, {6, -3, 0, 4}, {0, 4, -6, -3}},
      {{-6, 3, 6, 3}, {6, 3, 0, -4}, {0, -4, -6, 3}},
      {{-4, 4, 4, -4}, {4, -4, -4, -4}, {-4, -4, 4, 4}, {4, 4, -4, 4}},
      {{2, 4, 4, 2},
       {4, 2, 4, -2},
       {4, -2, 2, -4},
       {2, -4, -2, -4},
       {-2, -4, -4, -2},
       {-4, -2, -4, 2},
       {-4, 2, -2, 4},
       {-2, 4, 2, 4}},
      {{-4, 4, 4, -4}, {-4, -4, 4, 4}, {6, 0, -6, 0}, {0, 6, 0, -6}},
      {{-2, 4, 2, 4},
       {2, 4, 2, 2},
       {2, 2, 4, 2},
       {4, 2, 4, -2},
       {4, -2, 2, -2},
       {2, -2, 2, -4},
       {2, -4, -2, -4},
       {-2, -4, -2, -2},
       {-2, -2, -4, -2},
       {-4, -2, -4, 2},
       {-4, 2, -2, 2},
       {-2, 2, -2, 4}},
      {{-2, 4, 2, 4}, {-2, 4, 2, -4}, {0, 4, 0, -4}},
      {{-5, 2, 5, 2}, {5, 2, -3, -4}, {-3, -4, 0, 5}, {0, 5, 3, -4}, {3, -4, -5, 2}},
  }};
  // Entry 0 is empty, so a mark number outside 1 to 12 draws nothing and cannot index past the
  // table.
  return kMarks[mark >= 1 && mark <= 12 ? mark : 0];
}

// Canvas units to device pixels, per primitive.
class ChartPainter {
 public:
  // Across and down have separate factors, so the chart fills a device of any proportions: 1280
  // pixels over a layout 640 units wide gives fx_ 2. The layout's sizes must not be zero.
  ChartPainter(ChartCanvas& canvas, const ChartLayout& layout)
      : canvas_(canvas),
        fx_(static_cast<double>(canvas.Width()) / layout.canvas_width),
        fy_(static_cast<double>(canvas.Height()) / layout.canvas_height) {}

  // Corners are rounded one by one from their absolute position, so two shapes that share a canvas
  // point also meet on the same pixel.
  CanvasPoint Dev(CanvasPoint p) const { return {ChartRound(p.x * fx_), ChartRound(p.y * fy_)}; }
  int DevWidth(int w) const { return ChartRound(w * fx_); }
  bool Colourful() const { return canvas_.Colourful(); }

  void Line(CanvasPoint a, CanvasPoint b, int colour, int style = 1) {
    canvas_.Line(Dev(a), Dev(b), colour, style);
  }
  void Rect(CanvasPoint a, CanvasPoint b, int pattern, int fg, int bg) {
    canvas_.FillRect(Dev(a), Dev(b), pattern, fg, bg);
  }
  void Outline(CanvasPoint a, CanvasPoint b, int colour) {
    Line(a, {b.x, a.y}, colour);
    Line({b.x, a.y}, b, colour);
    Line(b, {a.x, b.y}, colour);
    Line({a.x, b.y}, a, colour);
  }
  void Polygon(const std::vector<CanvasPoint>& points, int pattern, int fg, int bg) {
    std::vector<CanvasPoint> dev;
    dev.reserve(points.size());
    for (const CanvasPoint& p : points) {
      const CanvasPoint d = Dev(p);
      // On a coarse device neighbouring points can round to the same pixel; the repeats are
      // dropped. The last point is not compared with the first.
      if (dev.empty() || !(dev.back() == d)) dev.push_back(d);
    }
    canvas_.FillPolygon(dev, pattern, fg, bg);
  }
  // Text whose bottom left corner is `at` (kUp: reading upward from it).
  void Text(std::string_view text, CanvasPoint at, int char_w, int char_h, int colour,
            TextDirection direction = TextDirection::kRight) {
    // At least one pixel each way, so that text on a very small device does not shrink to a size
    // of zero.
    const int w = std::max(1, ChartRound(char_w * fx_));
    const int h = std::max(1, ChartRound(char_h * fy_));
    const CanvasPoint d = Dev(at);
    if (direction == TextDirection::kRight) {
      // The callers give the bottom left corner but the canvas takes the top left, hence the
      // height is taken off y.
      canvas_.Text(text, {d.x, d.y - h}, w, h, direction, colour);
    } else {
      canvas_.Text(text, {d.x - h, d.y}, ChartRound(char_w * fy_), ChartRound(char_h * fx_),
                   direction, colour);
    }
  }
  void Clear(int colour) { canvas_.Clear(colour); }

 private:
  ChartCanvas& canvas_;
  double fx_;
  double fy_;
};

// Text is laid out in cells of equal width, one per byte. All centring and right alignment rests
// on this count, so a character stored in several bytes would shift its text.
int TextLength(std::string_view text) {
  return static_cast<int>(text.size());
}

class ChartDrawer {
 public:
  // `merged_over`: the layout of the chart this one is merged onto.
  ChartDrawer(ChartCanvas& canvas, const GraphSettings& settings, const ChartData& data,
              const InternationalSettings& intl, const ChartDrawOptions& options,
              ChartPlacement placement, const ChartLayout* merged_over = nullptr)
      : g_(settings),
        data_(data),
        intl_(intl),
        options_(options),
        frame_(MergedFrame(settings, data, options.factor, placement, merged_over)),
        l_(frame_.layout),
        s_(frame_.scale),
        paint_(canvas, frame_.layout),
        merged_(merged_over != nullptr),
        type_(settings.Type()) {}

  const ChartLayout& layout() const { return l_; }

  void Draw() {
    // A merged chart lies on one that is already drawn. Frame, X axis and legend are left to the
    // first chart, because filling the frame again would cover its series. What is added is a Y
    // axis and title on the right, the series and their labels.
    if (merged_) {
      if (type_ != chart_type::kPie && type_ != chart_type::kRadar && type_ != chart_type::kPolar) {
        DrawYAxis();
      }
      DrawTitles();
      DrawSeries();
      DrawDataLabels();
      return;
    }
    if (type_ == chart_type::kRadar || type_ == chart_type::kPolar) {
      DrawCircularFrame();
    } else if (type_ != chart_type::kPie) {
      DrawFrame();
      DrawYAxis();
      DrawXAxis();
    }
    DrawTitles();
    DrawLegend();
    DrawSeries();
    DrawDataLabels();
    if (type_ == chart_type::kContour) DrawFrame();
  }

 private:
  static ChartFrame MergedFrame(const GraphSettings& settings, const ChartData& data, int factor,
                                ChartPlacement placement, const ChartLayout* merged_over) {
    if (merged_over == nullptr) return FrameChart(settings, data, factor, placement);
    ChartFrame frame;
    // The first chart's layout is taken over whole, so both charts share one plot rectangle. The
    // scale alone is worked out from this chart's settings and data, which is why it needs its own
    // Y axis.
    frame.layout = *merged_over;
    frame.scale = ScaleChart(settings, data, frame.layout);
    return frame;
  }

  int Char(int font) const { return l_.CharSize(g_.FontSize(font)); }
  int Fg(int item) const { return g_.Foreground(item); }
  int Bg(int item) const { return g_.Background(item); }
  // Without a callback the drawing simply runs to its end.
  bool Stopped() const { return options_.stop_requested && options_.stop_requested(); }

  std::string AxisText(Axis axis, double value) const {
    uint8_t format = g_.AxisFormat(axis);
    // Bit 7 is ignored in the comparison and masked off again before formatting, so the
    // replacement 130 reaches the formatter as 2.
    if ((format & 0x7F) == kGeneralAxisFormat) format = kFixedTwoAxisFormat;
    std::string text = FormatValueText(value, format & 0x7F, 12, intl_);
    // Padding is cut from both ends because the callers place a label by its length; blanks left
    // in would push it away from its tick. A text of blanks alone becomes empty.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }

  // Style 1 is also what ticks and outlines use, so without the flag the grid stays distinct from
  // them.
  int GridStyle() const { return (g_.DisplayFlags() & graph_flag::kSolidGrid) != 0 ? 1 : 2; }

  void DrawFrame() {
    const int value = Fg(kValueItem);
    // With depth the filled wall is the rear one, shifted right by dx and up by dy, and three
    // edges tie its corners to the front rectangle. The front outline is drawn last, over the
    // fill. A canvas without colours gets no fill, so its background stays blank.
    if (l_.depth) {
      const CanvasPoint a{l_.left + l_.dx, l_.top - l_.dy};
      const CanvasPoint b{l_.right + l_.dx, l_.bottom - l_.dy};
      if (paint_.Colourful()) paint_.Rect(a, b, 2, Bg(kInnerItem), Bg(kInnerItem));
      paint_.Outline(a, b, value);
      paint_.Line({l_.left, l_.top}, a, value);
      paint_.Line({l_.left, l_.bottom}, {a.x, b.y}, value);
      paint_.Line({l_.right, l_.bottom}, b, value);
    } else if (paint_.Colourful()) {
      paint_.Rect({l_.left, l_.top}, {l_.right, l_.bottom}, 2, Bg(kInnerItem), Bg(kInnerItem));
    }
    paint_.Outline({l_.left, l_.top}, {l_.right, l_.bottom}, value);
  }

  void HorizontalTick(int row, int length, bool grid) {
    const int value = Fg(kValueItem);
    if (grid) paint_.Line({l_.left, row}, {l_.right, row}, value, GridStyle());
    // The right edge gets its tick in a merged chart too, since that is where its labels stand.
    // The left edge belongs to the first chart, hence the return that follows.
    paint_.Line({l_.right - length, row}, {l_.right, row}, value);
    if (merged_) return;
    if (l_.depth) {
      // With depth the left tick points outward, and a slanted line carries the row back to the
      // rear wall, where the plot's background is.
      paint_.Line({l_.left - length, row}, {l_.left, row}, value);
      paint_.Line({l_.left, row}, {l_.left + l_.dx, row - l_.dy}, value);
    } else {
      paint_.Line({l_.left, row}, {l_.left + length, row}, value);
    }
  }

  void DrawYAxis() {
    if (s_.yscale == 0) return;
    const int cw = Char(chart_font::kValues);
    const int value = Fg(kValueItem);
    const int steps = std::max(s_.y_steps, 1);
    double step = s_.yrange / steps;
    // A range of zero would leave all labels on one value, and on a log scale the factor would be
    // exp(0) = 1, which does not advance either.
    if (step == 0) step = 1;
    // On a log scale the step is a difference of natural logarithms, and exp turns it into the
    // ratio between labels: a range of ln 1000 in 3 steps gives a factor of 10.
    if (s_.y_log) step = std::exp(step);
    // The zero line is drawn when zero lies strictly inside the range. At either end it would fall
    // on the frame, and a log scale has no zero.
    if (!s_.y_log && s_.ymin < 0 && s_.ymax > 0) {
      const int row = frame_.Map(0, 0).y;
      paint_.Line({l_.left, row}, {l_.right, row}, value);
    }
    const bool grid = (g_.DisplayFlags() & 1) != 0;
    const bool minor_grid = (g_.DisplayFlags() & graph_flag::kMinorGrid) != 0;
    const int minors = g_.MinorDivisions(Axis::kY);
    double v = s_.ymax;
    for (int i = 0; i <= steps; ++i) {
      // Labels run from ymax downward. Each row is mapped from its value instead of adding up row
      // heights, so rounding does not build up and log steps need no separate case.
      const int row = l_.top + ChartRound(frame_.Row(v));
      const std::string label = AxisText(Axis::kY, v);
      // Normally the label ends a quarter character left of the frame: "100" with characters 8
      // wide and the frame at 80 starts at 80 - 24 - 2 = 54. A merged chart starts its labels on
      // the right, past the depth offset.
      const int label_x =
          merged_ ? l_.right + l_.dx + cw / 2 : l_.left - TextLength(label) * cw - cw / 4;
      paint_.Text(label, {label_x, row + cw / 2}, cw, cw, value);
      HorizontalTick(row, cw / 2, grid);
      if (i < steps) {
        const double next = s_.y_log ? v / step : v - step;
        if (s_.y_log) {
          // The ticks are the multiples 2 to 9 of the lower label: between 100 and 10 they stand
          // at 20, 30 and so on to 90.
          for (int m = 2; m < 10; ++m) {
            const int r = l_.top + ChartRound(frame_.Row(next * m));
            HorizontalTick(r, cw / 4, minor_grid);
          }
        } else {
          // Divides the step below v evenly: with v 100, a step of 20 and 4 divisions the ticks
          // stand at 95, 90 and 85. A setting of 0 or 1 gives none.
          for (int m = 1; m < minors; ++m) {
            const int r = l_.top + ChartRound(frame_.Row(v - step * m / minors));
            HorizontalTick(r, cw / 4, minor_grid);
          }
        }
        v = next;
      }
    }
  }

  // Ticks point inward from both the bottom and the top edge. There is no merged case here, as a
  // merged chart draws no X axis.
  void VerticalTick(int column, int length, bool grid) {
    const int value = Fg(kValueItem);
    if (grid) paint_.Line({column, l_.top}, {column, l_.bottom}, value, GridStyle());
    paint_.Line({column, l_.bottom - length}, {column, l_.bottom}, value);
    paint_.Line({column, l_.top}, {column, l_.top + length}, value);
  }

  void XLabel(std::string_view label, int column, int index) {
    const int cw = Char(chart_font::kValues);
    int y = l_.bottom + cw * 3 / 2;
    // When the layout reserves two rows, odd labels drop by one and a quarter characters, so that
    // neighbours may be wider than their column spacing without running into each other.
    if (l_.rows == 2 && index % 2 == 1) y += cw * 5 / 4;
    paint_.Text(label, {column - TextLength(label) * cw / 2, y}, cw, cw, Fg(kValueItem));
  }

  void DrawXAxis() {
    const int cw = Char(chart_font::kValues);
    const bool grid = (g_.DisplayFlags() & 2) != 0;
    if (NumericXType(type_)) {
      if (s_.xscale == 0) return;
      const int steps = std::max(s_.x_steps, 1);
      double step = s_.xrange / steps;
      if (step == 0) step = 1;
      if (s_.x_log) step = std::exp(step);
      // Same stepping as on the Y axis but upward from xmin, adding the step on a linear scale and
      // multiplying by it on a log scale.
      double v = s_.xmin;
      for (int i = 0; i <= steps; ++i) {
        const int column = frame_.Map(v, 0).x;
        XLabel(AxisText(Axis::kX, v), column, i);
        VerticalTick(column, cw / 2, grid);
        v = s_.x_log ? v * step : v + step;
      }
      return;
    }
    // Thins out the labels of these types: a setting of 3 labels cells 0, 3, 6 and so on, while
    // each cell keeps its tick. The lower bound of 1 keeps the remainder below from dividing by
    // zero.
    const int skip = ZeroBaseType(type_) ? std::max(g_.MinorDivisions(Axis::kX), 1) : 1;
    for (size_t i = 0; i < data_.x.size(); ++i) {
      // Category i stands at i + 1.5, the same position the point walk uses. The two must change
      // together or ticks and data drift apart.
      const int column = frame_.Map(static_cast<double>(i) + 1.5, 0).x;
      if (i % static_cast<size_t>(skip) == 0) XLabel(data_.x[i].text, column, static_cast<int>(i));
      VerticalTick(column, cw / 2, grid);
    }
  }

  void DrawTitle(std::string text, int font, int centre_x, int y,
                 TextDirection direction = TextDirection::kRight) {
    if (text.empty()) return;
    const int c = Char(font);
    // A leading '#' asks for a box. It is removed before the width is taken, so it does not shift
    // the centring; an upward title loses it too but gets no box.
    const bool boxed = text[0] == '#';
    if (boxed) text.erase(0, 1);
    const int w = TextLength(text) * c;
    const int colour = Fg(kTitleItem);
    if (direction == TextDirection::kUp) {
      paint_.Text(text, {centre_x + c / 2, y + w / 2}, c, c, colour, direction);
      return;
    }
    const int x = centre_x - w / 2;
    if (boxed) {
      const CanvasPoint a{x - c / 2, y - c - c / 4}, b{x + w + c / 2, y + c / 4};
      // The shadow goes first, a quarter character right and down; the box then covers all but its
      // right and lower rim. For "#Sales" with characters of 8 centred on 100, the text starts at
      // 80 and the box spans 76 to 124.
      paint_.Rect({a.x + c / 4, a.y + c / 4}, {b.x + c / 4, b.y + c / 4}, 2, colour, colour);
      paint_.Rect(a, b, 2, Bg(kTitleItem), Bg(kTitleItem));
      paint_.Outline(a, b, colour);
    }
    paint_.Text(text, {x, y}, c, c, colour);
  }

  void DrawTitles() {
    if (merged_) {
      const int yt = Char(chart_font::kYTitle);
      // The other chart's titles already occupy the remaining places, so a merged chart shows just
      // its Y title, three characters in from the right edge of the canvas.
      DrawTitle(g_.Title(3), chart_font::kYTitle, l_.canvas_width - yt * 5 / 2 - yt / 2,
                l_.Centre().y, TextDirection::kUp);
      return;
    }
    const int centre = l_.Centre().x;
    const int main = Char(chart_font::kMain);
    DrawTitle(g_.Title(0), chart_font::kMain, centre, l_.area_top + main * 4 / 3);
    const int second = Char(chart_font::kSecond);
    // Placed from the plot's top edge upward, with dy taken off so that it clears the raised rear
    // wall of a chart with depth.
    DrawTitle(g_.Title(1), chart_font::kSecond, centre,
              l_.top - second / 5 - l_.dy - Char(chart_font::kValues) / 2);
    const int xt = Char(chart_font::kXTitle);
    // The distance grows with the number of label rows, which keeps the title below the lower row
    // of X labels.
    DrawTitle(
        g_.Title(2), chart_font::kXTitle, centre,
        l_.bottom + xt + ChartRound(l_.cell * (l_.rows + 1) * g_.FontSize(chart_font::kValues)));
    const int yt = Char(chart_font::kYTitle);
    DrawTitle(g_.Title(3), chart_font::kYTitle, yt / 4, l_.Centre().y, TextDirection::kUp);
  }

  // Draws the sample centred on at.x and standing on the base line at.y. Bar-like types show a
  // filled box; the others show what their format asks for, bit 1 a piece of line and bit 2 the
  // mark, both half a character above the base line.
  void Swatch(int series, CanvasPoint at, int cw, int ch, bool right) {
    const int colour = Fg(series);
    if (BarLikeLegend(type_)) {
      const int w = right ? 3 * cw : cw * 3 / 2;
      paint_.Rect({at.x - w / 2, at.y - ch}, {at.x + w / 2, at.y}, g_.Pattern(series), colour,
                  Bg(series));
      paint_.Outline({at.x - w / 2, at.y - ch}, {at.x + w / 2, at.y}, colour);
      return;
    }
    const int half = right ? cw : 2 * cw;
    const int y = at.y - ch / 2;
    if (g_.LineFormat(series) & 1) {
      paint_.Line({at.x - half, y}, {at.x + half, y}, colour, g_.LineStyle(series));
    }
    if (g_.LineFormat(series) & 2) Mark(series, {at.x, y});
  }

  void DrawLegend() {
    if ((g_.DisplayFlags() & graph_flag::kLegendOff) != 0 || type_ == chart_type::kPie ||
        l_.overlaid) {
      return;
    }
    std::vector<int> entries;
    for (int s = 0; s < kSeriesCount; ++s) {
      // The legend text decides, not whether the series has a range. A series without text takes
      // no slot, so the others close up.
      if (!g_.Legend(s).empty()) entries.push_back(s);
    }
    if (entries.empty()) return;
    const int c = Char(chart_font::kLegend);
    const int n = static_cast<int>(entries.size());
    if ((g_.DisplayFlags() & graph_flag::kLegendRight) != 0) {
      const CanvasPoint a{l_.right + l_.dx + c / 2, l_.top};
      // Three character heights per entry and one more for the margin: two entries at size 8 make
      // a box 56 high.
      const CanvasPoint b{l_.canvas_width - c / 2, l_.top + (3 * n + 1) * c};
      if (paint_.Colourful()) paint_.Rect(a, b, 2, Bg(kInnerItem), Bg(kInnerItem));
      paint_.Outline(a, b, Fg(kValueItem));
      for (int i = 0; i < n; ++i) {
        const int y = a.y + (3 * i + 2) * c;
        Swatch(entries[static_cast<size_t>(i)], {a.x + 2 * c, y}, c, c, true);
        // The text is cut to eight characters here, unlike in the legend along the bottom.
        paint_.Text(g_.Legend(entries[static_cast<size_t>(i)]).substr(0, 8), {a.x + 4 * c, y}, c, c,
                    Fg(kValueItem));
      }
      return;
    }
    // Entries share the space after a margin of seven characters equally: with the right edge at
    // 600, characters of 8 and two entries, a slot is (600 - 56) / 2 = 272. Each entry is centred
    // in its slot, so one that is too wide spills over on both sides.
    const int slot = (l_.right - 7 * c) / n;
    const int y = l_.area_top + l_.area_height - c / 2;
    for (int i = 0; i < n; ++i) {
      const std::string text = g_.Legend(entries[static_cast<size_t>(i)]);
      const int swatch = BarLikeLegend(type_) ? c * 3 / 2 : 4 * c;
      const int width = swatch + c + TextLength(text) * c;
      const int x = 7 * c + i * slot + (slot - width) / 2;
      Swatch(entries[static_cast<size_t>(i)], {x + swatch / 2, y}, c, c, false);
      paint_.Text(text, {x + swatch + c, y}, c, c, Fg(kValueItem));
    }
  }

  void Mark(int series, CanvasPoint at) {
    // The character size is divided by 3 in whole numbers first, then by 4: size 24 gives 2 canvas
    // units per mark unit, so a mark reaching 4 extends 8 units from its centre.
    const double unit = (Char(chart_font::kValues) / 3) / 4.0;
    for (const MarkSegment& m : MarkSegments(g_.Mark(series))) {
      paint_.Line({at.x + ChartRound(m.x1 * unit), at.y + ChartRound(m.y1 * unit)},
                  {at.x + ChartRound(m.x2 * unit), at.y + ChartRound(m.y2 * unit)}, Fg(series));
    }
  }

  // The row bars and areas stand on: zero if the axis contains it, otherwise the end nearest zero.
  // A range of -10 to 50 gives 0, 20 to 80 gives 20, and -50 to -10 gives -10. A log axis has no
  // zero, so the frame's bottom serves.
  int BaseRow() const {
    if (s_.y_log) return l_.bottom;
    const double base = s_.ymin <= 0 ? std::min(0.0, s_.ymax) : s_.ymin;
    return frame_.Map(0, std::max(base, s_.ymin)).y;
  }

  // --- The point walk ---

  struct Point {
    // Also the index into the stored rows and sums, which cover fewer entries when the X range is
    // long.
    size_t k;  // 0-based index into the X range
    double x, y;
    CanvasPoint at;
  };

  // Visits the cells of one series in order, calling rule for each usable point and gap for each
  // cell that breaks the run. A point needs a non-blank X cell and a number in the series, and on
  // a numeric axis a number in X as well. A series shorter than the X range counts as gaps from
  // its end on.
  template <typename Rule, typename Gap>
  void Walk(int series, Rule rule, Gap gap) {
    const ChartSeries& s = data_.series[static_cast<size_t>(series)];
    double running = 0;
    size_t labels = 0;
    for (size_t k = 0; k < data_.x.size(); ++k) {
      if (Stopped()) {
        // The flag also ends the loop over the series. Points drawn so far stay, and labels
        // already collected are still drawn.
        stopped_ = true;
        return;
      }
      const ChartCell* cell = k < s.cells.size() ? &s.cells[k] : nullptr;
      if (!data_.x[k].present || cell == nullptr || !cell->value) {
        gap(k);
        continue;
      }
      double x = static_cast<double>(k) + 1.5;
      if (NumericXType(type_)) {
        if (!data_.x[k].value) {
          gap(k);
          continue;
        }
        x = *data_.x[k].value;
      }
      // A gap adds nothing and does not reset the sum, so with kCume the values 5, blank, 3 give 5
      // and 8.
      running += *cell->value;
      const double y = type_ == chart_type::kCume ? running : *cell->value;
      const Point p{k, x, y, frame_.Map(x, y)};
      rule(p);
      const int position = g_.LabelPosition(series);
      // Labels are collected rather than drawn, because a series drawn later could cover them. A
      // position outside 1 to 4 means no labels.
      if (s.labels_defined && position >= 1 && position <= 4 && k < s.labels.size() &&
          labels < kMaxLabelsPerSeries) {
        label_list_.push_back({s.labels[k].text, p.at, position});
        ++labels;
      }
    }
  }

  // Moves a point back by half of dx and the whole of dy, the same offset the side and top faces
  // of bars use, so lines and bars agree in depth.
  CanvasPoint Back(CanvasPoint p) const {
    return l_.depth ? CanvasPoint{p.x + l_.dx / 2, p.y - l_.dy} : p;
  }

  void LineSeries(int series, bool delta) {
    std::optional<CanvasPoint> previous;
    const int colour = Fg(series);
    const int format = g_.LineFormat(series);
    Walk(
        series,
        [&](const Point& p) {
          const CanvasPoint at = Back(p.at);
          if ((format & 1) && previous) {
            if (delta) {
              // A delta step goes across at the old height first and then straight to the new one:
              // from (10, 50) to (30, 20) by way of (30, 50).
              paint_.Line(*previous, {at.x, previous->y}, colour, g_.LineStyle(series));
              paint_.Line({at.x, previous->y}, at, colour, g_.LineStyle(series));
            } else {
              paint_.Line(*previous, at, colour, g_.LineStyle(series));
            }
          }
          if (format & 2) Mark(series, at);
          previous = at;
        },
        [&](size_t) { previous.reset(); });
  }

  // Never below 1, because bar widths and ribbon depths are divided by it.
  int SeriesCount() const { return std::max(data_.DefinedSeries(), 1); }
  // Counts the defined series alone, so with A and C in use C gets position 1 and no empty place
  // is left for B.
  int SeriesPosition(int series) const {
    int position = 0;
    for (int s = 0; s < series; ++s) position += data_.series[static_cast<size_t>(s)].defined;
    return position;  // 0-based among the defined series
  }

  int BarWidth(int n) const {
    // One slot per category: 600 units with xmin 1 and xmax 12 give 50. With a dx of 20 the slot
    // is wide enough to reserve 20 for the depth, and three bars share the remaining 30 at 10
    // each. A narrow slot reserves nothing, and a bar keeps at least one unit.
    const int slot = ChartRound(l_.Width() / (s_.xmax - s_.xmin + 1));
    const int reserve = l_.depth && slot >= 2 * l_.dx ? l_.dx : 0;
    return std::max(1, ChartRound(static_cast<double>(slot - reserve) / n));
  }

  void Bar(int series, int left, int w, int base, int top) {
    // Both ends at or below the frame's bottom: there would be nothing of the bar inside the plot.
    if (top >= l_.bottom && base >= l_.bottom) return;
    const int colour = Fg(series);
    // Measured in device pixels, since the same bar may be wide on a printer and thin on a screen.
    // Below 3 pixels the outline would leave no room for the fill, so one line stands for the bar.
    if (paint_.DevWidth(w) < 3) {
      paint_.Line({left + w / 2, base}, {left + w / 2, top}, colour);
      return;
    }
    paint_.Rect({left, base}, {left + w, top}, g_.Pattern(series), colour, Bg(series));
    paint_.Outline({left, base}, {left + w, top}, colour);
    // The faces are left out when they would be as wide as the bar itself and hide its neighbours.
    if (l_.depth && l_.dx / 2 < w) {
      const int ddx = l_.dx / 2, ddy = l_.dy;
      paint_.Polygon({{left + w, top},
                      {left + w + ddx, top - ddy},
                      {left + w + ddx, base - ddy},
                      {left + w, base}},
                     g_.Pattern(kSidePattern), colour, Bg(series));
      paint_.Polygon(
          {{left, top}, {left + ddx, top - ddy}, {left + w + ddx, top - ddy}, {left + w, top}},
          g_.Pattern(kTopPattern), colour, Bg(series));
    }
  }

  void BarSeries(int series) {
    const int n = SeriesCount();
    const int w = BarWidth(n);
    const int base = BaseRow();
    const int position = SeriesPosition(series);
    Walk(
        series,
        [&](const Point& p) {
          // Centres the whole group on the category: three bars of width 10 around 100 start at
          // 85, 95 and 105.
          const int left = p.at.x - (n * w) / 2 + position * w;
          Bar(series, left, w, base, p.at.y);
        },
        [](size_t) {});
  }

  void StackSeries(int series) {
    const int w = BarWidth(1);
    Walk(
        series,
        [&](const Point& p) {
          if (p.k >= stored_.size()) {  // past the stored categories: not stacked
            Bar(series, p.at.x - w / 2, w, BaseRow(), p.at.y);
            return;
          }
          const int base = stored_[p.k];
          const double below = stored_value_[p.k];
          // The top is mapped from the sum of the values, not by adding heights in rows. That
          // holds on a log scale too, and rounding errors do not pile up from series to series.
          const int top = frame_.Map(p.x, below + p.y).y;
          stored_value_[p.k] = below + p.y;
          stored_[p.k] = top;
          int width = w;
          // Leaves room for the side face, which is half of dx wide: a bar of 30 with a dx of 20
          // is drawn 20 wide.
          if (l_.depth) width -= std::min(l_.dx, w) / 2;
          Bar(series, p.at.x - w / 2, width, base, top);
        },
        [](size_t) {});
  }

  // Strip and wall: series L (A = 1) stands (L - 1) ribbon depths back.
  CanvasPoint RibbonDepth() const {
    // The depth is split evenly among the defined series in whole units: a dx of 30 with three
    // series gives ribbons 10 deep. Without depth the offset is zero, and strips and walls lie in
    // one plane.
    const int n = SeriesCount();
    return l_.depth ? CanvasPoint{l_.dx / n, -l_.dy / n} : CanvasPoint{};
  }
  CanvasPoint RibbonShift(int series) const {
    const CanvasPoint d = RibbonDepth();
    return {d.x * series, d.y * series};
  }

  void StripSeries(int series) {
    const CanvasPoint shift = RibbonShift(series), d = RibbonDepth();
    std::optional<CanvasPoint> previous;
    const int colour = Fg(series);
    Walk(
        series,
        [&](const Point& p) {
          const CanvasPoint at{p.at.x + shift.x, p.at.y + shift.y};
          if (previous) {
            if (l_.depth) {
              // The ribbon piece between two points is a parallelogram, its far edge one ribbon
              // depth back. Later series are drawn first and stand further back, so the nearer
              // ribbons cover them.
              paint_.Polygon(
                  {*previous, at, {at.x + d.x, at.y + d.y}, {previous->x + d.x, previous->y + d.y}},
                  g_.Pattern(series), colour, Bg(series));
            }
            paint_.Line(*previous, at, colour, g_.LineStyle(series));
          }
          previous = at;
        },
        [&](size_t) { previous.reset(); });
  }

  // Area stacks each series on the stored rows of those drawn before; a
  // wall stands on the base row, moved back by its ribbon depth.
  void AreaSeries(int series) {
    const bool wall = type_ == chart_type::kWall;
    const CanvasPoint shift = wall ? RibbonShift(series) : CanvasPoint{};
    const int base_row = BaseRow();
    std::vector<CanvasPoint> upper, lower;
    std::vector<std::pair<size_t, int>> rows;
    // Draws the run collected so far and empties it. The lower edge is walked backward so that the
    // outline closes without crossing itself; a single point encloses nothing and draws nothing.
    auto flush = [&]() {
      if (upper.size() >= 2) {
        std::vector<CanvasPoint> poly = upper;
        for (auto it = lower.rbegin(); it != lower.rend(); ++it) poly.push_back(*it);
        for (CanvasPoint& p : poly) p = {p.x + shift.x, p.y + shift.y};
        paint_.Polygon(poly, g_.Pattern(series), Fg(series), Bg(series));
        for (size_t i = 0; i + 1 < upper.size(); ++i) {
          paint_.Line({upper[i].x + shift.x, upper[i].y + shift.y},
                      {upper[i + 1].x + shift.x, upper[i + 1].y + shift.y}, Fg(series));
        }
        if (wall && l_.depth) {
          // The side face at the wall's end.
          const CanvasPoint d = RibbonDepth();
          const CanvasPoint top{upper.back().x + shift.x, upper.back().y + shift.y};
          const CanvasPoint foot{lower.back().x + shift.x, lower.back().y + shift.y};
          paint_.Polygon({top, {top.x + d.x, top.y + d.y}, {foot.x + d.x, foot.y + d.y}, foot},
                         g_.Pattern(kSidePattern), Fg(series), Bg(series));
        }
      }
      // Hands the new upper rows to the next series as its lower edge, also for a lone point that
      // was not drawn. A wall records no rows, so each wall keeps standing on the base row.
      for (const auto& [k, row] : rows) stored_[k] = row;
      upper.clear();
      lower.clear();
      rows.clear();
    };
    Walk(
        series,
        [&](const Point& p) {
          if (p.k >= stored_.size()) return;
          const double sum = wall ? p.y : stored_value_[p.k] + p.y;
          const CanvasPoint top = frame_.Map(p.x, sum);
          lower.push_back({p.at.x, wall ? base_row : stored_[p.k]});
          upper.push_back(top);
          if (!wall) {
            rows.emplace_back(p.k, top.y);
            stored_value_[p.k] = sum;
          }
          // Long runs are drawn in pieces, which keeps a polygon to 200 corners before rounding.
          // The last pair opens the next piece, otherwise a gap one category wide would appear
          // between them.
          if (upper.size() >= 100) {
            const CanvasPoint last_upper = upper.back(), last_lower = lower.back();
            flush();
            upper.push_back(last_upper);
            lower.push_back(last_lower);
          }
        },
        [&](size_t) { flush(); });
    // No gap follows the last cell, so the final run is drawn here.
    flush();
  }

  void HlocSeries(int series) {
    const int cw = Char(chart_font::kValues);
    Walk(
        series,
        [&](const Point& p) {
          if (p.k >= stored_.size()) return;
          // Joins this value to the one the previously drawn series left at the same category, so
          // the pieces add up to the full span. The flag is needed because the stored row starts
          // out as the base row, which would otherwise be joined too.
          if (hloc_has_[p.k]) paint_.Line({p.at.x, stored_[p.k]}, p.at, Fg(series));
          if (series == 2) paint_.Line({p.at.x - cw / 2, p.at.y}, p.at, Fg(series));
          if (series == 3) paint_.Line(p.at, {p.at.x + cw / 2, p.at.y}, Fg(series));
          if (g_.LineFormat(series) & 2) {
            paint_.Text(AxisText(Axis::kY, p.y), {p.at.x + cw / 2, p.at.y + cw / 2}, cw, cw,
                        Fg(series));
          }
          stored_[p.k] = p.at.y;
          hloc_has_[p.k] = true;
        },
        [](size_t) {});
  }

  // Leaves one character height around the circle for its labels: a plot 300 high with characters
  // of 10 gives a radius of 140.
  int CircleRadius() const { return ChartRound(l_.Height() / 2.0 - Char(chart_font::kValues)); }

  CanvasPoint Polar(double r, double angle) const {
    // One convention for spokes and data: angle 0 to the right (Polar) or
    // straight up (Radar), turning counter-clockwise.
    const double a = type_ == chart_type::kRadar ? angle + std::numbers::pi / 2 : angle;
    // The horizontal part is divided by 0.75, so a radius of 90 reaches 120 units sideways and 90
    // up. Slices of a pie use the same stretch.
    const CanvasPoint c = l_.Centre();
    return {c.x + ChartRound(r * std::cos(a) / 0.75), c.y - ChartRound(r * std::sin(a))};
  }

  void DrawCircle(int r, int colour, int style) {
    CanvasPoint previous = Polar(r, 0);
    for (int d = 5; d <= 360; d += 5) {
      const CanvasPoint p = Polar(r, d * std::numbers::pi / 180);
      paint_.Line(previous, p, colour, style);
      previous = p;
    }
  }

  void DrawCircularFrame() {
    const int r = CircleRadius();
    const int value = Fg(kValueItem);
    const int cw = Char(chart_font::kValues);
    DrawCircle(r, value, 1);
    if (g_.DisplayFlags() & 1) {
      // Without a step count the radius is halved. Lines are drawn for the inner rings alone, as
      // the outer circle is already there, but the labels include it: radius 140 in 4 steps gives
      // rings at 35, 70 and 105.
      const int steps = s_.y_steps > 0 ? s_.y_steps : 2;
      for (int i = 1; i < steps; ++i) DrawCircle(r * i / steps, value, GridStyle());
      for (int i = 1; i <= steps; ++i) {
        const std::string label = AxisText(Axis::kY, s_.ymax * i / steps);
        const CanvasPoint top = Polar(r * i / steps, std::numbers::pi / 2);
        paint_.Text(label, {top.x + cw / 4, top.y}, cw, cw, value);
      }
    }
    int m = s_.x_steps;
    if (m == 0) m = 4;
    // An even count gives each spoke an opposite one: 5 becomes 6, at 60 degrees apart. Spokes on
    // a multiple of 90 degrees are drawn solid even when the grid is off.
    if (m % 2) ++m;
    const CanvasPoint c = l_.Centre();
    for (int i = 0; i < m; ++i) {
      const double degrees = 360.0 * i / m;
      const bool on_axis = std::fmod(degrees, 90.0) == 0;
      const CanvasPoint end = Polar(r, degrees * std::numbers::pi / 180);
      if ((g_.DisplayFlags() & 2) || on_axis) paint_.Line(c, end, value, on_axis ? 1 : GridStyle());
      std::string label = AxisText(Axis::kX, degrees) + "\xF8";
      // Labels on the right half start past the spoke's end and those on the left half stop before
      // it, so that none runs into the circle.
      const int x = end.x >= c.x ? end.x + cw / 2 : end.x - TextLength(label) * cw - cw / 2;
      paint_.Text(label, {x, end.y + cw / 2}, cw, cw, value);
    }
  }

  void CircularSeries(int series) {
    // Radii are divided by ymax below, so zero has no scale to draw on.
    if (s_.ymax == 0) return;
    const int r = CircleRadius();
    std::optional<CanvasPoint> previous;
    const int format = g_.LineFormat(series);
    Walk(
        series,
        [&](const Point& p) {
          // The X value serves as the angle in radians, and the Y value as a share of the radius:
          // 5 with a ymax of 10 lies halfway out.
          const CanvasPoint at = Polar(r * p.y / s_.ymax, p.x);
          // A pattern other than 0 fills the triangle between the two points and the centre, so
          // the pieces together fill the area enclosed with the centre.
          if (previous && g_.Pattern(series) != 0) {
            paint_.Polygon({*previous, at, l_.Centre()}, g_.Pattern(series), Fg(series),
                           Bg(series));
          }
          if ((format & 1) && previous)
            paint_.Line(*previous, at, Fg(series), g_.LineStyle(series));
          if (format & 2) Mark(series, at);
          previous = at;
        },
        [&](size_t) { previous.reset(); });
  }

  void PieSeries() {
    const ChartSeries& a = data_.series[0];
    const ChartSeries& b = data_.series[1];
    if (!a.defined) return;
    // Adds up the cells that will become slices, by the same test as the drawing loop. The two
    // must agree, or the sweeps would not fill the circle.
    double total = 0;
    for (size_t k = 0; k < data_.x.size() && k < a.cells.size(); ++k) {
      if (data_.x[k].present && a.cells[k].value && *a.cells[k].value > 0)
        total += *a.cells[k].value;
    }
    if (total <= 0) return;
    const int ch = Char(chart_font::kValues);
    const int r = ChartRound((l_.Height() - 5.0 * ch) / 2);
    const CanvasPoint centre = l_.Centre();
    double start = 0;
    int slice = 0;
    for (size_t k = 0; k < data_.x.size() && k < a.cells.size(); ++k) {
      // The pie does not go through the point walk, so it asks for a stop itself, once per cell.
      if (Stopped()) return;
      if (!data_.x[k].present || !a.cells[k].value || *a.cells[k].value <= 0) continue;
      const double value = *a.cells[k].value;
      const int item = slice % kSeriesCount;
      // Counted after the unusable cells are skipped, so they use up neither a colour nor a
      // pattern.
      ++slice;
      const double sweep = 2 * std::numbers::pi * value / total;
      // Summing the sweeps may end slightly past the full circle, and the limit keeps the angle at
      // 360 degrees at most.
      const double end = std::min(start + sweep, 2 * std::numbers::pi);
      const double mid = (start + end) / 2;
      double e = 0;
      if (b.defined && k < b.cells.size() && b.cells[k].value) {
        // The second series pulls slices out of the pie. A 1 means a quarter of the radius in
        // whole units, 32 for a radius of 130; other numbers are the distance itself.
        e = *b.cells[k].value == 1 ? r / 4 : *b.cells[k].value;
      }
      const CanvasPoint c{centre.x + ChartRound(e * std::cos(mid) / 0.75),
                          centre.y - ChartRound(e * std::sin(mid))};
      // Remainder 361, not 360, keeps a full turn at 360. With 360 a single slice covering
      // everything would run from 0 to 0 and vanish.
      const int from = ChartRound(start * 180 / std::numbers::pi) % 361;
      const int to = ChartRound(end * 180 / std::numbers::pi) % 361;
      // About ten pieces per radian and at least three: a half circle gets 31, a sliver still gets
      // a small arc.
      const int steps = std::max(3, ChartRound(10 * sweep));
      std::vector<CanvasPoint> poly{c};
      for (int i = 0; i <= steps; ++i) {
        const double deg =
            from + (to - from + (to < from ? 360 : 0)) * static_cast<double>(i) / steps;
        const double rad = deg * std::numbers::pi / 180;
        poly.push_back(
            {c.x + ChartRound(r * std::cos(rad) / 0.75), c.y - ChartRound(r * std::sin(rad))});
      }
      const int pattern =
          g_.Pattern(slice <= kPatternItems ? slice - 1 : (slice - 1) % kSeriesCount);
      paint_.Polygon(poly, pattern, Fg(item), Bg(item));
      for (size_t i = 0; i + 1 < poly.size(); ++i) paint_.Line(poly[i], poly[i + 1], Fg(item));
      paint_.Line(poly.back(), c, Fg(item));
      std::string label = data_.x[k].text + " (" + AxisText(Axis::kY, value) + ")";
      // Measured from the pie's centre with the pull-out distance included, so the label moves
      // outward with its slice.
      const double distance = r + e + 2 * ch;
      CanvasPoint at{centre.x + ChartRound(distance * std::cos(mid) / 0.75),
                     centre.y - ChartRound(distance * std::sin(mid)) + ch / 2};
      // On the left half the label ends at this point instead of starting there, which keeps it
      // off the pie.
      if (at.x < centre.x) at.x -= TextLength(label) * ch;
      paint_.Text(label, at, ch, ch, Fg(kValueItem));
      // The slice's share of the whole, inside the slice on a blank box.
      char share[16];
      std::snprintf(share, sizeof share, "%.0f%%", 100 * value / total);
      const int w = TextLength(share) * ch;
      const CanvasPoint inside{c.x + ChartRound(0.6 * r * std::cos(mid) / 0.75) - w / 2,
                               c.y - ChartRound(0.6 * r * std::sin(mid)) + ch / 2};
      paint_.Rect({inside.x - 1, inside.y - ch - 1}, {inside.x + w, inside.y + 1}, 2,
                  Bg(kOuterItem), Bg(kOuterItem));
      paint_.Text(share, inside, ch, ch, Fg(kTitleItem));
      start = end;
    }
  }

  void DrawSeries() {
    // The stores must be fresh before the first series: each category starts at the base row with
    // a sum of 0 and no value seen, and the first series of a stack or area stands on that.
    stored_.assign(std::min<size_t>(data_.x.size(), kMaxStoredCategories), BaseRow());
    stored_value_.assign(stored_.size(), 0.0);
    hloc_has_.assign(stored_.size(), false);
    if (type_ == chart_type::kPie) {
      PieSeries();
      return;
    }
    for (int i = 0; i < kSeriesCount && !stopped_; ++i) {
      // Bars and stacks draw A first (A leftmost, A at the bottom of a stack);
      // the others F first, so that A ends on top.
      const bool a_first = type_ == chart_type::kBar || type_ == chart_type::kStack;
      const int series = a_first ? i : kSeriesCount - 1 - i;
      if (!data_.series[static_cast<size_t>(series)].defined) continue;
      switch (type_) {
        case chart_type::kBar:
          BarSeries(series);
          break;
        case chart_type::kStack:
          StackSeries(series);
          break;
        case chart_type::kArea:
        case chart_type::kWall:
          AreaSeries(series);
          break;
        case chart_type::kStrip:
          StripSeries(series);
          break;
        case chart_type::kHloc:
          HlocSeries(series);
          break;
        case chart_type::kDelta:
          LineSeries(series, true);
          break;
        case chart_type::kRadar:
        case chart_type::kPolar:
          CircularSeries(series);
          break;
        default:
          // Takes the types without a case of their own, kCume among them, whose running sum is
          // already formed in the walk.
          LineSeries(series, false);
          break;
      }
    }
  }

  void DrawDataLabels() {
    const int c = Char(chart_font::kLabels);
    for (const ChartLabel& label : label_list_) {
      const int w = TextLength(label.text) * c;
      CanvasPoint at = label.at;
      switch (label.position) {
        case 1:
          // The point given to Text is the bottom left of the text. One character up therefore
          // leaves a free row above the point, while below it takes two, one for the gap and one
          // for the text itself.
          at = {at.x - w / 2, at.y - c};
          break;
        case 2:
          at = {at.x - w / 2, at.y + 2 * c};
          break;
        case 3:
          at = {at.x - c - w, at.y + c / 2};
          break;
        default:
          at = {at.x + c, at.y + c / 2};
          break;
      }
      paint_.Text(label.text, Back(at), c, c, Fg(kValueItem));
    }
  }

  struct ChartLabel {
    std::string text;
    CanvasPoint at;
    int position;
  };

  const GraphSettings& g_;
  const ChartData& data_;
  const InternationalSettings& intl_;
  const ChartDrawOptions& options_;
  // Must stay declared before l_, s_ and paint_: members are initialised in this order, and l_ and
  // s_ refer into this object.
  ChartFrame frame_;
  const ChartLayout& l_;
  const ChartScale& s_;
  ChartPainter paint_;
  bool merged_;
  int type_;
  bool stopped_ = false;
  // Per category, the canvas row left by the series before: the top of the stack or area so far,
  // or the last value of a high-low chart.
  std::vector<int> stored_;
  // The sums that belong to those rows, in values. They are kept apart because a rounded row
  // cannot be turned back into the exact sum.
  std::vector<double> stored_value_;
  std::vector<bool> hloc_has_;
  std::vector<ChartLabel> label_list_;
};

}  // namespace

bool ChartRangesMissing(const GraphSettings& settings, const ChartData& data) {
  if (!data.XDefined()) return true;
  // Every type needs the X range, but a contour chart can do without any series.
  return data.DefinedSeries() == 0 && settings.Type() != chart_type::kContour;
}

ChartOutcome DrawChart(ChartCanvas& canvas, const GraphSettings& settings, const ChartData& data,
                       const InternationalSettings& intl, const ChartDrawOptions& options) {
  // Both checks come before Clear, so a chart that cannot be drawn leaves the canvas as it was.
  if (canvas.Width() <= 0 || canvas.Height() <= 0) return ChartOutcome::kNoDevice;
  if (ChartRangesMissing(settings, data)) return ChartOutcome::kNoRanges;
  canvas.Clear(settings.Background(kOuterItem));
  const ChartOverlay* overlay = options.overlay;
  // An overlay that lacks its settings, its data or its ranges is left out without an error, and
  // the main chart then keeps the default placement.
  const bool with_overlay = overlay != nullptr && overlay->settings != nullptr &&
                            overlay->data != nullptr &&
                            !ChartRangesMissing(*overlay->settings, *overlay->data);
  ChartPlacement placement;
  if (with_overlay) {
    // The placement is settled before the first drawer is built, because the main chart's layout
    // already depends on whether it shares the canvas.
    placement.half = overlay->split;
    placement.overlaid = !overlay->split;
  }
  ChartDrawer drawer(canvas, settings, data, intl, options, placement);
  drawer.Draw();
  if (!with_overlay) return ChartOutcome::kDrawn;
  // The overlay is drawn at the current graph's font sizes.
  GraphSettings second = *overlay->settings;
  // The sizes go into a copy, so the caller's overlay settings stay unchanged.
  for (int item = 0; item < kFontItems; ++item) second.SetFontSize(item, settings.FontSize(item));
  if (overlay->split) {
    // The first chart was laid out with the half flag alone; adding this one selects the other
    // half. The canvas is not cleared again, which would wipe out the first chart.
    placement.lower = true;
    ChartDrawer lower(canvas, second, *overlay->data, intl, options, placement);
    lower.Draw();
  } else {
    // Passing the first drawer's layout is what makes this drawer a merged one, so it must come
    // after the main chart is laid out and drawn.
    ChartDrawer merged(canvas, second, *overlay->data, intl, options, placement, &drawer.layout());
    merged.Draw();
  }
  return ChartOutcome::kDrawn;
}

}  // namespace planix
