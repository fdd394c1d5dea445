/*
 * Plots a chart on a printer or writes it as a picture file. For paper, a PlotGeometry gives the
 * bitmap size and band height, and PlotChart redraws the chart for each band, passes the band to
 * the class driver and sends the bytes. The stop callback doubles as the pass counter, from which
 * the closing code works out how far the paper moved and feeds it to a line boundary.
 */
#include "graph/graph_plot.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "graph/chart_devices.h"
#include "graph/pic_writer.h"
#include "graph/pixel_canvas.h"

namespace planix {
namespace {

constexpr int kTextLinesPerInch = 6;
constexpr int kRasterClass = 17;
constexpr int kOkidataClass = 16;
constexpr int kLqClass = 11;

// Feed units after one pass of the head that is not the group's last, and
// after a group's last pass.
constexpr int kPassFeed = 1;
// These feeds and the pass counts below must agree with what the class drivers do, since PlotChart
// works out the paper position from them.
int GroupFeed(int printer_class, int density) {
  if (printer_class == kLqClass) return 24;
  if (printer_class == kOkidataClass) return density == 1 ? 14 : 13;
  return 22;
}
int PassesPerGroup(int printer_class, int density) {
  return printer_class == kLqClass ? 1 : density;
}

// The line-feed-by-n command: ESC "3" (Epson-type), ESC "%9" (Okidata).
std::string FeedPrefix(int printer_class) {
  return printer_class == kOkidataClass ? std::string("\x1b%9") : std::string("\x1b" "3");
}

PlotGeometry Geometry(int printer_class, int density, bool landscape) {
  PlotGeometry g;
  g.resolution = ResolutionFor(printer_class, density);
  g.landscape = landscape;
  const int pins = std::max(g.resolution.pins, 1);
  // The largest multiple of the pin count within 128, so each full band holds whole groups of
  // pins: 24 pins give 120 rows, 8 pins give 128.
  g.band_rows = 128 / pins * pins;
  return g;
}

}  // namespace

PlotGeometry PlotGeometryFor(int printer_class, int density, bool landscape,
                             int width_hundredths, int height_hundredths) {
  PlotGeometry g = Geometry(printer_class, density, landscape);
  PrinterResolution chart = g.resolution;
  // Only the local copy is swapped: the chart's width runs down the paper in landscape, while the
  // driver still needs the printer's own resolution in g.
  if (landscape) std::swap(chart.h_dpi, chart.v_dpi);
  const PlotSize size = PlotSizeFor(chart, width_hundredths, height_hundredths);
  g.chart_width = size.width;
  g.chart_height = size.height;
  return g;
}

PlotGeometry PlotGeometryInDots(int printer_class, int density, bool landscape, int width_dots,
                                int height_dots) {
  PlotGeometry g = Geometry(printer_class, density, landscape);
  g.chart_width = width_dots;
  g.chart_height = height_dots;
  return g;
}

// Each row counts as width / 8 + 1 bytes. With 128 rows, a width of 4087 gives 511 * 128 = 65408
// and fits; 4088 gives 65536 and does not.
bool PlotFits(const PlotGeometry& geometry) {
  return static_cast<long>(std::max(geometry.PaperWidth(), 1) / 8 + 1) *
             std::max(geometry.band_rows, 1) <=
         kMaxBandBytes;
}

PlotResult PlotChart(const GraphSettings& settings, const ChartData& data,
                     const InternationalSettings& intl, const PlotJob& job,
                     const ChartOverlay* overlay) {
  PlotResult result;
  const PlotGeometry& geometry = job.geometry;
  const PrinterResolution& resolution = geometry.resolution;
  if (resolution.h_dpi == 0) {
    result.outcome = PlotOutcome::kNotPrinter;
    return result;
  }
  if (ChartRangesMissing(settings, data)) {
    result.outcome = PlotOutcome::kNoRanges;
    return result;
  }
  const int paper_width = std::max(geometry.PaperWidth(), 1);
  const int paper_height = std::max(geometry.PaperHeight(), 1);
  // At least 1, or the band loop would never advance.
  const int band_rows = std::max(geometry.band_rows, 1);
  if (!PlotFits(geometry)) {
    result.outcome = PlotOutcome::kNoMemory;
    return result;
  }
  std::unique_ptr<PixelCanvas> band;
  try {
    band = std::make_unique<PixelCanvas>(paper_width, paper_height, 0, band_rows);
  } catch (const std::bad_alloc&) {
    result.outcome = PlotOutcome::kNoMemory;
    return result;
  }

  // Every pass the head made: the paper moved by its feed.
  int passes = 0;
  // A pass is counted only when it is allowed to go ahead, so a refused one adds nothing to the
  // paper position.
  const std::function<bool()> stop = [&] {
    if (job.stop && job.stop()) return true;
    ++passes;
    return false;
  };
  const auto send = [&job](const std::string& bytes) {
    if (job.send && !bytes.empty()) job.send(bytes);
  };
  ChartDrawOptions options;
  options.overlay = overlay;
  const int cls = job.printer_class;
  bool stopped = false;
  for (int first = 0; first < paper_height && !stopped; first += band_rows) {
    band->StartBand(first);
    BandChartCanvas canvas(*band, geometry.landscape);
    // The outcome can be ignored here, as missing ranges were ruled out before the first band.
    DrawChart(canvas, settings, data, intl, options);
    std::string out;
    bool done = true;
    switch (cls) {
      case kRasterClass:
        done = SendHpBand(*band, resolution, job.left_offset, first == 0, out, stop);
        break;
      case kOkidataClass:
        done = SendOkidataBand(*band, resolution, job.left_offset, job.pitch_code, out, stop,
                               job.feed);
        break;
      case kLqClass:
        done = SendLqBand(*band, resolution, job.left_offset, out, stop, job.feed);
        break;
      default:
        done = SendEpsonBand(*band, resolution, job.left_offset, out, stop, job.feed);
        break;
    }
    // Sent even after a stop, so that the passes already built and counted reach the printer.
    send(out);
    stopped = !done;
  }
  band.reset();
  result.outcome = stopped ? PlotOutcome::kStopped : PlotOutcome::kPlotted;

  std::string out;
  if (cls == kRasterClass) {
    // Dot rows sent, and the text line boundary at or after them.
    const int rows = passes;
    const int v = resolution.v_dpi;
    // Rounded up to whole lines. At 300 dots to the inch, 101 rows give (606 + 299) / 300 = 3
    // lines; the boundary is then row 150, so 49 empty rows follow.
    result.lines = (rows * kTextLinesPerInch + v - 1) / v;
    if (!job.picture) {
      const int boundary = (result.lines * v + kTextLinesPerInch - 1) / kTextLinesPerInch;
      for (int r = rows; r < boundary; ++r) out += std::string("\x1b*b1W") + '\0';
    }
    out += "\x1b*rB";
  } else {
    const int d = resolution.density;
    const int per_group = PassesPerGroup(cls, d);
    // Full groups first, then the passes of a group cut short by a stop. With 3 passes to a group
    // and a group feed of 22, 7 passes make 2 * (22 + 2) + 1 = 49 units.
    const int units = passes / per_group * (GroupFeed(cls, d) + (per_group - 1) * kPassFeed) +
                      passes % per_group * kPassFeed;
    const int line_units = resolution.feed_units / kTextLinesPerInch;
    result.lines = units / line_units;
    const int rest = units % line_units;
    // If a line is 36 units, 49 units leave a rest of 13: the count goes from 1 to 2 lines and 23
    // more units are fed.
    if (rest != 0) {
      ++result.lines;
      if (job.feed) {
        job.feed(line_units - rest, out);
      } else {
        out += FeedPrefix(cls) + static_cast<char>(line_units - rest) + "\r\n";
      }
    }
    out += FeedPrefix(cls) + static_cast<char>(line_units) + "\r";
  }
  send(out);
  return result;
}

// Draws once, without bands, and ignores DrawChart's outcome, so a caller that must know about
// missing ranges has to test for them itself.
std::vector<uint8_t> PicFileBytes(const GraphSettings& settings, const ChartData& data,
                                  const InternationalSettings& intl,
                                  const ChartOverlay* overlay) {
  PicWriter writer;
  PicChartCanvas canvas(writer);
  ChartDrawOptions options;
  options.factor = PicChartCanvas::kFactor;
  options.overlay = overlay;
  DrawChart(canvas, settings, data, intl, options);
  return writer.Finish();
}

}  // namespace planix
