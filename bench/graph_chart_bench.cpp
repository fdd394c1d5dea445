// Drawing figures: a 500-category line chart with two series onto a VGA
// framebuffer (640x480, colour), into a PIC file, and as a 6 x 4 inch plot
// for the HP printer at 150 dpi (five bands of the chart drawn and sent as
// raster rows).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph/chart_draw.h"
#include "graph/graph_plot.h"
#include "store/international.h"

namespace planix {
namespace {

// Times one chart of 500 points and two series through the on-screen, file and printer paths.
// LongChart builds the same data for each benchmark, and chart type 4 is chosen before the timed
// loop, so only the drawing or encoding is measured. BenchCanvas gives RasterCanvas a plain byte
// array to draw into.
class BenchCanvas : public RasterCanvas {
 public:
  BenchCanvas() : RasterCanvas(640, 480, true), pixels(640 * 480, 0) {}
  std::vector<uint8_t> pixels;

 protected:
  // Pixels are stored row by row: x 10, y 2 lands at 2 * 640 + 10 = 1290. x must be within 0..639
  // and y within 0..479 for the index to stay inside the array.
  void Put(int x, int y, uint8_t colour) override {
    pixels[static_cast<size_t>(y * 640 + x)] = colour;
  }
};

ChartData LongChart(int categories) {
  ChartData data;
  data.x_columns = 1;
  data.x_rows = categories;
  for (int k = 0; k < categories; ++k) {
    data.x.push_back(ChartCell{true, std::nullopt, "c"});
    for (int s = 0; s < 2; ++s) {
      // The sine keeps each value between 10 and 90, and s shifts the second series by one radian
      // so the lines differ: at k = 0 they start at 50 and about 83.7.
      const double v = 50 + 40 * std::sin(k * 0.05 + s);
      data.series[static_cast<size_t>(s)].cells.push_back(ChartCell{true, v, ""});
    }
  }
  data.series[0].defined = data.series[1].defined = true;
  return data;
}

void BM_LineChart500(benchmark::State& state) {
  GraphSettings g;
  g.ChooseType(4);
  const ChartData data = LongChart(500);
  const InternationalSettings intl{};
  BenchCanvas canvas;
  for (auto _ : state) {
    DrawChart(canvas, g, data, intl);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_LineChart500)->Unit(benchmark::kMillisecond);

void BM_LineChart500ToPic(benchmark::State& state) {
  GraphSettings g;
  g.ChooseType(4);
  const ChartData data = LongChart(500);
  const InternationalSettings intl{};
  for (auto _ : state) {
    // The byte vector is built and freed in each pass, so its allocation is part of the time.
    std::vector<uint8_t> bytes = PicFileBytes(g, data, intl);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_LineChart500ToPic)->Unit(benchmark::kMillisecond);

void BM_LineChart500OnHpPrinter(benchmark::State& state) {
  GraphSettings g;
  g.ChooseType(4);
  const ChartData data = LongChart(500);
  const InternationalSettings intl{};
  PlotJob job;
  job.printer_class = 17;
  job.geometry = PlotGeometryFor(17, 2, false, 600, 400);
  size_t sent = 0;
  // Only the length of each piece is added up. The lambda holds a reference to sent, which
  // therefore has to outlive the PlotChart calls.
  job.send = [&sent](std::string_view bytes) { sent += bytes.size(); };
  for (auto _ : state) {
    PlotResult result = PlotChart(g, data, intl, job);
    benchmark::DoNotOptimize(result);
  }
  benchmark::DoNotOptimize(sent);
}
BENCHMARK(BM_LineChart500OnHpPrinter)->Unit(benchmark::kMillisecond);


}  // namespace
}  // namespace planix
