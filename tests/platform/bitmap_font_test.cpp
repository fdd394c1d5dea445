#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

namespace planix {
namespace {

bool Blank(std::span<const uint8_t> glyph) {
  for (uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

// A glyph the fonts lacked would come out blank; only the three blanks of
// code page 437 may be.
TEST(BitmapFont, EveryNonBlankCharacterHasPixels) {
  for (int height : {kFont8Height, kFont14Height}) {
    for (int ch = 0; ch < 256; ++ch) {
      SCOPED_TRACE(testing::Message() << height << " " << ch);
      bool blank_char = ch == 0x00 || ch == 0x20 || ch == 0xFF;
      EXPECT_EQ(Blank(Glyph(height, static_cast<uint8_t>(ch))), blank_char);
    }
  }
}

TEST(BitmapFont, LayoutAndKnownGlyphs) {
  EXPECT_EQ(Font8().size(), 2048u);
  EXPECT_EQ(Font14().size(), 3584u);
  // The full block fills every row; the left half block sets bits 7..4.
  for (int height : {kFont8Height, kFont14Height}) {
    for (uint8_t row : Glyph(height, 0xDB)) EXPECT_EQ(row, 0xFF);
    for (uint8_t row : Glyph(height, 0xDD)) EXPECT_EQ(row, 0xF0);
  }
  // Glyph(14, ch) is the 14 bytes at ch * 14.
  EXPECT_EQ(Glyph(kFont14Height, 'A').data(), Font14().data() + 'A' * 14);
  // The single vertical line runs the whole cell height, so boxes join.
  for (int height : {kFont8Height, kFont14Height}) {
    for (uint8_t row : Glyph(height, 0xB3)) EXPECT_NE(row, 0);
  }
}

}  // namespace
}  // namespace planix
