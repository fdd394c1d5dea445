// Named graphs drawn as pictures into a rectangle of the pixel screen.
#include "graph/graph_picture.h"

#include <array>

#include "../commands/command_fixture.h"
#include "chart_fixture.h"
#include "graph/chart_scale.h"
#include "graph/graph_state.h"
#include "platform/video.h"
#include "store/international.h"

namespace planix {
namespace {

// No chart in these tests is given this colour, so a pixel still counted under it was never
// written. A new chart colour must differ from it, or the counts prove nothing.
constexpr uint8_t kUntouched = 9;

// Three categories in A1..A3, values in B1..B3; SALES is a bar graph in
// colour 1, the current graph a line graph in colour 3, on a screen
// painted in a colour no chart uses.
struct GraphPictureTest : CommandFixture {
  // The base class is constructed before the members, so store already exists when its registry is
  // taken here.
  GraphState graphs{store.range_registry(), nullptr};
  InternationalSettings intl;
  Video video;

  GraphPictureTest() {
    const char* labels[] = {"'Jan", "'Feb", "'Mar"};
    for (int16_t r = 0; r < 3; ++r) {
      Label(CellRef{0, r}, labels[r]);
      Number(CellRef{1, r}, 10.0 * (r + 1));
    }
    graphs.current() = Chart(chart_type::kLine, 3);
    graphs.named().Create("SALES", Chart(chart_type::kBar, 1));
    video.ShowGraphics(640, 350);
    video.ClearPixels(kUntouched);
  }
  // Range 0 holds the labels and range 1 the values of the first series. Series colours count from
  // 0, so colour index 0 belongs to range 1.
  static GraphSettings Chart(int type, int colour) {
    GraphSettings g = ChartSettings(type);
    g.SetRange(0, RangeRef::Of(CellRef{0, 0}, CellRef{0, 2}));
    g.SetRange(1, RangeRef::Of(CellRef{1, 0}, CellRef{1, 2}));
    g.SetColours(0, colour, 0);
    return g;
  }
  // The rectangle is given as left, top, width, height and clip row. The clip row is an absolute
  // screen row and is itself not drawn.
  ChartOutcome Draw(std::string_view name, GraphPictureRect rect, bool colourful = true) {
    return DrawGraphPicture(video, rect, colourful, graphs, store, intl, name);
  }
  // Pixels per colour inside [x0, x1) x [y0, y1).
  std::array<int, 16> Count(int x0, int y0, int x1, int y1) const {
    std::array<int, 16> counts{};
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) ++counts[video.Pixel(x, y) & 15];
    }
    return counts;
  }
};

TEST_F(GraphPictureTest, ANamedGraphFillsItsRectangleAndStopsAtTheClipRow) {
  // A copy, not a reference, so the last check notices if drawing SALES leaves its settings in the
  // current graph.
  const GraphSettings current = graphs.current();
  // 200 x 100 at (100, 50), cut at row 120: 70 rows drawn.
  ASSERT_EQ(Draw("sales", {100, 50, 200, 100, 120}), ChartOutcome::kDrawn);
  const std::array<int, 16> inside = Count(100, 50, 300, 120);
  // The drawing paints its background too, so every pixel of the visible part changes.
  EXPECT_EQ(inside[kUntouched], 0);
  EXPECT_GT(inside[1], 100) << "the bars of SALES";
  EXPECT_EQ(inside[3], 0) << "not the current graph";
  // Of 224000 pixels, 200 * 70 = 14000 are drawn and 210000 must remain.
  const int all = Count(0, 0, 640, 350)[kUntouched];
  EXPECT_EQ(all, 640 * 350 - 200 * 70) << "a pixel outside the rectangle or below the clip row";
  EXPECT_EQ(graphs.current(), current);
}

TEST_F(GraphPictureTest, AnUnknownNameDrawsTheCurrentGraph) {
  ASSERT_EQ(Draw("NOSUCH", {0, 0, 320, 175, 350}), ChartOutcome::kDrawn);
  const std::array<int, 16> inside = Count(0, 0, 320, 175);
  EXPECT_GT(inside[3], 20);
  EXPECT_EQ(inside[1], 0);
}

TEST_F(GraphPictureTest, AGraphWithoutRangesLeavesTheScreenAlone) {
  graphs.named().Create("EMPTY", ChartSettings(chart_type::kBar));
  EXPECT_EQ(Draw("EMPTY", {0, 0, 320, 175, 350}), ChartOutcome::kNoRanges);
  // SALES does have ranges; here the zero width alone stops the drawing.
  EXPECT_EQ(Draw("SALES", {0, 0, 0, 175, 350}), ChartOutcome::kNoDevice);
  EXPECT_EQ(Count(0, 0, 640, 350)[kUntouched], 640 * 350);
}

TEST_F(GraphPictureTest, TwoColourScreensGetOneInkOnBlack) {
  ASSERT_EQ(Draw("SALES", {10, 10, 300, 150, 350}, false), ChartOutcome::kDrawn);
  const std::array<int, 16> inside = Count(10, 10, 310, 160);
  EXPECT_GT(inside[15], 100);
  // Inks 0 and 15 account for all 45000 pixels, so colour 1 of SALES is gone.
  EXPECT_EQ(inside[0] + inside[15], 300 * 150);
}

TEST_F(GraphPictureTest, AMergedOverlayIsDrawnInThePicture) {
  graphs.named().Create("EXTRA", Chart(chart_type::kLine, 5));
  // Graphs are numbered from 1 in order of creation: the fixture made SALES first, so EXTRA is 2.
  graphs.set_overlay(2);  // merge EXTRA
  ASSERT_EQ(Draw("SALES", {0, 0, 640, 350, 350}), ChartOutcome::kDrawn);
  const std::array<int, 16> all = Count(0, 0, 640, 350);
  EXPECT_GT(all[1], 100);
  EXPECT_GT(all[5], 20);
}

}  // namespace
}  // namespace planix
