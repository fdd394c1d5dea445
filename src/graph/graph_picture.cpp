/*
 * Draws the current or a named graph straight into framebuffer pixels. DrawGraphPicture takes a
 * mended copy of the settings, reads the cells, and builds the overlay and canvas only once the
 * ranges are known to be present. DrawChart works in the rectangle's own coordinates, and Put
 * shifts and clips each pixel.
 */
#include "graph/graph_picture.h"

#include <algorithm>
#include <optional>

#include "graph/chart_canvas.h"
#include "graph/chart_data.h"
#include "graph/graph_overlay.h"
#include "graph/graph_state.h"
#include "graph/graph_view.h"
#include "graph/named_graphs.h"
#include "platform/video.h"

namespace planix {

namespace {

// The rectangle as a whole canvas: a pixel outside the framebuffer or at
// or below the clip row is dropped.
class PictureRectCanvas : public RasterCanvas {
 public:
  PictureRectCanvas(Video& video, const GraphPictureRect& rect, bool colourful)
      : RasterCanvas(rect.width, rect.height, colourful),
        video_(video),
        x_(rect.x),
        y_(rect.y),
        bottom_(std::min(rect.clip_bottom, video.PixelHeight())) {}

 protected:
  void Put(int x, int y, uint8_t colour) override {
    const int px = x_ + x, py = y_ + y;
    if (px < 0 || py < 0 || py >= bottom_ || px >= video_.PixelWidth()) return;
    video_.SetPixel(px, py, colour);
  }

 private:
  Video& video_;
  int x_;
  int y_;
  // The lower of clip row and screen height, so Put needs one test for both. With y 300 and clip
  // 340, canvas rows from 40 on are dropped.
  int bottom_;
};

}  // namespace

GraphSettings GraphPictureSettings(const GraphState& graph, std::string_view name) {
  const int index = graph.named().Find(name);
  GraphSettings settings = index > 0 ? graph.named().at(index).settings : graph.current();
  MendGeneralAxisFormats(settings);
  return settings;
}

ChartOutcome DrawGraphPicture(Video& video, const GraphPictureRect& rect, bool colourful,
                              GraphState& graph, CellStore& store,
                              const InternationalSettings& intl, std::string_view name) {
  if (rect.width <= 0 || rect.height <= 0) return ChartOutcome::kNoDevice;
  const GraphSettings settings = GraphPictureSettings(graph, name);
  const ChartData data = ReadChartData(store, settings, intl);
  if (ChartRangesMissing(settings, data)) return ChartOutcome::kNoRanges;
  // Must outlive DrawChart, because options.overlay points into this object.
  const GraphOverlay overlay(graph, store, intl);
  ChartDrawOptions options;
  options.overlay = overlay.get();
  PictureRectCanvas canvas(video, rect, colourful);
  return DrawChart(canvas, settings, data, intl, options);
}

}  // namespace planix
