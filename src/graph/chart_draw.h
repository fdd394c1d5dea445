// Drawing one chart: the layout, axes, titles and legend, then the series
// by chart type and the data labels, on any ChartCanvas.
#pragma once

#include <functional>

#include "graph/chart_canvas.h"
#include "graph/chart_data.h"
#include "graph/chart_scale.h"
#include "graph/graph_settings.h"

namespace planix {

struct InternationalSettings;

enum class ChartOutcome : uint8_t { kDrawn = 0, kNoDevice = 1, kNoRanges = 2 };

// A named graph drawn with the current one: merged onto its plot (its own
// scale, its Y labels on the right), or split into the lower half.
struct ChartOverlay {
  const GraphSettings* settings = nullptr;
  const ChartData* data = nullptr;
  bool split = false;
};

struct ChartDrawOptions {
  // The canvas factor k (1 for screens and printers).
  int factor = 1;
  // Polled between data points; true stops the drawing (ESC).
  std::function<bool()> stop_requested;
  // Null: none.
  const ChartOverlay* overlay = nullptr;
};

// The refusal before anything is drawn: no X range, or no series while the
// type is not Contour.
bool ChartRangesMissing(const GraphSettings& settings, const ChartData& data);

// Draws `settings` over `data`. The axis format General is drawn as
// Fixed 2.
ChartOutcome DrawChart(ChartCanvas& canvas, const GraphSettings& settings, const ChartData& data,
                       const InternationalSettings& intl, const ChartDrawOptions& options = {});

}  // namespace planix
