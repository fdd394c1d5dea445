/*
 * Gives views of the generated font arrays and cuts single glyphs out of them by offset, copying
 * nothing.
 */
#include "platform/bitmap_font.h"

namespace planix {

// Defined in the generated font_data.cpp.
namespace font_data {
extern const uint8_t kFont8[256 * kFont8Height];
extern const uint8_t kFont14[256 * kFont14Height];
}  // namespace font_data

std::span<const uint8_t, 256 * kFont8Height> Font8() {
  return std::span<const uint8_t, 256 * kFont8Height>(font_data::kFont8);
}

std::span<const uint8_t, 256 * kFont14Height> Font14() {
  return std::span<const uint8_t, 256 * kFont14Height>(font_data::kFont14);
}

// Glyph 65 at height 8 is bytes 520..527. A height other than 8 yields 14 rows, so callers should
// go by the returned size.
std::span<const uint8_t> Glyph(int height, uint8_t ch) {
  if (height == kFont8Height)
    return Font8().subspan(static_cast<size_t>(ch) * kFont8Height, kFont8Height);
  return Font14().subspan(static_cast<size_t>(ch) * kFont14Height, kFont14Height);
}

}  // namespace planix
