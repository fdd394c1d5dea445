// Charts on printers: the resolution of each printer class, the size of the
// picture in dots and of the band it is drawn in, and the class drivers that
// turn one band of a PixelCanvas into the printer's graphics bytes.
//
// Classes: 3 Epson-type 8-pin, 11 24-pin Epson LQ, 15 IBM ProPrinter, 16
// Okidata, 17 HP raster. Density 1 is draft, 2 letter quality.
#pragma once

#include <functional>
#include <string>

#include "graph/pixel_canvas.h"

namespace planix {

struct PrinterResolution {
  int h_dpi = 0;
  int v_dpi = 0;
  int pins = 1;         // rows one pass of the head prints
  int feed_units = 0;   // line-feed units per inch
  int density = 1;      // as used: the 24-pin printer always prints at 2
  int command_density = 1;  // as chosen: picks the graphics command
};

// {0,...} for a class that is not a printer.
PrinterResolution ResolutionFor(int printer_class, int density);

struct PlotSize {
  int width = 0;       // dots
  int height = 0;      // dots
  int band_rows = 0;   // rows of one band: whole head passes, at most 128
};

// From the image size in hundredths of an inch, rounded to whole dots.
PlotSize PlotSizeFor(const PrinterResolution& resolution, int width_hundredths,
                     int height_hundredths);

// A paper feed of `units` line-feed units. Unset: the driver's own (its
// line-feed-by-n command, the count, CR LF); print with graphs puts the
// text beside the graph into the feeds.
using PrinterFeed = std::function<void(int units, std::string& out)>;

// Sends one band (the canvas holds its rows) with the class driver,
// appending to `out`. `left_offset` spaces come before each graphics line.
// `stop` is asked before every pass of the head; true stops the band there.
// Returns false when stopped.
bool SendEpsonBand(const PixelCanvas& band, const PrinterResolution& resolution,
                   int left_offset, std::string& out, const std::function<bool()>& stop,
                   const PrinterFeed& feed = {});
// 24 rows in one pass, three bytes a column.
bool SendLqBand(const PixelCanvas& band, const PrinterResolution& resolution, int left_offset,
                std::string& out, const std::function<bool()>& stop, const PrinterFeed& feed = {});
// Seven rows a pass in bits 0..6, top row in bit 0; `pitch_code` is the
// printer's code of the current pitch (30 Pica, 28 Elite, 29 Condensed).
bool SendOkidataBand(const PixelCanvas& band, const PrinterResolution& resolution,
                     int left_offset, char pitch_code, std::string& out,
                     const std::function<bool()>& stop, const PrinterFeed& feed = {});
// `first` sends the raster start: CR, the offset, the resolution, the start.
bool SendHpBand(const PixelCanvas& band, const PrinterResolution& resolution, int left_offset,
                bool first, std::string& out, const std::function<bool()>& stop);

}  // namespace planix
