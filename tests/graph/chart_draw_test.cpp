// Series drawing on a recording canvas the size of the virtual canvas, so
// canvas and device coordinates agree.
#include "graph/chart_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart_fixture.h"
#include "graph/graph_view.h"
#include "store/international.h"

namespace planix {
namespace {

const InternationalSettings kIntl{};

// Uses EXPECT and not ASSERT because a function that returns a value cannot hold a fatal
// assertion.
RecordingCanvas Draw(const GraphSettings& g, const ChartData& data) {
  RecordingCanvas canvas;
  EXPECT_EQ(DrawChart(canvas, g, data, kIntl), ChartOutcome::kDrawn);
  return canvas;
}

// The helpers take the smaller or larger coordinate, so the order of the two corners does not
// matter. They read exactly two points and suit rectangle fills only.
int LeftOf(const DrawnFill& f) {
  return std::min(f.points[0].x, f.points[1].x);
}
int TopOf(const DrawnFill& f) {
  return std::min(f.points[0].y, f.points[1].y);
}
// y grows downwards, so the bottom edge has the larger y.
int BottomOf(const DrawnFill& f) {
  return std::max(f.points[0].y, f.points[1].y);
}

TEST(ChartDraw, GroupedBarsStandSideBySideWithALeftmost) {
  const GraphSettings g = ChartSettings(chart_type::kBar);
  const ChartData data =
      MakeChart({"a", "b", "c", "d", "e"}, {{1, 2, 3, 4, 5}, {2, 2, 2, 2, 2}, {5, 4, 3, 2, 1}});
  const RecordingCanvas canvas = Draw(g, data);
  // FrameChart is given the same settings and data as the drawing, so f.Map yields the pixel at
  // which a value should have been drawn.
  const ChartFrame f = FrameChart(g, data, 1);
  for (int k = 0; k < 5; ++k) {
    // ChartSettings gives series s the colour s + 1, so colours 1, 2 and 3 pick out A, B and C.
    const auto a = canvas.RectsIn(1), b = canvas.RectsIn(2), c = canvas.RectsIn(3);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(c.size(), 5u);
    const size_t i = static_cast<size_t>(k);
    EXPECT_LT(LeftOf(a[i]), LeftOf(b[i]));
    EXPECT_LT(LeftOf(b[i]), LeftOf(c[i]));
    // The group is centred on its category.
    const int centre = f.Map(k + 1.5, 0).x;
    // The group runs from the left of A to the left of C plus one bar width, taken as the step
    // from A to B. With left edges 100, 110 and 120 it ends at 130 and its middle is (100 + 120 +
    // 10) / 2 = 115. The tolerance of 2 allows for rounding.
    EXPECT_NEAR((LeftOf(a[i]) + LeftOf(c[i]) + (LeftOf(b[i]) - LeftOf(a[i]))) / 2.0, centre, 2);
    EXPECT_EQ(BottomOf(a[i]), f.layout.bottom);
    EXPECT_EQ(TopOf(a[i]), f.Map(k + 1.5, k + 1).y);
  }
}

TEST(ChartDraw, StackedBarsSkipAMissingValue) {
  const GraphSettings g = ChartSettings(chart_type::kStack);
  const ChartData data = MakeChart({"a", "b", "c"}, {{1, 2, 3}, {4, std::nullopt, 4}, {2, 2, 2}});
  const RecordingCanvas canvas = Draw(g, data);
  const ChartFrame f = FrameChart(g, data, 1);
  const auto a = canvas.RectsIn(1), b = canvas.RectsIn(2), c = canvas.RectsIn(3);
  ASSERT_EQ(a.size(), 3u);
  // The missing value makes no rectangle at all, so b[1] is the bar of the third category while
  // a[1] and c[1] belong to the second.
  ASSERT_EQ(b.size(), 2u);
  ASSERT_EQ(c.size(), 3u);
  // At the second category C stands on A's top; elsewhere on B's.
  EXPECT_EQ(BottomOf(c[1]), TopOf(a[1]));
  // Without B the second stack reaches 2 + 2 = 4; the third has all its parts and reaches 3 + 4 +
  // 2 = 9.
  EXPECT_EQ(TopOf(c[1]), f.Map(2.5, 4).y);
  EXPECT_EQ(BottomOf(c[0]), TopOf(b[0]));
  EXPECT_EQ(TopOf(c[2]), f.Map(3.5, 9).y);
}

TEST(ChartDraw, ALineBreaksAtAnEmptyCell) {
  GraphSettings g = ChartSettings(chart_type::kLine);
  g.SetLineFormat(0, 1);  // lines only
  const ChartData data = MakeChart({"a", "b", "c", "d", "e"}, {{1, 2, std::nullopt, 4, 5}});
  const auto lines = Draw(g, data).LinesIn(1);
  const ChartFrame f = FrameChart(g, data, 1);
  // Five points would join in four segments. The gap at the third takes away the two that touch
  // it, and no segment bridges from the second to the fourth.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, f.Map(1.5, 1));
  EXPECT_EQ(lines[0].to, f.Map(2.5, 2));
  EXPECT_EQ(lines[1].from, f.Map(4.5, 4));
  EXPECT_EQ(lines[1].to, f.Map(5.5, 5));
}

TEST(ChartDraw, CumeRunsTheTotalAndDeltaSteps) {
  GraphSettings g = ChartSettings(chart_type::kCume);
  g.SetLineFormat(0, 1);
  // The running totals of 1, 2, 3 are 1, 3 and 6, and these are the heights of the line's points.
  ChartData data = MakeXYChart({1, 2, 3}, {{1, 2, 3}});
  auto lines = Draw(g, data).LinesIn(1);
  ChartFrame f = FrameChart(g, data, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, f.Map(1, 1));
  EXPECT_EQ(lines[0].to, f.Map(2, 3));
  EXPECT_EQ(lines[1].to, f.Map(3, 6));

  g = ChartSettings(chart_type::kDelta);
  g.SetLineFormat(0, 1);
  g.SetDisplayFlags(0);
  data = MakeXYChart({1, 2}, {{1, 5}});
  lines = Draw(g, data).LinesIn(1);
  f = FrameChart(g, data, 1);
  // A step is two segments: across to the next x at the old value, from (1, 1) to (2, 1), then
  // straight up to (2, 5). One pair of points therefore gives two lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].to, (CanvasPoint{f.Map(2, 5).x, f.Map(1, 1).y}));
  EXPECT_EQ(lines[1].to, f.Map(2, 5));
}

TEST(ChartDraw, PieMovesAnExplodedSliceOut) {
  const GraphSettings g = ChartSettings(chart_type::kPie);
  // The second series holds flags for the pie: its 1 moves out the second of four equal slices.
  const ChartData data = MakeChart({"a", "b", "c", "d"}, {{1, 1, 1, 1}, {0, 1, 0, 0}});
  const RecordingCanvas canvas = Draw(g, data);
  std::vector<DrawnFill> slices;
  for (const DrawnFill& fill : canvas.fills) {
    if (!fill.rect) slices.push_back(fill);
  }
  ASSERT_EQ(slices.size(), 4u);
  const ChartFrame f = FrameChart(g, data, 1);
  const CanvasPoint centre = f.layout.Centre();
  EXPECT_EQ(slices[0].points[0], centre);
  // The second quarter turns from 90 to 180 degrees: out along 135.
  const int r = ChartRound((f.layout.Height() - 5.0 * 12) / 2);
  // The slice moves out by a quarter of the radius; r / 4 is an integer division and drops the
  // remainder.
  const double e = r / 4;
  const CanvasPoint moved = slices[1].points[0];
  // The horizontal shift is divided by 0.75 and the vertical one is not, which stretches the x
  // direction. The cosine of 135 degrees is negative and y grows downwards, so the slice goes left
  // and up.
  EXPECT_NEAR(moved.x, centre.x + e * std::cos(3 * M_PI / 4) / 0.75, 1);
  EXPECT_NEAR(moved.y, centre.y - e * std::sin(3 * M_PI / 4), 1);
  // Slices take the colours of the series items in turn.
  EXPECT_EQ(slices[3].foreground, 4);
  EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), "25%"), canvas.texts.end());
}

TEST(ChartDraw, NothingToDivideByDrawsNothing) {
  // A pie over no positive value has no slices.
  GraphSettings g = ChartSettings(chart_type::kPie);
  ChartData data = MakeXYChart({1, 2}, {{0, -3}});
  EXPECT_TRUE(Draw(g, data).fills.empty());
  // A radar of zeros: its widened scale puts every point on the centre.
  g = ChartSettings(chart_type::kRadar);
  data = MakeXYChart({1, 2}, {{0, 0}});
  const ChartFrame f = FrameChart(g, data, 1);
  for (const DrawnLine& line : Draw(g, data).LinesIn(1)) {
    EXPECT_LE(std::abs(line.from.x - f.layout.Centre().x), 8);
    EXPECT_LE(std::abs(line.from.y - f.layout.Centre().y), 8);
  }
}

TEST(ChartDraw, RefusesWithoutRanges) {
  RecordingCanvas canvas;
  const GraphSettings g = ChartSettings(chart_type::kLine);
  ChartData data = MakeChart({"a"}, {});
  EXPECT_EQ(DrawChart(canvas, g, data, kIntl), ChartOutcome::kNoRanges);
  data = MakeChart({}, {{1}});
  // MakeChart sets x_columns to 1 even when there are no labels, so the state without X columns
  // has to be made by hand.
  data.x_columns = 0;
  EXPECT_EQ(DrawChart(canvas, g, data, kIntl), ChartOutcome::kNoRanges);
  EXPECT_TRUE(canvas.lines.empty());
}

TEST(ChartDraw, EveryTypeDrawsOnTheFramebuffer) {
  // Each type over a small sheet, into a real framebuffer canvas, with ERR
  // cells and far values: nothing is drawn outside it and something in the
  // series colour lands inside it.
  class MemoryCanvas : public RasterCanvas {
   public:
    MemoryCanvas() : RasterCanvas(640, 350, true), pixels(640 * 350, 0) {}
    std::vector<uint8_t> pixels;

   protected:
    void Put(int x, int y, uint8_t colour) override {
      // Pixels lie row by row, so y * 640 + x is the right element only for points on the canvas;
      // clipping is left to RasterCanvas.
      pixels[static_cast<size_t>(y * 640 + x)] = colour;
    }
  };
  for (int type = 0; type < kChartTypes; ++type) {
    GraphSettings g = ChartSettings(type);
    g.SetColours(7, 15, 0);  // the outer colour stays off the series colours
    // The 1e12 in the second series lies far beyond the other values, and the next line turns the
    // third cell of the first series into one with text but no number.
    ChartData data = MakeXYChart({1, 2, 3, 4}, {{1, 3, 2, 4}, {2, 1, 1e12, 2}});
    data.series[0].cells[2] = ChartCell{true, std::nullopt, "ERR"};
    MemoryCanvas canvas;
    ASSERT_EQ(DrawChart(canvas, g, data, kIntl), ChartOutcome::kDrawn) << type;
    const auto series_pixels = std::count_if(canvas.pixels.begin(), canvas.pixels.end(),
                                             [](uint8_t c) { return c == 1 || c == 2; });
    EXPECT_GT(series_pixels, 0) << type;
  }
}

TEST(ChartDraw, PatternsAndStylesRasterise) {
  class MemoryCanvas : public RasterCanvas {
   public:
    MemoryCanvas() : RasterCanvas(16, 16, true), pixels(256, 0) {}
    std::vector<uint8_t> pixels;

   protected:
    void Put(int x, int y, uint8_t colour) override {
      pixels[static_cast<size_t>(y * 16 + x)] = colour;
    }
  };
  MemoryCanvas canvas;
  canvas.FillRect({0, 0}, {15, 15}, 1, 4, 0);  // 50%: half the pixels
  EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), 4), 128);
  EXPECT_EQ(canvas.pixels[1], 4);  // row 0 is 55: bit 6 set at x 1
  EXPECT_EQ(canvas.pixels[0], 0);
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0);
  // CC is 11001100, four pixels in each eight, so a row of 16 gets 8.
  canvas.Line({0, 3}, {15, 3}, 2, 2);  // dotted: CC per 8 pixels
  EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), 2), 8);
  canvas.Line({-40000, 8}, {40000, 8}, 3, 1);  // clipped to the canvas
  EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), 3), 16);
}

TEST(ChartDraw, ScreenDevicesOfTheDisplayClasses) {
  EXPECT_EQ(ScreenDeviceOf(5).height, 350);
  EXPECT_TRUE(ScreenDeviceOf(6).colourful);
  EXPECT_FALSE(ScreenDeviceOf(9).colourful);
  EXPECT_EQ(ScreenDeviceOf(2).width, 720);
  EXPECT_EQ(ScreenDeviceOf(0).width, 0);
}

}  // namespace
}  // namespace planix

namespace planix {
namespace {

TEST(ChartDraw, OverlaysMergeOnTheirOwnScaleOrSplitTheCanvas) {
  GraphSettings bars = ChartSettings(chart_type::kBar);
  const ChartData bar_data = MakeChart({"a", "b", "c"}, {{10, 20, 30}});
  GraphSettings line = ChartSettings(chart_type::kLine);
  line.SetColours(0, 9, 0);  // the overlay's series A in a colour of its own
  line.SetLineFormat(0, 1);
  const ChartData line_data = MakeChart({"a", "b", "c"}, {{1, 4, 2}});

  // The overlay points to the settings and data, and the options point to the overlay. These must
  // live through both drawings, and setting overlay.split later changes what the same options ask
  // for.
  ChartOverlay overlay{&line, &line_data, false};
  ChartDrawOptions options;
  options.overlay = &overlay;
  RecordingCanvas merged;
  ASSERT_EQ(DrawChart(merged, bars, bar_data, kIntl, options), ChartOutcome::kDrawn);
  // The layout is computed with the third placement flag set, to match a merged chart that keeps
  // room at the right for the overlay's labels.
  ChartLayout layout = LayoutChart(bars, bar_data, 1, ChartPlacement{false, false, true});
  const auto lines = merged.LinesIn(9);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].to.y, layout.top);  // its own maximum, 4, at the top
  EXPECT_EQ(layout.right, 640 - 108);    // room for the labels at the right

  overlay.split = true;
  RecordingCanvas split;
  ASSERT_EQ(DrawChart(split, bars, bar_data, kIntl, options), ChartOutcome::kDrawn);
  // The canvas is 350 high, so 175 is its middle: the overlay's lines stay below it and the bars
  // above.
  for (const DrawnLine& l : split.LinesIn(9)) EXPECT_GT(std::min(l.from.y, l.to.y), 175);
  for (const DrawnFill& f : split.RectsIn(1)) EXPECT_LT(BottomOf(f), 175);
}

}  // namespace
}  // namespace planix

namespace planix {
namespace {

TEST(ChartDraw, DataLabelsStandByTheirPoints) {
  GraphSettings g = ChartSettings(chart_type::kLine);
  g.SetLabelPosition(0, 1);  // Above
  ChartData data = MakeChart({"a", "b", "c"}, {{1, std::nullopt, 3}});
  data.series[0].labels_defined = true;
  data.series[0].labels = {ChartCell{true, std::nullopt, "one"},
                           ChartCell{true, std::nullopt, "two"},
                           ChartCell{true, std::nullopt, "three"}};
  RecordingCanvas canvas = Draw(g, data);
  // The lambda looks for the whole text and refers to canvas itself, so after canvas is assigned
  // again it searches the new drawing.
  auto has = [&](const char* text) {
    return std::find(canvas.texts.begin(), canvas.texts.end(), text) != canvas.texts.end();
  };
  EXPECT_TRUE(has("one"));
  EXPECT_FALSE(has("two"));  // no point, no label
  EXPECT_TRUE(has("three"));
  g.SetLabelPosition(0, 5);  // None
  canvas = Draw(g, data);
  EXPECT_FALSE(has("one"));
}

}  // namespace
}  // namespace planix
