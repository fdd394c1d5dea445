// What the window does for one frame before SDL takes it: the screen as the
// PNG dump's pixels with the cursor and pointer (RenderFrame), then enlarged
// twice into RGB (ScaleToRgb), for a full text screen and for a graphics
// screen of 640 x 350 covered in lines (a line chart's worth of colour).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/mouse.h"
#include "platform/screen_frame.h"
#include "platform/video.h"

namespace planix {
namespace {

void FillText(Video& video) {
  for (int row = 0; row < video.Rows(); ++row) {
    for (int col = 0; col < video.Cols(); ++col) {
      video.Put(col, row, static_cast<uint8_t>(33 + (row * 80 + col) % 90),
                static_cast<uint8_t>(0x17 + row % 5));
    }
  }
}

void FillChart(Video& video) {
  video.ShowGraphics(640, 350);
  video.ClearPixels(0);
  for (int series = 0; series < 6; ++series) {
    for (int x = 0; x < 640; ++x) {
      const int y = 20 + (x * (series + 1) * 7 + series * 50) % 310;
      video.SetPixel(x, y, static_cast<uint8_t>(9 + series));
    }
  }
}

void BM_WindowTextFrame(benchmark::State& state) {
  Video video;
  FillText(video);
  Mouse mouse;
  mouse.Show();
  std::vector<uint32_t> rgb;
  for (auto _ : state) {
    ScaleToRgb(RenderFrame(video, mouse), 2, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_WindowTextFrame)->Unit(benchmark::kMillisecond);

void BM_WindowChartFrame(benchmark::State& state) {
  Video video;
  FillChart(video);
  Mouse mouse;
  std::vector<uint32_t> rgb;
  for (auto _ : state) {
    ScaleToRgb(RenderFrame(video, mouse), 2, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_WindowChartFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planix
