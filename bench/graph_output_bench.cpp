// Output figures: a 500-category line chart with two series into a PIC
// file, and a 6 x 4 inch plot of it for the HP printer at 150 dpi (five
// bands of the chart drawn and sent as raster rows).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "graph/graph_plot.h"
#include "store/international.h"

namespace planix {
namespace {

ChartData OutputChart(int categories) {
  ChartData data;
  data.x_columns = 1;
  data.x_rows = categories;
  for (int k = 0; k < categories; ++k) {
    data.x.push_back(ChartCell{true, std::nullopt, "c"});
    for (int s = 0; s < 2; ++s) {
      const double v = 50 + 40 * std::sin(k * 0.05 + s);
      data.series[static_cast<size_t>(s)].cells.push_back(ChartCell{true, v, ""});
    }
  }
  data.series[0].defined = data.series[1].defined = true;
  return data;
}

void BM_LineChart500ToPic(benchmark::State& state) {
  GraphSettings g;
  g.ChooseType(4);
  const ChartData data = OutputChart(500);
  const InternationalSettings intl{};
  for (auto _ : state) {
    std::vector<uint8_t> bytes = PicFileBytes(g, data, intl);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_LineChart500ToPic)->Unit(benchmark::kMillisecond);

void BM_LineChart500OnHpPrinter(benchmark::State& state) {
  GraphSettings g;
  g.ChooseType(4);
  const ChartData data = OutputChart(500);
  const InternationalSettings intl{};
  PlotJob job;
  job.printer_class = 17;
  job.geometry = PlotGeometryFor(17, 2, false, 600, 400);
  size_t sent = 0;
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
