/*
 * Packs a double into the 6-byte real, tidying it first so that its exponent always fits one byte.
 */
#include "store/real_number.h"

#include <bit>
#include <cmath>

namespace planix {

void PackReal6(double value, uint8_t* out) {
  TidyResult t = TidyNumber(value);
  if (t.error || t.value == 0.0) {
    for (int i = 0; i < kReal6Bytes; ++i) out[i] = 0;
    return;
  }
  uint64_t bits = std::bit_cast<uint64_t>(t.value);
  // For 1.0 this is 1023 - 894 = 129; after tidying it stays within 1 to 255.
  int exponent = static_cast<int>((bits >> 52) & 0x7FF) - real6_detail::kExponentShift;
  uint64_t low40 = ((bits >> real6_detail::kDroppedBits) & real6_detail::kFraction39) | ((bits >> 63) << 39);
  out[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i < kReal6Bytes; ++i) {
    out[i] = static_cast<uint8_t>(low40);
    low40 >>= 8;
  }
}

}  // namespace planix
