/*
 * Writes screens to PNG files, reads them back with libpng and compares size and colours. Text
 * screens are checked by sampling pixels in cells with known attributes and by matching one cell
 * with its font glyph; graphics screens by a few framebuffer pixels. A path that cannot be opened
 * must give an error and no file.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/video.h"

namespace planix {
namespace {

// Holds three bytes a pixel, row after row without padding; At packs them as 0xRRGGBB to compare
// with colour literals.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
};

// Reads a PNG back with libpng, so a malformed file fails here.
bool ReadPng(const std::string& path, Decoded& out) {
  png_image image;
  // libpng's simplified API wants the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Set before the size is computed, because PNG_IMAGE_SIZE depends on the format. libpng then
  // converts whatever the file holds to RGB.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which is what At counts on.
  bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

std::string TempPath(const char* name) {
  return testing::TempDir() + name;
}

TEST(PngWriter, TextScreenInTheFontAndPalette) {
  struct Case {
    int cols, rows, glyph_height;
  };
  // The glyph height follows from the row count: 25 rows of 14 lines make 350, and 43 rows of 8
  // make 344.
  for (Case c : {Case{80, 25, 14}, Case{80, 43, 8}, Case{132, 50, 8}}) {
    SCOPED_TRACE(c.rows);
    Video video;
    video.SetTextSize(c.cols, c.rows);
    video.Fill(0, 0, c.cols - 1, c.rows - 1, TextCell{' ', 0x07});
    video.Put(0, 0, 0xDB, 0x1E);  // full block, yellow on blue
    video.Put(1, 0, ' ', 0xC0);   // bit 7 is a bright (light red) background
    video.Put(2, 0, 'A', 0x70);   // black on grey
    video.Put(c.cols - 1, c.rows - 1, 0xDB, 0x0F);
    const std::string path = TempPath("text.png");
    std::string error;
    ASSERT_TRUE(WritePng(path, video, &error)) << error;
    Decoded png;
    ASSERT_TRUE(ReadPng(path, png));
    EXPECT_EQ(png.width, c.cols * 8);
    EXPECT_EQ(png.height, c.rows * c.glyph_height);
    EXPECT_EQ(png.At(0, 0), 0xFFFF55u);
    EXPECT_EQ(png.At(7, c.glyph_height - 1), 0xFFFF55u);
    // Pixel 11,2 lies in the second cell, a blank, so it shows background 12 and no glyph bit.
    EXPECT_EQ(png.At(8 + 3, 2), 0xFF5555u);
    EXPECT_EQ(png.At(png.width - 1, png.height - 1), 0xFFFFFFu);
    // Column 5 was left as a blank on black by the fill.
    EXPECT_EQ(png.At(40, png.height / 2), 0x000000u);
    // The 'A' cell is its glyph: set bits black, the rest grey.
    std::span<const uint8_t> glyph = Glyph(c.glyph_height, 'A');
    for (int line = 0; line < c.glyph_height; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        uint32_t want = (glyph[line] & (0x80 >> bit)) ? 0x000000u : 0xAAAAAAu;
        ASSERT_EQ(png.At(16 + bit, line), want) << line << "," << bit;
      }
    }
    std::remove(path.c_str());
  }
}

TEST(PngWriter, GraphicsScreenIsTheFramebuffer) {
  Video video;
  video.ShowGraphics(640, 350);
  video.ClearPixels(1);
  video.SetPixel(10, 20, 4);
  video.SetPixel(639, 349, 14);
  const std::string path = TempPath("graphics.png");
  ASSERT_TRUE(WritePng(path, video));
  Decoded png;
  ASSERT_TRUE(ReadPng(path, png));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 350);
  EXPECT_EQ(png.At(0, 0), 0x0000AAu);
  EXPECT_EQ(png.At(10, 20), 0xAA0000u);
  EXPECT_EQ(png.At(639, 349), 0xFFFF55u);
  std::remove(path.c_str());
}

TEST(PngWriter, UnwritablePathFailsAndLeavesNothing) {
  Video video;
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-planix-dir/screen.png", video, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::fopen("/nonexistent-planix-dir/screen.png", "rb"), nullptr);
}

}  // namespace
}  // namespace planix
