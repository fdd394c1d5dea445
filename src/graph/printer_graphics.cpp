/*
 * Turns bands of a PixelCanvas into graphics commands for several printer families. ResolutionFor
 * gives the dot geometry, PlotSizeFor derives the picture and band size from it, and a Send
 * function then packs each band's rows into bytes. Any nonzero pixel prints as a dot. The drivers
 * append to the caller's string and hand paper feeds to the caller's feed function when one is
 * set, except the raster driver, which sends no feeds.
 */
#include "graph/printer_graphics.h"

#include <algorithm>

namespace planix {
namespace {

constexpr char kPrnEsc = '\x1b';

// The unit count travels as one raw byte, not as digits; a caller's feed replaces the whole
// sequence, including the CR LF.
void EpsonFeed(int units, std::string& out, const PrinterFeed& feed) {
  if (feed) {
    feed(units, out);
  } else {
    out += {kPrnEsc, '3', static_cast<char>(units), '\r', '\n'};
  }
}

}  // namespace

PrinterResolution ResolutionFor(int printer_class, int density) {
  // Any density other than 1 is treated as 2.
  const int d = density == 1 ? 1 : 2;
  switch (printer_class) {
    case 3:
      return d == 1 ? PrinterResolution{60, 72, 8, 216, 1, 1}
                    : PrinterResolution{120, 144, 16, 216, 2, 2};
    case 11:
      // Both choices keep 180 rows per inch and one pass; the chosen density changes only the
      // horizontal dots and, through command_density, the graphics command in SendLqBand.
      return d == 1 ? PrinterResolution{120, 180, 24, 180, 2, 1}
                    : PrinterResolution{180, 180, 24, 180, 2, 2};
    case 15:
      return {60 * d, 60 * d, 8 * d, 180, d, d};
    case 16:
      return {72 * d, 72 * d, 7 * d, 144, d, d};
    case 17:
      return {75 * d, 75 * d, 1, 75 * d, d, d};
    default:
      return {};
  }
}

PlotSize PlotSizeFor(const PrinterResolution& resolution, int width_hundredths,
                     int height_hundredths) {
  PlotSize size;
  // Adding 50 before dividing rounds to the nearest dot: 650 hundredths at 75 dpi is 48750, which
  // gives 488.
  size.width = (width_hundredths * resolution.h_dpi + 50) / 100;
  size.height = (height_hundredths * resolution.v_dpi + 50) / 100;
  const int pins = std::max(resolution.pins, 1);
  // A band must not split a head pass: 24 pins give 5 * 24 = 120 rows, 16 give the full 128. The
  // lower limit of 1 above guards the division.
  size.band_rows = 128 / pins * pins;
  return size;
}

bool SendEpsonBand(const PixelCanvas& band, const PrinterResolution& resolution,
                   int left_offset, std::string& out, const std::function<bool()>& stop,
                   const PrinterFeed& feed) {
  const int d = resolution.density;
  const int pins = resolution.pins;  // 8 per pass, d passes interleaved
  const int end = std::min(band.FirstRow() + band.Rows(), band.Height());
  for (int group = band.FirstRow(); group < end; group += pins) {
    for (int pass = 0; pass < d; ++pass) {
      // Asked before the pass adds anything, so a stopped band ends after a complete pass and its
      // feed.
      if (stop && stop()) return false;
      std::string columns(static_cast<size_t>(band.Width()), '\0');
      int last = -1;
      for (int x = 0; x < band.Width(); ++x) {
        uint8_t byte = 0;
        for (int k = 0; k < 8; ++k) {
          // At density 2 the first pass takes rows 0, 2 .. 14 of the group and the second rows 1,
          // 3 .. 15. Rows past the band read as 0, so a short last group is filled up with blanks.
          if (band.Pixel(x, group + pass + k * d) != 0) byte |= static_cast<uint8_t>(0x80 >> k);
        }
        columns[static_cast<size_t>(x)] = static_cast<char>(byte);
        if (byte != 0) last = x;
      }
      // Blank columns on the right are not sent, and a pass without dots sends only its feed,
      // which must still go out to keep the later rows in place.
      if (last >= 0) {
        const int n = last + 1;
        out.append(static_cast<size_t>(std::max(left_offset, 0)), ' ');
        // The column count goes low byte first: 480 columns are sent as E0 01.
        out += {kPrnEsc, d == 1 ? 'K' : 'L', static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
        out.append(columns, 0, static_cast<size_t>(n));
      }
      EpsonFeed(pass + 1 < d ? 1 : 22, out, feed);
    }
  }
  return true;
}

bool SendLqBand(const PixelCanvas& band, const PrinterResolution& resolution, int left_offset,
                std::string& out, const std::function<bool()>& stop, const PrinterFeed& feed) {
  const int end = std::min(band.FirstRow() + band.Rows(), band.Height());
  for (int group = band.FirstRow(); group < end; group += 24) {
    if (stop && stop()) return false;
    std::string columns(static_cast<size_t>(band.Width()) * 3, '\0');
    int last = -1;
    for (int x = 0; x < band.Width(); ++x) {
      for (int k = 0; k < 24; ++k) {
        if (band.Pixel(x, group + k) == 0) continue;
        // Row k goes to byte k / 8 of the column, top row in the high bit: row 9 sets 0x40 in the
        // second byte.
        columns[static_cast<size_t>(x) * 3 + k / 8] |= static_cast<char>(0x80 >> (k % 8));
        last = x;
      }
    }
    if (last >= 0) {
      const int n = last + 1;
      out.append(static_cast<size_t>(std::max(left_offset, 0)), ' ');
      out += {kPrnEsc, '*', static_cast<char>(resolution.command_density == 1 ? 33 : 39),
              static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
      // The command counts columns, while the data holds three bytes for each.
      out.append(columns, 0, static_cast<size_t>(n) * 3);
    }
    EpsonFeed(24, out, feed);
  }
  return true;
}

bool SendOkidataBand(const PixelCanvas& band, const PrinterResolution& resolution,
                     int left_offset, char pitch_code, std::string& out,
                     const std::function<bool()>& stop, const PrinterFeed& own_feed) {
  const int d = resolution.density;
  const int end = std::min(band.FirstRow() + band.Rows(), band.Height());
  // Same choice as EpsonFeed, with this printer's own feed command as the fallback.
  auto feed = [&out, &own_feed](int units) {
    if (own_feed) {
      own_feed(units, out);
    } else {
      out += {kPrnEsc, '%', '9', static_cast<char>(units), '\r', '\n'};
    }
  };
  for (int group = band.FirstRow(); group < end; group += resolution.pins) {
    for (int pass = 0; pass < d; ++pass) {
      if (stop && stop()) {
        out += "\x18\r";  // CAN CR: the printer drops the half-sent line
        return false;
      }
      // Unlike the Epson drivers, blank passes and blank right-hand columns are sent in full here.
      out.append(static_cast<size_t>(std::max(left_offset, 0)), ' ');
      out += {kPrnEsc, d == 1 ? 'P' : 'R', '\x1c', '\x03'};
      for (int x = 0; x < band.Width(); ++x) {
        uint8_t byte = 0;
        for (int k = 0; k < 7; ++k) {
          if (band.Pixel(x, group + pass + k * d) != 0) byte |= static_cast<uint8_t>(1 << k);
        }
        out += static_cast<char>(byte);
        if (byte == 3) out += static_cast<char>(byte);  // 3 begins a command: sent twice as data
      }
      out += {'\x03', '\x02', pitch_code, '\r'};
      // Feeds are in 1/144 inch: seven rows at 72 dpi need 14. With two passes, 1 shifts the paper
      // by one row at 144 dpi and 13 completes the same 14.
      feed(pass + 1 < d ? 1 : (d == 1 ? 14 : 13));
    }
  }
  return true;
}

bool SendHpBand(const PixelCanvas& band, const PrinterResolution& resolution, int left_offset,
                bool first, std::string& out, const std::function<bool()>& stop) {
  // The start belongs to the first band alone; later bands go on with row data in the same raster.
  if (first) {
    out += '\r';
    out.append(static_cast<size_t>(std::max(left_offset, 0)), ' ');
    out += "\x1b*t" + std::to_string(resolution.h_dpi) + "R\x1b*r1A";
  }
  // Rows are sent as whole bytes: a width of 600 dots makes 75 bytes, the count named in each
  // row's command.
  const int n = band.Width() / 8;
  const std::string head = "\x1b*b" + std::to_string(n) + "W";
  const int end = std::min(band.FirstRow() + band.Rows(), band.Height());
  for (int y = band.FirstRow(); y < end; ++y) {
    if (stop && stop()) return false;
    // Each row carries its own command and full data, blank or not, so rows keep their place
    // without a paper feed.
    out += head;
    for (int i = 0; i < n; ++i) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (band.Pixel(i * 8 + bit, y) != 0) byte |= static_cast<uint8_t>(0x80 >> bit);
      }
      out += static_cast<char>(byte);
    }
  }
  return true;
}

}  // namespace planix
