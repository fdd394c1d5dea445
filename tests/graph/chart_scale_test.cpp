// Layout and scaling of charts: the axis limits each chart type takes from
// its data, logarithmic axes, and where values land on the canvas.
#include "graph/chart_scale.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace planix {
namespace {

struct ScaleCase {
  const char* what;
  int type;
  std::vector<SeriesValues> series;
  bool y_log;
  double ymin, ymax;
  int y_steps;
};

TEST(ChartScale, AutomaticYLimitsByType) {
  // The linear cases expect four steps, the logarithmic ones a step for each decade. For 3 to 4000
  // the limits go out to 1 and 10000, four decades; 20 to 300 gives 10 to 1000, two. The stack
  // adds 30 and 12 to get 42, the radar takes the larger size, 5, on both sides, and the flat 5
  // gets 6 as its maximum so that the span is not zero.
  const std::vector<ScaleCase> cases = {
      {"line over positives starts at 0", chart_type::kLine, {{3, 5, 9}}, false, 0, 9, 4},
      {"x-y keeps its minimum", chart_type::kXY, {{3, 5, 9}}, false, 3, 9, 4},
      {"bar over negatives", chart_type::kBar, {{-4, 5, 2}}, false, -4, 5, 4},
      {"series widen the range", chart_type::kLine, {{3, 5}, {-2, 12}}, false, -2, 12, 4},
      {"pie keeps the first series", chart_type::kPie, {{3, 5}, {-2, 12}}, false, 3, 5, 4},
      {"stack adds the maxima", chart_type::kStack, {{10, 30}, {5, 12}}, false, 0, 42, 4},
      {"cume runs to the sum", chart_type::kCume, {{1, 2, 3}}, false, 0, 6, 4},
      {"radar is symmetric", chart_type::kRadar, {{-5, 3}}, false, -5, 5, 4},
      {"log Y out to decades", chart_type::kXY, {{3, 40, 4000}}, true, 1, 10000, 4},
      {"log Y zero base does not apply", chart_type::kLine, {{20, 300}}, true, 10, 1000, 2},
      {"a flat series is widened", chart_type::kXY, {{5, 5}}, false, 5, 6, 4},
      {"blank and missing cells are skipped",
       chart_type::kXY,
       {{std::nullopt, 7, 2}},
       false,
       2,
       7,
       4},
  };
  for (const ScaleCase& c : cases) {
    GraphSettings g = ChartSettings(c.type);
    g.SetLogarithmic(Axis::kY, c.y_log);
    // There are three X values even where a series has only two, so the X and series lengths need
    // not agree.
    const ChartData data = MakeXYChart({1, 2, 3}, c.series);
    const ChartFrame f = FrameChart(g, data, 1);
    EXPECT_DOUBLE_EQ(f.scale.ymin, c.ymin) << c.what;
    EXPECT_DOUBLE_EQ(f.scale.ymax, c.ymax) << c.what;
    EXPECT_EQ(f.scale.y_steps, c.y_steps) << c.what;
    EXPECT_FALSE(f.scale.faulty) << c.what;
  }
}

TEST(ChartScale, ManualLimitsAndFaultyLogarithm) {
  GraphSettings g = ChartSettings(chart_type::kLine);
  g.SetManualScale(Axis::kY, true);
  g.SetLower(Axis::kY, -10);
  g.SetUpper(Axis::kY, 50);
  const ChartData data = MakeChart({"a", "b"}, {{3, 5}});
  ChartFrame f = FrameChart(g, data, 1);
  // With the manual scale on, the limits are taken as set; the data alone would have started this
  // line chart at 0 and ended it at 5.
  EXPECT_DOUBLE_EQ(f.scale.ymin, -10);
  EXPECT_DOUBLE_EQ(f.scale.ymax, 50);

  g.SetLower(Axis::kY, 0);  // a logarithm of 0: marked, never a crash
  g.SetLogarithmic(Axis::kY, true);
  f = FrameChart(g, data, 1);
  EXPECT_TRUE(f.scale.faulty);
  const CanvasPoint p = f.Map(1.5, 3);
  // Even with a faulty scale the mapped point stays within the range that ChartRound keeps to.
  EXPECT_GE(p.y, -32767);
  EXPECT_LE(p.y, 32767);
}

TEST(ChartScale, CategoriesSpanOneUnitEach) {
  GraphSettings g = ChartSettings(chart_type::kBar);
  const ChartData data = MakeChart({"a", "b", "c", "d", "e"}, {{1, 2, 3, 4, 5}});
  const ChartFrame f = FrameChart(g, data, 1);
  EXPECT_DOUBLE_EQ(f.scale.xmin, 1);
  EXPECT_DOUBLE_EQ(f.scale.xmax, 6);
  // Category i is centred at i + 0.5: the first a tenth into the plot.
  const ChartLayout& l = f.layout;
  // Five categories span 1 to 6, so 1.5 lies (1.5 - 1) / 5 = 1/10 along the width and 5.5 lies
  // 9/10 along.
  EXPECT_EQ(f.Map(1.5, 0).x, l.left + ChartRound(l.Width() / 10.0));
  EXPECT_EQ(f.Map(5.5, 0).x, l.left + ChartRound(l.Width() * 9 / 10.0));
  EXPECT_EQ(f.Map(1.5, 0).y, l.bottom);
}

TEST(ChartScale, LayoutOfTheDefaultFrame) {
  GraphSettings g = ChartSettings(chart_type::kXY);
  const ChartData data = MakeXYChart({1, 2}, {{1, 2}});
  ChartLayout l = LayoutChart(g, data, 1);
  // left 2C + 8C, right 4C in, top C(1 + 1 + 1/2 + 1), bottom 1.5C(1 + 1 + 1) up.
  EXPECT_EQ(l.left, 120);
  EXPECT_EQ(l.right, 640 - 48);
  EXPECT_EQ(l.top, 42);
  EXPECT_EQ(l.bottom, 350 - 54);
  EXPECT_EQ(l.rows, 1);

  g.SetDisplayFlags(graph_flag::kLegendRight | graph_flag::kDepth);
  g.SetFontSize(chart_font::kValues, 2.0);
  l = LayoutChart(g, data, 1);
  // Doubling the values font doubles the eight cells at the left from 96 to 192, but not the other
  // 24, and its half row at the top from 6 to 12, so 42 becomes 48. The depth then adds 6 there
  // and 12 at the right.
  EXPECT_EQ(l.left, 24 + 192);
  EXPECT_EQ(l.right, 640 - 108 - 12);  // nine legend cells, then the depth
  EXPECT_EQ(l.top, 48 + 6);

  // The picture file's canvas is five times larger.
  EXPECT_EQ(LayoutChart(ChartSettings(chart_type::kXY), data, 5).left, 600);
}

TEST(ChartScale, ManyCategoriesTakeTwoLabelRows) {
  const GraphSettings g = ChartSettings(chart_type::kLine);
  std::vector<std::string> labels(11, "x");
  ChartData data = MakeChart(labels, {SeriesValues(11, 1.0)});
  // Ten labels still fit one row, and the eleventh brings the second.
  EXPECT_EQ(LayoutChart(g, data, 1).rows, 2);
  data = MakeChart(std::vector<std::string>(10, "x"), {SeriesValues(10, 1.0)});
  EXPECT_EQ(LayoutChart(g, data, 1).rows, 1);
}

TEST(ChartScale, RoundingHoldsFarValues) {
  // Halves round away from zero, and anything beyond 32767 in size is held at that limit with its
  // sign kept.
  const std::vector<std::pair<double, int>> cases = {
      {0.5, 1}, {-0.5, -1}, {2.49, 2}, {40000, 32767}, {-1e9, -32767}, {32766.4, 32766}};
  for (auto [value, expected] : cases) EXPECT_EQ(ChartRound(value), expected) << value;
  // Decade gives the largest power of ten that does not exceed the value; an exact power such as 1
  // gives itself.
  EXPECT_DOUBLE_EQ(Decade(4000), 1000);
  EXPECT_DOUBLE_EQ(Decade(0.03), 0.01);
  EXPECT_DOUBLE_EQ(Decade(1), 1);
}

}  // namespace
}  // namespace planix
