// The scroll bars of the current window: a bar of n positions with an arrow
// at each end, filled with the bar character, and a thumb between the arrows
// whose place shows the pointer's column (or row) within the used extent.
#pragma once

#include <cstdint>
#include <string>

namespace planix {

inline constexpr uint8_t kArrowLeft = 0x1B;
inline constexpr uint8_t kArrowRight = 0x1A;
inline constexpr uint8_t kArrowUp = 0x18;
inline constexpr uint8_t kArrowDown = 0x19;

// The bar: first arrow, n - 2 fill characters, last arrow (nothing when
// n <= 0; a single arrow when n is 1).
std::string ScrollBarText(int length, uint8_t fill, uint8_t first_arrow, uint8_t last_arrow);

// Offset of the thumb from the bar's start: 1 + v * (n - 3) / r, with r the
// highest used column or row (at least 1) and v the pointer clamped to 0..r,
// so the thumb runs from just after the first arrow to just before the last.
// -1 when the bar has no room between its arrows.
int ThumbOffset(int value, int highest_used, int length);

// The column or row a click or drag at `offset` along the bar stands for
// (the inverse of ThumbOffset); the arrows give the ends.
int ValueAtBarOffset(int offset, int highest_used, int length);

}  // namespace planix
