/*
 * Builds the text of a scroll bar and converts between a pointer value and its thumb's offset,
 * multiplying in 64 bits so that large extents do not overflow.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

namespace planix {

std::string ScrollBarText(int length, uint8_t fill, uint8_t first_arrow, uint8_t last_arrow) {
  if (length <= 0) return {};
  std::string bar(static_cast<size_t>(length), static_cast<char>(fill));
  bar.front() = static_cast<char>(first_arrow);
  if (length > 1) bar.back() = static_cast<char>(last_arrow);
  return bar;
}

int ThumbOffset(int value, int highest_used, int length) {
  if (length < 3) return -1;
  const int r = std::max(highest_used, 1);
  const int v = std::clamp(value, 0, r);
  return 1 + static_cast<int>(static_cast<int64_t>(v) * (length - 3) / r);
}

int ValueAtBarOffset(int offset, int highest_used, int length) {
  const int r = std::max(highest_used, 1);
  if (length < 3 || offset <= 1) return 0;
  if (offset >= length - 2) return r;
  // Rounded up, so the thumb drawn for the value stands where it was put.
  const int64_t room = length - 3;
  // With r 100 and length 10, room is 7 and offset 3 gives 206 / 7 = 29, which ThumbOffset puts
  // back at 3; rounding down to 28 would put it at 2.
  return static_cast<int>((static_cast<int64_t>(offset - 1) * r + room - 1) / room);
}

}  // namespace planix
