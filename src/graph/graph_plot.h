// A chart on paper and into a picture file: the plotting loop that draws the
// chart band by band and sends each band with its printer's class driver,
// and the picture file's bytes.
//
// Line bookkeeping: the plot starts at the top of the current print line
// (six lines to the inch). Afterwards the paper is fed on to the next line
// boundary and the line spacing set back to one line (the line-feed-by-n
// command, the units of one line, CR), so text printed next lands on whole
// lines; the raster printer instead gets empty dot rows up to that boundary
// and the end of its raster graphics.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "graph/chart_draw.h"
#include "graph/printer_graphics.h"

namespace planix {

struct InternationalSettings;

namespace plot_message {
inline constexpr std::string_view kNoMemory = "Not enough Memory to Plot";
}

// The picture in printer dots: its size as the chart sees it (landscape
// swaps the resolutions, and the chart is turned on the paper) and the
// band height.
struct PlotGeometry {
  PrinterResolution resolution;  // the printer's, as its driver uses it
  int chart_width = 0;
  int chart_height = 0;
  int band_rows = 0;
  bool landscape = false;
  // The paper's bitmap: across and down the paper.
  int PaperWidth() const { return landscape ? chart_height : chart_width; }
  int PaperHeight() const { return landscape ? chart_width : chart_height; }
};

// From the image size in hundredths of an inch; empty resolution for a
// class that is not a printer.
PlotGeometry PlotGeometryFor(int printer_class, int density, bool landscape,
                             int width_hundredths, int height_hundredths);
// A picture given in dots (print with graphs), in the chart's orientation.
PlotGeometry PlotGeometryInDots(int printer_class, int density, bool landscape, int width_dots,
                                int height_dots);

struct PlotJob {
  int printer_class = 3;
  PlotGeometry geometry;
  int left_offset = 0;      // blanks before each graphics line
  char pitch_code = 30;     // Okidata: the code of the current pitch
  // ESC: asked before every pass of the head (every row on the raster
  // printer); true stops the plot there.
  std::function<bool()> stop;
  // Where the bytes go, a band at a time.
  std::function<void(std::string_view bytes)> send;
  // Unset: the drivers' own feeds.
  PrinterFeed feed;
  // Print with graphs: the raster printer is not moved on to the next text
  // line (the text beside the picture does that).
  bool picture = false;
};

enum class PlotOutcome : uint8_t { kPlotted, kStopped, kNoMemory, kNotPrinter, kNoRanges };

struct PlotResult {
  PlotOutcome outcome = PlotOutcome::kPlotted;
  int lines = 0;  // text lines the paper moved on
};

// The largest band buffer a plot may take (one bit a dot); a wider picture
// cannot be plotted.
inline constexpr int kMaxBandBytes = 65535;
bool PlotFits(const PlotGeometry& geometry);

PlotResult PlotChart(const GraphSettings& settings, const ChartData& data,
                     const InternationalSettings& intl, const PlotJob& job,
                     const ChartOverlay* overlay = nullptr);

// The chart as a picture file (header to end command).
std::vector<uint8_t> PicFileBytes(const GraphSettings& settings, const ChartData& data,
                                  const InternationalSettings& intl,
                                  const ChartOverlay* overlay = nullptr);

}  // namespace planix
