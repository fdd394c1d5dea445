// Which cells of a graphics screen show just their character.
#include "platform/graphics_text_cells.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/bitmap_font.h"
#include "platform/video.h"

namespace planix {
namespace {

// An 80 x 25 sheet on the 640 x 350 screen: "Ab" in yellow on blue at the
// top left, every cell drawn as its glyph in its attribute's colours or, on
// a two-colour screen, in black and white.
Video GlyphScreen(bool two_colour) {
  Video video;
  video.SetTextSize(80, 25);
  video.ShowGraphics(640, 350);
  video.Put(0, 0, 'A', 0x1E);
  video.Put(1, 0, 'b', 0x1E);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const TextCell cell = video.At(col, row);
      const bool inverse = (cell.attr >> 4) != 0;
      const uint8_t fg = two_colour ? (inverse ? 0 : 15) : cell.attr & 15;
      const uint8_t bg = two_colour ? (inverse ? 15 : 0) : (cell.attr >> 4) & 15;
      const auto glyph = Glyph(14, cell.ch);
      for (int y = 0; y < 14; ++y) {
        for (int b = 0; b < 8; ++b) {
          video.SetPixel(col * 8 + b, row * 14 + y, (glyph[y] & (0x80 >> b)) ? fg : bg);
        }
      }
    }
  }
  return video;
}

TEST(TextCellsOverPixels, CellsShowingTheirGlyphAreTextAndPicturesAreNot) {
  struct Case {
    const char* what;
    bool two_colour;
    std::function<void(Video&)> paint;
    bool a_text, b_text;
  };
  const Case cases[] = {
      {"colour glyphs", false, [](Video&) {}, true, true},
      {"two-colour", true, [](Video&) {}, true, true},
      {"a picture pixel inside A", false, [](Video& v) { v.SetPixel(4, 6, 13); }, false, true},
      {"the pointer's frame round b", false,
       [](Video& v) {
         for (int x = 8; x < 16; ++x) v.SetPixel(x, 0, 12), v.SetPixel(x, 13, 12);
         for (int y = 0; y < 14; ++y) v.SetPixel(9, y, 12);
       },
       true, true},
      {"b drawn in another colour", false,
       [](Video& v) {
         for (int y = 0; y < 14; ++y)
           for (int x = 8; x < 16; ++x) v.SetPixel(x, y, v.Pixel(x, y) == 14 ? 10 : 1);
       },
       true, false},
  };
  for (const Case& c : cases) {
    Video video = GlyphScreen(c.two_colour);
    c.paint(video);
    const std::vector<bool> text = TextCellsOverPixels(video);
    ASSERT_EQ(text.size(), 80u * 25) << c.what;
    EXPECT_EQ(text[0], c.a_text) << c.what;
    EXPECT_EQ(text[1], c.b_text) << c.what;
    EXPECT_TRUE(text[80 * 24 + 79]) << c.what;
  }
}

TEST(TextCellsOverPixels, NoAnswerWhenTheGridDoesNotFitTheFramebuffer) {
  Video video;
  video.SetTextSize(80, 25);
  video.ShowGraphics(720, 348);  // Hercules: 90 cells across
  EXPECT_TRUE(TextCellsOverPixels(video).empty());
  video.ShowGraphics(640, 480);  // 19 rows a cell
  EXPECT_TRUE(TextCellsOverPixels(video).empty());
  video.SetTextSize(80, 30);
  EXPECT_EQ(TextCellsOverPixels(video).size(), 80u * 30);
}

}  // namespace
}  // namespace planix
