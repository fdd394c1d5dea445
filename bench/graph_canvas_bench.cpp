// One full-screen line chart frame drawn into the 640 x 350 pixel canvas:
// a frame, grid lines, six series of 120 points in their styles, marks'
// worth of short lines, titles across and rotated, a filled legend box.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "graph/pixel_canvas.h"

namespace planix {
namespace {

void DrawChart(PixelCanvas& canvas) {
  canvas.Clear();
  canvas.SetColour(-15);
  canvas.Line(60, 20, 620, 20);
  canvas.Line(620, 20, 620, 300);
  canvas.Line(620, 300, 60, 300);
  canvas.Line(60, 300, 60, 20);
  canvas.SetLineStyle(0x8888);
  for (int y = 40; y < 300; y += 26) canvas.Line(60, y, 620, y);
  for (int series = 0; series < 6; ++series) {
    canvas.SetColour(-(9 + series));
    canvas.SetLineStyle(series % 2 == 0 ? 0xFFFF : 0xF0F0);
    int px = 60, py = 300 - (series * 37) % 260;
    for (int i = 1; i <= 120; ++i) {
      const int x = 60 + i * 560 / 120;
      const int y = 30 + (i * (series + 3) * 13 + series * 41) % 260;
      canvas.Line(px, py, x, y);
      canvas.Line(x - 2, y - 2, x + 2, y + 2);
      canvas.Line(x - 2, y + 2, x + 2, y - 2);
      px = x, py = y;
    }
  }
  canvas.SetLineStyle(0xFFFF);
  canvas.SetColour(-14);
  canvas.SetCharSize(14, 8);
  canvas.Text("Quarterly sales by region, 1990", 200, 2, false);
  canvas.SetCharSize(8, 8);
  canvas.Text("Thousands", 10, 250, true);
  canvas.SetPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
  canvas.SetColour(-1);
  canvas.FillRect(200, 310, 460, 345);
}

void BM_LineChartFrame(benchmark::State& state) {
  PixelCanvas canvas(640, 350);
  for (auto _ : state) {
    DrawChart(canvas);
    benchmark::DoNotOptimize(canvas.Pixel(320, 175));
  }
}
BENCHMARK(BM_LineChartFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
