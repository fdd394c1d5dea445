/*
 * Checks the way from a Video and a Mouse to window pixels. RenderFrame gives colour numbers, one
 * byte per pixel in row order, and ScaleToRgb turns such a picture into 32-bit palette colours at
 * a whole-number zoom. RenderScreen supplies the reference: a text frame may differ from it in the
 * pointer and cursor cells, a graphics frame not at all.
 */
#include "platform/screen_frame.h"

#include <gtest/gtest.h>

#include "platform/bitmap_font.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace planix {
namespace {

TEST(ScreenFrame, ScaleRepeatsEachPixelAsAWholeBlockInThePalette) {
  ScreenImage image;
  image.width = 2;
  image.height = 2;
  image.pixels = {1, 14, 0, 0x1F};  // the high bits of a colour number are ignored
  std::vector<uint32_t> rgb;
  ScaleToRgb(image, 3, rgb);
  ASSERT_EQ(rgb.size(), 6u * 6u);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Dividing by the scale leads back to the source pixel: output (4, 1) comes from source (1,
      // 0), which holds 14.
      const uint32_t want = PcPalette()[image.pixels[(y / 3) * 2 + x / 3] & 0x0F];
      ASSERT_EQ(rgb[y * 6 + x], want) << x << "," << y;
    }
  }
  ScaleToRgb(image, 0, rgb);  // never smaller than the picture
  // The vector held 36 colours from the first call, so 4 also shows that old contents do not
  // remain.
  EXPECT_EQ(rgb.size(), 4u);
}

TEST(ScreenFrame, WholePixelScaleFitsTheArea) {
  struct Case {
    int area_w, area_h, image_w, image_h, scale;
  };
  // The tighter direction decides: 1920x1000 has room for 3 across but 1000 / 350 gives 2. An area
  // smaller than the image still gets 1, and so does an empty image, where a plain division would
  // be by zero.
  const Case cases[] = {
      {1280, 700, 640, 350, 2}, {1279, 700, 640, 350, 1}, {1920, 1080, 640, 350, 3},
      {1920, 1000, 640, 350, 2}, {300, 200, 640, 350, 1}, {640, 480, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholePixelScale(c.area_w, c.area_h, c.image_w, c.image_h), c.scale)
        << c.area_w << "x" << c.area_h;
  }
}

// The window shows what the PNG dump shows, plus the cursor and the pointer.
TEST(ScreenFrame, TextFrameIsTheDumpWithCursorAndPointerDrawnOver) {
  Video video;
  video.Put(2, 1, 'A', 0x1E);
  video.Put(5, 3, 'B', 0x4F);
  video.SetCursor(5, 3);
  video.SetCursorShape(0x0607);
  Mouse mouse;
  mouse.SetRangeY(0, 349);
  mouse.SetCharHeight(14);
  // Mouse positions are in pixels, so this is the corner of column 2, row 1, the cell with the
  // 'A'.
  mouse.SetPosition(2 * 8, 1 * 14);
  mouse.Show();
  ASSERT_TRUE(mouse.PointerVisible());

  const ScreenImage dump = RenderScreen(video);
  const ScreenImage frame = RenderFrame(video, mouse);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 25 * 14);
  const uint8_t pointer_attr = 0x1E ^ mouse.TextCursorMask();
  std::span<const uint8_t> glyph_a = Glyph(14, 'A');
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int col = x / 8, row = y / 14, line = y % 14;
      uint8_t want = dump.pixels[y * 640 + x];
      if (col == 2 && row == 1) {
        // Bit 7 of a glyph line is its leftmost pixel. Set bits take the attribute's low nibble,
        // clear bits its high nibble.
        want = (glyph_a[line] & (0x80 >> (x % 8))) ? (pointer_attr & 0x0F) : (pointer_attr >> 4);
      } else if (col == 5 && row == 3 && line >= 10) {
        want = 0x0F;  // scan lines 6..7 of 8 stretched to 10..13 of 14
      }
      ASSERT_EQ(frame.pixels[y * 640 + x], want) << x << "," << y;
    }
  }

  // Hidden cursor and pointer: exactly the dump.
  video.SetCursorShape(Video::kHiddenCursor);
  mouse.Hide();
  EXPECT_EQ(RenderFrame(video, mouse).pixels, dump.pixels);
}

TEST(ScreenFrame, GraphicsFrameIsTheFramebufferAlone) {
  Video video;
  video.ShowGraphics(640, 350);
  video.ClearPixels(1);
  video.SetPixel(0, 0, 14);
  video.SetPixel(639, 349, 4);
  Mouse mouse;
  mouse.Show();
  const ScreenImage frame = RenderFrame(video, mouse);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  // The mouse is shown here, yet the frame must equal the dump: no text pointer is drawn over
  // graphics.
  EXPECT_EQ(frame.pixels, RenderScreen(video).pixels);
  EXPECT_EQ(frame.pixels[0], 14);
  EXPECT_EQ(frame.pixels[640 * 350 - 1], 4);
}

}  // namespace
}  // namespace planix
