// Charts on the output devices: the picture file's commands as DrawChart
// drives them, and the plotting loop's bytes for the printer classes.
#include "graph/graph_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixture.h"
#include "graph/chart_devices.h"
#include "graph/pic_writer.h"
#include "store/international.h"

namespace planix {
namespace {

const InternationalSettings kOutputIntl{};

// The header's 20 bytes, then commands.
constexpr size_t kPicHeaderSize = 20;

struct PicCommand {
  uint8_t op = 0;
  std::vector<int> words;  // coordinates and sizes
  std::string text;
};

int PicWord(const std::vector<uint8_t>& b, size_t& i) {
  const int v = b.at(i) << 8 | b.at(i + 1);
  i += 2;
  return v;
}

// Walks a whole file; every byte must belong to a known command.
std::vector<PicCommand> ParsePic(const std::vector<uint8_t>& bytes) {
  std::vector<PicCommand> out;
  size_t i = kPicHeaderSize;
  while (i < bytes.size()) {
    PicCommand c;
    c.op = bytes[i++];
    if (c.op == 0xA0 || c.op == 0xA2 || c.op == 0xAC) {
      c.words = {PicWord(bytes, i), PicWord(bytes, i)};
    } else if (c.op == 0xA8) {
      c.words = {bytes.at(i++)};
      while (bytes.at(i) != 0) c.text += static_cast<char>(bytes[i++]);
      ++i;
    } else if (c.op == 0x30) {
      const int count = bytes.at(i++) + 1;
      for (int k = 0; k < count; ++k) {
        c.words.push_back(PicWord(bytes, i));
        c.words.push_back(PicWord(bytes, i));
      }
    } else if (c.op == 0x60) {
      EXPECT_EQ(i, bytes.size()) << "the end command ends the file";
    } else {
      EXPECT_EQ(c.op & 0xF0, 0xB0) << "unknown command at " << i - 1;
    }
    out.push_back(c);
  }
  return out;
}

TEST(PicChart, PrimitivesBecomeCommands) {
  PicWriter writer;
  PicChartCanvas canvas(writer);
  canvas.Line({10, 2290}, {20, 2280}, 4, 2);
  canvas.Line({20, 2280}, {30, 2280}, 4, 1);  // same colour: no colour command
  canvas.FillRect({0, 0}, {50, 50}, 0, 5, 1);  // background only: left out
  canvas.FillRect({100, 200}, {300, 400}, 2, 5, 1);
  canvas.Text("Hi", {40, 100}, 60, 70, TextDirection::kRight, 5);
  canvas.Text("Y", {40, 900}, 60, 70, TextDirection::kUp, 5);  // same size: no size command
  const std::vector<PicCommand> c = ParsePic(writer.Finish());
  ASSERT_EQ(c.size(), 13u);
  EXPECT_EQ(c[0].op, 0xB4);
  EXPECT_EQ(c[1].op, 0xA0);
  EXPECT_EQ(c[1].words, (std::vector<int>{10, 10}));  // y counted up from the bottom
  EXPECT_EQ(c[2].words, (std::vector<int>{20, 20}));
  EXPECT_EQ(c[3].op, 0xA0);
  EXPECT_EQ(c[5].op, 0xB5);
  EXPECT_EQ(c[6].op, 0x30);
  EXPECT_EQ(c[6].words, (std::vector<int>{100, 2100, 300, 2100, 300, 1900, 100, 1900}));
  EXPECT_EQ(c[7].op, 0xAC);
  EXPECT_EQ(c[7].words, (std::vector<int>{70, 90}));
  // Text stands on its base line: the cell's bottom across, its right
  // side reading upward.
  EXPECT_EQ(c[8].words, (std::vector<int>{40, 2300 - 170}));
  EXPECT_EQ(c[9].words[0], 7);
  EXPECT_EQ(c[9].text, "Hi");
  EXPECT_EQ(c[10].words, (std::vector<int>{110, 1400}));
  EXPECT_EQ(c[11].words[0], 21);
  EXPECT_EQ(c[12].op, 0x60 + 0);
}

// A whole bar chart at factor 5: header, commands only, every coordinate
// on the picture, the bars as polygons and the X labels as text.
TEST(PicChart, BarChartFile) {
  GraphSettings g = ChartSettings(chart_type::kBar);
  const ChartData data = MakeChart({"Jan", "Feb", "Mar"}, {{10, 20, 15}});
  const std::vector<uint8_t> bytes = PicFileBytes(g, data, kOutputIntl);
  ASSERT_GT(bytes.size(), kPicHeaderSize);
  const std::vector<uint8_t> header = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44, 0x00,
                                       0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06, 0xA7, 0x01, 0xB0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), header);
  EXPECT_EQ(bytes.back(), 0x60);
  int polygons = 0, draws = 0;
  std::vector<std::string> texts;
  for (const PicCommand& c : ParsePic(bytes)) {
    if (c.op == 0x30) ++polygons;
    if (c.op == 0xA2) ++draws;
    if (c.op == 0xA8) texts.push_back(c.text);
    if (c.op == 0xA0 || c.op == 0xA2 || c.op == 0x30) {
      for (size_t k = 0; k < c.words.size(); k += 2) {
        EXPECT_LE(c.words[k], 3399);
        EXPECT_LE(c.words[k + 1], 2300);
      }
    }
  }
  EXPECT_GE(polygons, 3);  // the bars, and the legend's swatch
  EXPECT_GT(draws, 4);  // the frame at least
  for (std::string_view label : {"Jan", "Feb", "Mar"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
}

// The long segments (a move, then a draw more than 200 units away) drawn in
// series A's colour, as {x1, y1, x2, y2}: the series' own lines, not its
// marks.
std::vector<std::vector<int>> LongSegmentsOfSeriesA(const std::vector<uint8_t>& bytes) {
  int colour = 0;
  std::vector<std::vector<int>> segments;
  const PicCommand* move = nullptr;
  const std::vector<PicCommand> commands = ParsePic(bytes);
  for (const PicCommand& c : commands) {
    if ((c.op & 0xF0) == 0xB0) colour = c.op & 0x0F;
    if (c.op == 0xA0) move = &c;
    if (c.op == 0xA2 && move != nullptr && colour == 1) {
      const int dx = c.words[0] - move->words[0], dy = c.words[1] - move->words[1];
      if (dx * dx + dy * dy > 200 * 200) {
        segments.push_back({move->words[0], move->words[1], c.words[0], c.words[1]});
      }
    }
    if (c.op != 0xA0) move = nullptr;
  }
  return segments;
}

// A line breaks at an empty cell in the file too: of the three segments of
// four points, the two that touch the gap are not drawn.
TEST(PicChart, ALineBreaksAtAnEmptyCell) {
  const GraphSettings g = ChartSettings(chart_type::kLine);
  const std::vector<std::string> x = {"a", "b", "c", "d"};
  EXPECT_EQ(LongSegmentsOfSeriesA(PicFileBytes(g, MakeChart(x, {{10, 12, 15, 20}}), kOutputIntl))
                .size(),
            3u);
  EXPECT_EQ(LongSegmentsOfSeriesA(
                PicFileBytes(g, MakeChart(x, {{10, std::nullopt, 15, 20}}), kOutputIntl))
                .size(),
            1u);
}

// Cume draws the running total: values 1, 2, 3 stand at 1, 3 and 6, so the
// second rise is half as high again as the first (y counted upward).
TEST(PicChart, CumeRunsTheTotal) {
  const GraphSettings g = ChartSettings(chart_type::kCume);
  const auto segments = LongSegmentsOfSeriesA(
      PicFileBytes(g, MakeXYChart({1, 2, 3}, {{1, 2, 3}}), kOutputIntl));
  ASSERT_EQ(segments.size(), 2u);
  const int first_rise = segments[0][3] - segments[0][1];
  const int second_rise = segments[1][3] - segments[1][1];
  EXPECT_GT(first_rise, 0);
  EXPECT_NEAR(second_rise * 2, first_rise * 3, 6);
}

// --- The plotting loop ------------------------------------------------------

struct Plot {
  std::string bytes;
  PlotResult result;
};

Plot RunPlot(int cls, const PlotGeometry& geometry, std::function<bool()> stop = {},
             PrinterFeed feed = {}, bool picture = false) {
  const GraphSettings g = ChartSettings(chart_type::kBar);
  const ChartData data = MakeChart({"a", "b", "c"}, {{1, 3, 2}});
  Plot plot;
  PlotJob job;
  job.printer_class = cls;
  job.geometry = geometry;
  job.stop = std::move(stop);
  job.feed = std::move(feed);
  job.picture = picture;
  job.send = [&plot](std::string_view b) { plot.bytes.append(b); };
  plot.result = PlotChart(g, data, kOutputIntl, job);
  return plot;
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// 6 x 4 inches in draft: 360 x 288 dots in three bands; 36 head rows fed
// 22 units each (exactly 22 lines of 36 units), then the spacing reset.
// Banding must not change a dot: the same picture in one band of all rows
// gives the same bytes.
TEST(PrinterPlot, EpsonDraftInThreeBandsMatchesOneBand) {
  const PlotGeometry geometry = PlotGeometryFor(3, 1, false, 600, 400);
  EXPECT_EQ(geometry.chart_width, 360);
  EXPECT_EQ(geometry.chart_height, 288);
  EXPECT_EQ(geometry.band_rows, 128);
  const Plot plot = RunPlot(3, geometry);
  EXPECT_EQ(plot.result.outcome, PlotOutcome::kPlotted);
  EXPECT_EQ(plot.result.lines, 22);
  EXPECT_EQ(Count(plot.bytes, "\x1b" "3\x16\r\n"), 36u);
  EXPECT_GT(Count(plot.bytes, "\x1bK"), 20u);
  EXPECT_EQ(plot.bytes.substr(plot.bytes.size() - 4), "\x1b" "3\x24\r");
  PlotGeometry one_band = geometry;
  one_band.band_rows = 288;
  EXPECT_EQ(RunPlot(3, one_band).bytes, plot.bytes);
}

// 150 dpi: 900 x 600 dots as 600 rows of ESC *b112W, four text lines of
// 25 rows each to the inch: exactly 24 lines, no rows added.
TEST(PrinterPlot, HpRasterRowsAndTheNextTextLine) {
  const Plot plot = RunPlot(17, PlotGeometryFor(17, 2, false, 600, 400));
  EXPECT_EQ(plot.bytes.substr(0, 13), "\r\x1b*t150R\x1b*r1A");
  EXPECT_EQ(Count(plot.bytes, "\x1b*b112W"), 600u);
  EXPECT_EQ(Count(plot.bytes, std::string("\x1b*b1W\0", 6)), 0u);
  EXPECT_EQ(plot.result.lines, 24);
  EXPECT_EQ(plot.bytes.substr(plot.bytes.size() - 4), "\x1b*rB");
  // Half an inch at 75 dpi is 38 rows: on to line 4's end at row 50, unless
  // text is printed beside a picture.
  const PlotGeometry half = PlotGeometryFor(17, 1, false, 200, 50);
  const Plot short_plot = RunPlot(17, half);
  EXPECT_EQ(short_plot.result.lines, 4);
  EXPECT_EQ(Count(short_plot.bytes, std::string("\x1b*b1W\0", 6)), 12u);
  EXPECT_EQ(Count(RunPlot(17, half, {}, {}, true).bytes, std::string("\x1b*b1W\0", 6)), 0u);
}

// Landscape swaps the resolutions and turns the chart: 6 inches down the
// paper at 72 dpi, 4 across at 60.
TEST(PrinterPlot, LandscapeTurnsTheChart) {
  const PlotGeometry geometry = PlotGeometryFor(3, 1, true, 600, 400);
  EXPECT_EQ(geometry.chart_width, 432);
  EXPECT_EQ(geometry.chart_height, 240);
  EXPECT_EQ(geometry.PaperWidth(), 240);
  EXPECT_EQ(geometry.PaperHeight(), 432);
  const Plot plot = RunPlot(3, geometry);
  EXPECT_EQ(Count(plot.bytes, "\x1b" "3\x16\r\n"), 54u);
  // No graphics line is wider than the paper.
  for (size_t at = plot.bytes.find("\x1bK"); at != std::string::npos;
       at = plot.bytes.find("\x1bK", at + 1)) {
    const int n = static_cast<uint8_t>(plot.bytes[at + 2]) | static_cast<uint8_t>(plot.bytes[at + 3]) << 8;
    EXPECT_LE(n, 240);
  }
  EXPECT_GT(Count(plot.bytes, "\x1bK"), 20u);
}

// ESC before the fourth pass: three head rows went out (66 units), the paper
// is fed on to the line's end (6 units) and the spacing reset.
TEST(PrinterPlot, EscStopsAndFinishesTheLine) {
  int polls = 0;
  const Plot plot = RunPlot(3, PlotGeometryFor(3, 1, false, 600, 400), [&] { return ++polls > 3; });
  EXPECT_EQ(plot.result.outcome, PlotOutcome::kStopped);
  EXPECT_EQ(plot.result.lines, 2);
  EXPECT_EQ(Count(plot.bytes, "\x1b" "3\x16\r\n"), 3u);
  EXPECT_EQ(plot.bytes.substr(plot.bytes.size() - 9), "\x1b" "3\x06\r\n\x1b" "3\x24\r");
}

TEST(PrinterPlot, RefusalsSendNothing) {
  // 30 inches at 150 dpi: a band of 563 x 128 bytes is more than a plot may take.
  const Plot wide = RunPlot(17, PlotGeometryFor(17, 2, false, 3000, 400));
  EXPECT_EQ(wide.result.outcome, PlotOutcome::kNoMemory);
  EXPECT_TRUE(wide.bytes.empty());
  EXPECT_EQ(RunPlot(10, PlotGeometryFor(10, 1, false, 600, 400)).result.outcome,
            PlotOutcome::kNotPrinter);
}

// Print with graphs takes over the feeds: every unit the head moved reaches
// the caller's feed, the last one rounding up to the line's end.
TEST(PrinterPlot, FeedsGoThroughTheCallersFeed) {
  int units = 0;
  const Plot plot = RunPlot(16, PlotGeometryFor(16, 1, false, 600, 100),
                            {}, [&units](int n, std::string& out) {
                              units += n;
                              out += '#';
                            });
  EXPECT_EQ(Count(plot.bytes, "\x1b%9"), 1u);  // only the spacing reset
  EXPECT_EQ(units % 24, 0);
  EXPECT_EQ(units / 24, plot.result.lines);
  // 72 rows: 11 passes of 7 rows (14 units each), 154 units, 7 lines.
  EXPECT_EQ(plot.result.lines, 7);
}

}  // namespace
}  // namespace planix
