#include "graph/printer_graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace planix {
namespace {

TEST(PrinterGraphics, ResolutionAndPlotSizeByClass) {
  struct Case {
    int cls, density, h_dpi, v_dpi, pins, width, height, band;
  };
  // A 6.00 x 4.00 inch image.
  const Case cases[] = {
      {3, 1, 60, 72, 8, 360, 288, 128},    {3, 2, 120, 144, 16, 720, 576, 128},
      {11, 1, 120, 180, 24, 720, 720, 120}, {15, 2, 120, 120, 16, 720, 480, 128},
      {16, 1, 72, 72, 7, 432, 288, 126},   {17, 2, 150, 150, 1, 900, 600, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls * 10 + c.density);
    const PrinterResolution r = ResolutionFor(c.cls, c.density);
    EXPECT_EQ(r.h_dpi, c.h_dpi);
    EXPECT_EQ(r.v_dpi, c.v_dpi);
    EXPECT_EQ(r.pins, c.pins);
    const PlotSize size = PlotSizeFor(r, 600, 400);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.band_rows, c.band);
  }
  EXPECT_EQ(ResolutionFor(11, 1).density, 2);  // the 24-pin printer forces letter quality
  EXPECT_EQ(ResolutionFor(10, 1).h_dpi, 0);
}

// 4 x 6 inches in draft: 360 x 288 dots in three bands of 128 rows (the last
// 32), each row of eight dots one ESC K line, blank lines only fed.
TEST(PrinterGraphics, EpsonDraftInThreeBands) {
  const PrinterResolution r = ResolutionFor(3, 1);
  const PlotSize size = PlotSizeFor(r, 600, 400);
  PixelCanvas band(size.width, size.height, 0, size.band_rows);
  std::string out;
  int bands = 0;
  for (int top = 0; top < size.height; top += size.band_rows) {
    band.StartBand(top);
    band.SetColour(-1);
    band.Line(0, 0, 2, 0);          // in the first band's first head row
    band.Line(359, 287, 359, 287);  // the very last dot
    ASSERT_TRUE(SendEpsonBand(band, r, 2, out, nullptr));
    ++bands;
  }
  EXPECT_EQ(bands, 3);
  const std::string feed22 = "\x1b" "3\x16\r\n";
  std::string want = std::string("  \x1bK\x03\x00", 6) + std::string(3, '\x80') + feed22;
  for (int line = 1; line < 36 - 1; ++line) want += feed22;  // 288 rows = 36 head rows
  want += std::string("  \x1bK\x68\x01", 6) + std::string(359, '\0') + '\x01' + feed22;
  EXPECT_EQ(out, want);
}

TEST(PrinterGraphics, EpsonStopsBeforeAPass) {
  const PrinterResolution r = ResolutionFor(3, 2);
  PixelCanvas band(16, 128);
  std::string out;
  int asked = 0;
  EXPECT_FALSE(SendEpsonBand(band, r, 0, out, [&] { return ++asked == 3; }));
  EXPECT_EQ(out, "\x1b" "3\x01\r\n\x1b" "3\x16\r\n");  // two passes, then ESC
}

// 150 dpi, 6 x 4 inches: 600 rows of ESC *b112W after the raster start.
TEST(PrinterGraphics, HpRasterRows) {
  const PrinterResolution r = ResolutionFor(17, 2);
  const PlotSize size = PlotSizeFor(r, 600, 400);
  PixelCanvas band(size.width, size.height, 0, size.band_rows);
  std::string out;
  for (int top = 0; top < size.height; top += size.band_rows) {
    band.StartBand(top);
    band.SetColour(-4);
    band.Line(8, 599, 15, 599);
    ASSERT_TRUE(SendHpBand(band, r, 1, top == 0, out, nullptr));
  }
  std::string want = "\r \x1b*t150R\x1b*r1A";
  const std::string empty_row = "\x1b*b112W" + std::string(112, '\0');
  for (int y = 0; y < 599; ++y) want += empty_row;
  want += "\x1b*b112W" + std::string(1, '\0') + '\xFF' + std::string(110, '\0');
  EXPECT_EQ(out, want);
}


TEST(PrinterGraphics, LqSendsThreeBytesAColumn) {
  const PrinterResolution r = ResolutionFor(11, 1);
  PixelCanvas band(4, 24);
  band.SetColour(-1);
  band.Line(1, 0, 1, 0);    // top pin: first byte's bit 7
  band.Line(1, 23, 1, 23);  // bottom pin: third byte's bit 0
  std::string out;
  ASSERT_TRUE(SendLqBand(band, r, 0, out, nullptr));
  EXPECT_EQ(out, std::string("\x1b*\x21\x02\x00" "\0\0\0" "\x80\0\x01", 11) + "\x1b" "3\x18\r\n");
}

// Bits 0..6 top first; a column byte of 3 goes out twice.
TEST(PrinterGraphics, OkidataDoublesByteThree) {
  const PrinterResolution r = ResolutionFor(16, 1);
  PixelCanvas band(3, 7);
  band.SetColour(-1);
  band.Line(0, 0, 0, 1);  // rows 0 and 1: byte 3
  band.Line(2, 6, 2, 6);  // row 6: byte 64
  std::string out;
  ASSERT_TRUE(SendOkidataBand(band, r, 1, 30, out, nullptr));
  EXPECT_EQ(out, std::string(" \x1bP\x1c\x03" "\x03\x03\x00\x40" "\x03\x02\x1e\r" "\x1b%9\x0e\r\n", 19));
  std::string stopped;
  EXPECT_FALSE(SendOkidataBand(band, r, 0, 30, stopped, [] { return true; }));
  EXPECT_EQ(stopped, "\x18\r");
}

}  // namespace
}  // namespace planix
