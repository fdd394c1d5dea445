#include "graph/pixel_canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap_font.h"
#include "platform/png_writer.h"
#include "platform/video.h"

namespace planix {
namespace {

// The canvas as text rows, '.' for colour 0, the colour's hex digit otherwise.
std::string Picture(const PixelCanvas& canvas, int y1, int y2) {
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const uint8_t c = canvas.Pixel(x, y);
      out.push_back(c == 0 ? '.' : "0123456789ABCDEF"[c]);
    }
    out.push_back('\n');
  }
  return out;
}

TEST(PixelCanvas, LinesAreBresenhamClippedToTheWindow) {
  PixelCanvas canvas(8, 5);
  canvas.SetColour(-12);
  canvas.Line(0, 0, 7, 3);
  canvas.SetColour(-9);
  canvas.Line(-100, 4, 100, 4);  // far outside at both ends
  canvas.Line(3, -50, 3, -1);    // wholly outside: nothing
  EXPECT_EQ(Picture(canvas, 0, 4),
            "CC......\n"
            "..CC....\n"
            "....CC..\n"
            "......CC\n"
            "99999999\n");

  PixelCanvas clipped(8, 3);
  clipped.SetClip(2, 0, 5, 2);
  clipped.SetColour(-1);
  clipped.Line(0, 1, 7, 1);
  EXPECT_EQ(Picture(clipped, 0, 2), "........\n..1111..\n........\n");
}

TEST(PixelCanvas, LineStyleSkipsPixelsAlongTheLine) {
  PixelCanvas canvas(10, 1);
  canvas.SetColour(-15);
  canvas.SetLineStyle(0xCCCC);  // two on, two off
  canvas.Line(0, 0, 9, 0);
  EXPECT_EQ(Picture(canvas, 0, 0), "FF..FF..FF\n");
}

// The pattern belongs to the device's pixels, not to the shape: two
// squares at different places show the same checkerboard phase.
TEST(PixelCanvas, FillsUseThePairAndAPatternAnchoredToDevicePixels) {
  PixelCanvas canvas(8, 4);
  std::array<uint8_t, 11> pairs{};
  pairs[3] = 0x2E;  // yellow on green
  canvas.SetItemColours(pairs);
  canvas.SetColour(3);
  canvas.SetPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
  const DevicePoint square[] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  canvas.FillPolygon(square);
  canvas.FillRect(5, 1, 7, 3);
  EXPECT_EQ(Picture(canvas, 0, 3),
            "E2E.....\n"
            "2E2..E2E\n"
            ".....2E2\n"
            ".....E2E\n");
}

TEST(PixelCanvas, TextComesFromTheFontsScaledAndRotated) {
  PixelCanvas canvas(40, 40);
  canvas.SetColour(-7);
  canvas.SetCharSize(8, 8);
  canvas.Text("A", 0, 0, false);
  std::span<const uint8_t> a8 = Glyph(8, 'A');
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      EXPECT_EQ(canvas.Pixel(col, row), (a8[row] & (0x80 >> col)) ? 7 : 0) << col << "," << row;
    }
  }
  // Height 28: the 14-row font, each pixel doubled; rotated text runs up.
  PixelCanvas big(40, 40);
  big.SetColour(-7);
  big.SetCharSize(28, 16);
  big.Text("B", 2, 30, true);
  std::span<const uint8_t> b14 = Glyph(14, 'B');
  for (int row = 0; row < 28; ++row) {
    for (int col = 0; col < 16; ++col) {
      const bool on = (b14[row / 2] & (0x80 >> (col / 2))) != 0;
      EXPECT_EQ(big.Pixel(2 + row, 30 - col), on ? 7 : 0) << col << "," << row;
    }
  }
}

// A band holds some rows of the device; drawing the whole picture into it
// keeps only those rows and never writes past its end.
TEST(PixelCanvas, BandKeepsOnlyItsRows) {
  PixelCanvas band(6, 300, 128, 4);
  band.SetColour(-1);
  band.Line(0, 0, 5, 299);  // crosses the band
  band.FillRect(0, 131, 5, 400);
  const DevicePoint huge[] = {{-1000, -1000}, {1000, -1000}, {1000, 129}, {-1000, 129}};
  band.FillPolygon(huge);
  EXPECT_EQ(Picture(band, 128, 131),
            "111111\n"
            "..1...\n"
            "..1...\n"
            "111111\n");
  EXPECT_EQ(band.Pixel(0, 127), 0);
  band.StartBand(256);
  EXPECT_EQ(Picture(band, 256, 259), "......\n......\n......\n......\n");
}

// The graphics screen shows the canvas, and so does the PNG dump.
TEST(PixelCanvas, ShownOnTheGraphicsScreen) {
  PixelCanvas canvas(640, 350);
  canvas.SetColour(-14);
  canvas.Line(0, 349, 639, 0);
  Video video;
  canvas.ShowOn(video);
  ASSERT_TRUE(video.GraphicsShown());
  const ScreenImage image = RenderScreen(video);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  int yellow = 0;
  for (uint8_t p : image.pixels) yellow += p == 14;
  EXPECT_EQ(yellow, 640);  // one pixel in each column of a shallow line
  EXPECT_EQ(image.pixels[349 * 640], 14);
  EXPECT_EQ(image.pixels[639], 14);
}

}  // namespace
}  // namespace planix
