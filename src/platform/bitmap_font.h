// The 8x8 and 8x14 bitmap fonts of code page 437: 256 glyphs each, one byte
// per pixel row, top row first, bit 7 the leftmost pixel (2048 and 3584
// bytes). The data is generated at build time by tools/fontgen.
#pragma once

#include <cstdint>
#include <span>

namespace planix {

inline constexpr int kFont8Height = 8;
inline constexpr int kFont14Height = 14;

std::span<const uint8_t, 256 * kFont8Height> Font8();
std::span<const uint8_t, 256 * kFont14Height> Font14();

// The rows of one glyph: from Font8() for height 8, from Font14() otherwise.
std::span<const uint8_t> Glyph(int height, uint8_t ch);

}  // namespace planix
